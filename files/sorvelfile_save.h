#pragma once

#include "document/bobjectaction.h"

#include <QList>
#include <QString>

class QXmlStreamWriter;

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

// Writes one page: its "page" element, its actions and its objects back to front.
class SorvelFile_SavePage : public BPageAction
{
public:
    // Writes one object's map with its file references rewritten to package entries.
    class SorvelFile_SaveObject : public BObjectAction
    {
    public:
        SorvelFile_SaveObject(QXmlStreamWriter &writer, SorvelMediaList &media, bool storeInternally)
            : m_writer(writer), m_media(media), m_storeInternally(storeInternally)
        {
        }
        void visit(BObject *object) override;

    private:
        QXmlStreamWriter &m_writer;
        SorvelMediaList &m_media;
        bool m_storeInternally;
    };

    SorvelFile_SavePage(QXmlStreamWriter &writer, SorvelMediaList &media, bool storeInternally)
        : m_writer(writer), m_media(media), m_storeInternally(storeInternally)
    {
    }
    void visit(BPage *page) override;

private:
    QXmlStreamWriter &m_writer;
    SorvelMediaList &m_media;
    bool m_storeInternally;
};
