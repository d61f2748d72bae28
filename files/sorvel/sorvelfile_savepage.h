#pragma once

#include "document/bobjectaction.h"

class QXmlStreamWriter;
class SorvelMediaList;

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
