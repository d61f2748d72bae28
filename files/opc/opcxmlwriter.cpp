/*
 * Builds one XML text in memory through libxml2: start(), end() and the element methods feed a
 * text writer, which fills a buffer. check() gathers the results passed to it into one flag that
 * never turns true again, so callers can write everything and ask once. finish() comes last: it
 * closes what is still open and returns the bytes along with that flag.
 */
#include "files/opc/opcxmlwriter.h"

#include <QDebug>

#include <libxml/xmlwriter.h>

struct OpcXmlWriter::Private
{
    xmlBufferPtr buffer = nullptr;
    xmlTextWriterPtr writer = nullptr;
    bool ok = true;
    bool finished = false;
};

OpcXmlWriter::OpcXmlWriter(bool declaration) : d(new Private)
{
    d->buffer = xmlBufferCreate();
    d->writer = d->buffer ? xmlNewTextWriterMemory(d->buffer, 0) : nullptr;
    // Without a writer the element methods do nothing, and finish() reports the failure through
    // the flag.
    if (!d->writer) {
        d->ok = false;
        return;
    }
    xmlTextWriterSetIndent(d->writer, 1);
    xmlTextWriterSetIndentString(d->writer, BAD_CAST "  ");
    if (declaration)
        check(xmlTextWriterStartDocument(d->writer, "1.0", "UTF-8", "yes"));
}

OpcXmlWriter::~OpcXmlWriter()
{
    // The writer goes first, since freeing it can still flush text into the buffer.
    if (d->writer)
        xmlFreeTextWriter(d->writer);
    if (d->buffer)
        xmlBufferFree(d->buffer);
    delete d;
}

void OpcXmlWriter::check(int result)
{
    if (result < 0)
        d->ok = false;
}

void OpcXmlWriter::attributes(Attributes list)
{
    for (const Attribute &attribute : list)
        check(xmlTextWriterWriteAttribute(d->writer, BAD_CAST attribute.name,
                                          BAD_CAST attribute.value.constData()));
}

void OpcXmlWriter::start(const char *name, Attributes list)
{
    if (!d->writer)
        return;
    check(xmlTextWriterStartElement(d->writer, BAD_CAST name));
    attributes(list);
}

void OpcXmlWriter::end()
{
    if (d->writer)
        check(xmlTextWriterEndElement(d->writer));
}

void OpcXmlWriter::empty(const char *name, Attributes list)
{
    start(name, list);
    end();
}

void OpcXmlWriter::textElement(const char *name, const QString &text, Attributes list)
{
    start(name, list);
    if (d->writer)
        check(xmlTextWriterWriteString(d->writer, BAD_CAST text.toUtf8().constData()));
    end();
}

void OpcXmlWriter::rawElement(const char *name, const char *raw, Attributes list)
{
    start(name, list);
    // Nothing is escaped here: "&#13;" stays as it is, where textElement() would write
    // "&amp;#13;".
    if (d->writer)
        check(xmlTextWriterWriteRaw(d->writer, BAD_CAST raw));
    end();
}

QByteArray OpcXmlWriter::finish(bool *ok)
{
    // The document is ended once, so a second call returns the same text.
    if (d->writer && !d->finished) {
        check(xmlTextWriterEndDocument(d->writer));
        check(xmlTextWriterFlush(d->writer));
        d->finished = true;
    }
    if (!d->ok)
        qWarning() << "OpcXmlWriter: libxml2 refused to write the text";
    if (ok)
        *ok = d->ok;
    // The bytes are copied, so the result outlives the writer; after a failure it holds whatever
    // reached the buffer.
    return d->buffer ? QByteArray(reinterpret_cast<const char *>(xmlBufferContent(d->buffer)),
                                  xmlBufferLength(d->buffer))
                     : QByteArray();
}
