#include "files/smart/smartpagereader.h"

#include "document/bpage.h"
#include "document/bsmartanimation.h"
#include "files/iopages.h"
#include "files/smart/smartfile.h"
#include "files/smart/smartiriresolver.h"
#include "files/svg/applytextstyles.h"
#include "files/svg/svgcodec.h"

SmartPageReader::SmartPageReader(SmartFile *file, BPage *page, const QByteArray &bytes)
    : m_file(file), m_page(page), m_bytes(bytes), m_codec(new SvgCodec(new SmartIriResolver(file->zip()))),
      m_reader(bytes)
{
    m_codec->setSplitByTop(true);
    // prefixes stay part of the names: "xml:id", "xlink:href"
    m_reader.setNamespaceProcessing(false);
}

SmartPageReader::~SmartPageReader()
{
    for (const GroupEntry &entry : qAsConst(m_groupStack))
        delete entry.animation;
}

void SmartPageReader::read()
{
    if (!m_file->isGallery()) {
        readHeader();
        readBackground();
    }
    readObjects();
    IOPages::forEachPageObject(m_page, *m_codec->textStyleVisitor());
    const BObjectList objects = m_page->objects(true); // the split replaces texts in the list
    for (BObject *object : objects)
        m_codec->splitTextIntoParagraphs(object, m_page, nullptr, nullptr);
}

void SmartFile::readPage(BPage *page, const QByteArray &bytes)
{
    SmartPageReader reader(this, page, bytes);
    reader.read();
}
