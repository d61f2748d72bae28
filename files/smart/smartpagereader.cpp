#include "files/smart/smartpagereader.h"

#include "document/bobject.h"
#include "document/bpage.h"
#include "document/bsmartanimation.h"
#include "files/iopages.h"
#include "files/smart/smartfile.h"
#include "files/smart/smartiriresolver.h"
#include "files/svg/applytextstyles.h"
#include "files/svg/svgcodec.h"

#include <QGraphicsItem>

SmartPageReader::SmartPageReader(SmartFile *file, BPage *page, const QByteArray &bytes)
    : m_file(file), m_page(page), m_bytes(bytes), m_codec(new SvgCodec(new SmartIriResolver(file->zip()))),
      m_reader(bytes)
{
    m_codec->setSplitByTop(true);
    m_codec->setReadingRules(readingRules());
    // prefixes stay part of the names: "xml:id", "xlink:href"
    m_reader.setNamespaceProcessing(false);
}

SmartPageReader::~SmartPageReader()
{
    for (const GroupEntry &entry : qAsConst(m_groupStack))
        delete entry.animation;
}

SvgCodec::ReadingRules SmartPageReader::readingRules() const
{
    // SMART pages give their polylines no fill and their gradients in page units
    SvgCodec::ReadingRules rules;
    rules.filledPolylines = false;
    rules.boundingBoxGradients = false;
    rules.transposedMatrix = m_file->hasTransposedMatrices();
    rules.opacityMayRepeatAlpha = m_file->isOwnPackage();
    return rules;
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
    // the paragraphs of a text share its place in the stack: each object gets a place of its own,
    // in the order they stand
    const BObjectList stacked = m_page->objects(true);
    double z = stacked.isEmpty() ? 0 : stacked.first()->graphicsItem()->zValue();
    for (BObject *object : stacked) {
        if (QGraphicsItem *item = object->graphicsItem())
            item->setZValue(z++);
    }
}

void SmartFile::readPage(BPage *page, const QByteArray &bytes)
{
    SmartPageReader reader(this, page, bytes);
    reader.read();
}
