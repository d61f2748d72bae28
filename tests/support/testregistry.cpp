#include "testmain.h"

#include <QFileInfo>
#include <QMap>

#include <dlfcn.h>

namespace {

QMap<QByteArray, TestMain::Entry> &entries()
{
    static QMap<QByteArray, TestMain::Entry> registered;
    return registered;
}

} // namespace

namespace TestMain {

Registration::Registration(const char *sourceFile, Entry entry)
{
    const QByteArray name = QFileInfo(QString::fromLocal8Bit(sourceFile)).completeBaseName().toLocal8Bit();
    if (entries().contains(name))
        qFatal("TestMain: two tests named %s in one program", name.constData());
    entries().insert(name, entry);
}

Entry entryOf(const QByteArray &name)
{
    return entries().value(name, nullptr);
}

QList<QByteArray> testNames()
{
    return entries().keys();
}

bool sanitized()
{
    return dlsym(RTLD_DEFAULT, "__asan_init") != nullptr;
}

} // namespace TestMain
