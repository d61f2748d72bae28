// Feeds arbitrary bytes to the theme reader as the theme file the settings name: the items, their
// roles and icon paths, then every colour as the widget kit reads it and the icons of a shown kit
// widget as its theme names them.
#include "app/settings/settings.h"
#include "app/settings/theme.h"
#include "tests/support/fuzzreplay/fuzzapplication.h"
#include "widgets/customwidget.h"

#include <QDomDocument>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>

namespace {

QTemporaryDir *themeScratch;
CustomWidget *themedWidget;

// The item names of the bytes, as the theme reads them, at most a few.
QStringList itemNames(const QByteArray &bytes)
{
    QDomDocument document;
    document.setContent(bytes);
    const QDomNodeList items = document.elementsByTagName(QStringLiteral("item"));
    QStringList names;
    for (int i = 0; i < items.count() && names.size() < 8; ++i)
        names.append(items.at(i).toElement().attribute(QStringLiteral("name")));
    return names;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzApplication::start("fuzz_theme");
    themeScratch = new QTemporaryDir;
    qputenv("oxalDocumentLocation", themeScratch->path().toLocal8Bit());
    Theme::instance();
    themedWidget = new CustomWidget;
    themedWidget->resize(48, 48);
    themedWidget->show();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    const QString path = themeScratch->filePath(QStringLiteral("fuzzed-theme.xml"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    file.write(bytes);
    file.close();
    Settings::instance()->setThemeXml(path);
    Theme *theme = Theme::instance();
    theme->loadThemeFile();
    for (const QString &name : itemNames(bytes)) {
        const Theme::ColorMap colors = theme->colorsFor(name);
        for (const QString &value : colors)
            CustomWidget::parseThemeColor(value, name);
        themedWidget->setThemeObject(name);
        themedWidget->updateTheme();
    }
    for (const char *key : {"menu_home", "menu_screenshare", "pen_hard", "fuzzed"})
        themedWidget->setIconPaths(QString::fromLatin1(key));
    return 0;
}
