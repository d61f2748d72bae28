#include "resources/bank/direntries.h"

#include "app/settings/settings.h"

#include <QDir>
#include <QDirIterator>

namespace {
// A folder holding more resource files than this is listed up to here: the tiles of one page are
// made from the names, and a page holds a few dozen.
constexpr int MaxListedNames = 100000;
} // namespace

DirEntries::DirEntries(QObject *parent) : QObject(parent)
{
    setAutoDelete(false);
}

QStringList DirEntries::nameFilters(const QStringList &suffixes, const QString &searchText)
{
    QStringList filters;
    for (const QString &suffix : suffixes) {
        if (searchText.isEmpty())
            filters.append(QStringLiteral("*.") + suffix);
        else
            filters.append(QLatin1Char('*') + searchText + QStringLiteral("*.") + suffix);
    }
    return filters;
}

void DirEntries::run()
{
    m_running = true;
    const QStringList filters = nameFilters(Settings::instance()->resourceFileSuffixes(), m_searchText);
    QStringList names;
    // An empty folder path names no folder: it lists nothing rather than the working directory.
    if (!m_folder.isEmpty()) {
        QDirIterator it(m_folder, filters, QDir::Files);
        while (it.hasNext() && names.size() < MaxListedNames) {
            it.next();
            names.append(it.fileName());
        }
    }
    m_foundNames = names;
    emit filesFound();
    m_running = false;
    emit finished(true);
}
