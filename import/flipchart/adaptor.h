#pragma once

#include "import/flipchart/flipchartgraph.h"
#include "import/flipchart/item.h"
#include "import/flipchart/page.h"
#include "import/flipchart/resourcetable.h"

#include <QList>
#include <QMap>
#include <QSharedPointer>

#include <functional>

namespace PrometheanImport {

using ItemPtr = QSharedPointer<Item>;

// The element tree of a flipchart, built in the constructor: per page, in page order, its page
// header with background and grid, and its drawable items (text, image, shape, line) in stacking
// order, each with at most one action and one media link.
class Adaptor
{
public:
    static constexpr quint32 DocumentId = 100;
    // Asked before each page; false stops the building there (the load was cancelled).
    using GoOn = std::function<bool()>;

    Adaptor(const QString &rawFolder, const QString &outputFolder, FlipchartGraph &graph,
            const GoOn &goOn = {});
    virtual ~Adaptor();
    Adaptor(const Adaptor &) = delete;
    Adaptor &operator=(const Adaptor &) = delete;

    const QMap<quint32, QList<ItemPtr>> &pageItems() const { return m_pageItems; }
    const QMap<quint32, QSharedPointer<Page>> &pages() const { return m_pages; }
    QString rawFolder() const { return m_rawFolder; }
    QString outputFolder() const { return m_outputFolder; }

protected:
    QString m_outputFolder;
    QString m_rawFolder;
    FlipchartGraph &m_graph;
    QMap<quint32, QList<ItemPtr>> m_pageItems;
    QMap<quint32, QSharedPointer<Page>> m_pages;
    QSharedPointer<ResourceTable> m_resources;
    GoOn m_goOn;
    bool goesOn() const { return !m_goOn || m_goOn(); }
    // The absolute path, with "/" separators, of the entry as a file of the raw folder (a picture
    // or a media file the board opens by its path); empty when there is none.
    QString rawFilePath(const QString &name) const;

private:
    struct PageItems;
    void buildPage(quint32 index, quint32 pageId);
    void readHeader(quint32 index, const std::multimap<qint16, quint32> &children);
    void addBackgroundImage(PageItems &page);
    void addItems(PageItems &page);
    void attachActions(PageItems &page);
    // The vertex of the lowest id the element points to, null when there is none.
    FlipchartVertexPtr dataVertex(quint32 element) const;
    // The picture of an image element's data vertex, or empty; only names of the raw folder count.
    QString imageFileName(const FlipchartVertexPtr &data) const;
};

} // namespace PrometheanImport
