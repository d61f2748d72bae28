#pragma once

#include "import/flipchart/adaptor.h"

class BDocument;
class BObject;
class BPage;

namespace PrometheanImport {

struct ImageItem;
struct LineItem;
struct ShapeItem;
struct TextItem;

// Writes the element tree into the board document, in the constructor: one document page per
// flipchart page, each with a transparent border rectangle that carries the background and is the
// page's jump target, then the grid and one board object per item, with their links and effects.
// Page ids are "PrometheanPage_" and the page index; objects add "-" and the element's id.
class IWBAdaptor : public Adaptor
{
public:
    IWBAdaptor(const QString &rawFolder, const QString &outputFolder, FlipchartGraph &graph,
               BDocument *document, const GoOn &goOn = {});

    static QString pagePrefix() { return QStringLiteral("PrometheanPage_"); }
    static QString pageId(quint32 index) { return pagePrefix() + QString::number(index); }
    static QString borderId(quint32 index) { return pageId(index) + QStringLiteral("_Border"); }

    void drawGrid(const Page &header, BPage *page);
    void applyAction(int pageIndex, int pageCount, const Item &item, BObject *object);
    void applyMediaLink(const Item &item, BObject *object);

private:
    void convertPage(quint32 index, const QList<ItemPtr> &items);
    void addText(const TextItem &item, BPage *page, const QString &id);
    void addImage(const ImageItem &item, BPage *page, const QString &id, const Page &header);
    void addShape(const ShapeItem &item, BPage *page, const QString &id);
    void addLine(const LineItem &item, BPage *page, const QString &id);
    void decorateEnds(const ShapeItem &item, BObject *object);
    void linkObject(const Item &item, BObject *object);

    BDocument *m_document;
    qint32 m_backgroundImageId = 0;
    quint32 m_pageIndex = 0;
};

} // namespace PrometheanImport
