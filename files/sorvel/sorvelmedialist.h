#pragma once

#include <QList>
#include <QString>

// The media files one save puts into the package, each under the entry name its objects refer to.
class SorvelMediaList
{
public:
    struct Entry
    {
        QString name;
        QString path;
    };

    // Takes a file into the package and returns its entry name: the file's name, or, when another
    // file of that name (letter case aside) is already taken, the name with a number before its
    // suffix. The same file taken twice is one entry.
    QString collect(const QString &path);
    const QList<Entry> &entries() const { return m_entries; }
    void clear() { m_entries.clear(); }

private:
    bool isTaken(const QString &name) const;

    QList<Entry> m_entries;
};
