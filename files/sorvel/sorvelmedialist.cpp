/*
 * Builds the list of name and absolute path pairs that a save fills while writing pages.xml and
 * reads afterwards to store the files, so a name handed out must not change.
 */
#include "files/sorvel/sorvelmedialist.h"

#include <QDebug>
#include <QFileInfo>

bool SorvelMediaList::isTaken(const QString &name) const
{
    for (const Entry &entry : m_entries) {
        if (entry.name.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QString SorvelMediaList::collect(const QString &path)
{
    const QFileInfo info(path);
    const QString absolute = info.absoluteFilePath();
    // Paths match as exact text with links unresolved, so a file reached through a link gets its
    // own entry.
    for (const Entry &entry : qAsConst(m_entries)) {
        if (entry.path == absolute)
            return entry.name;
    }
    QString name = info.fileName();
    if (isTaken(name)) {
        // The suffix starts after the last dot: a second x.tar.gz becomes x.tar0.gz, a third
        // x.tar1.gz.
        const QString suffix = info.suffix();
        const QString base = suffix.isEmpty() ? name : name.left(name.size() - suffix.size() - 1);
        QString candidate;
        for (int n = 0;; ++n) {
            candidate =
                base + QString::number(n) + (suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix);
            qDebug() << "New file name generated:" << candidate;
            if (!isTaken(candidate))
                break;
        }
        qDebug() << "Save: duplicate detected for file:" << name << "new name:" << candidate;
        name = candidate;
    }
    m_entries.append({name, absolute});
    return name;
}
