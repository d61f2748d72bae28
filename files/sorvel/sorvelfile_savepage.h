#pragma once

#include "document/bobjectaction.h"

#include <QByteArray>
#include <QString>

class QIODevice;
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
        // With bytes given, the elements are appended there instead of going through the writer.
        SorvelFile_SaveObject(QXmlStreamWriter &writer, QByteArray *bytes, SorvelMediaList &media,
                              bool storeInternally, QString *notWritten = nullptr)
            : m_writer(writer), m_bytes(bytes), m_media(media), m_storeInternally(storeInternally),
              m_notWritten(notWritten)
        {
        }
        void visit(BObject *object) override;

    private:
        QXmlStreamWriter &m_writer;
        QByteArray *m_bytes;
        QString *m_notWritten;
        SorvelMediaList &m_media;
        bool m_storeInternally;
    };

    SorvelFile_SavePage(QXmlStreamWriter &writer, SorvelMediaList &media, bool storeInternally);
    void visit(BPage *page) override;
    // The id of the first page or object too large to be written; empty when all were.
    QString notWritten() const { return m_notWritten; }

private:
    void flushBytes();

    QXmlStreamWriter &m_writer;
    SorvelMediaList &m_media;
    bool m_storeInternally;
    // The writer's device when the objects' elements can be written to it as bytes.
    QIODevice *m_device = nullptr;
    QByteArray m_bytes;
    QString m_notWritten;
};
