/*
 * Turns the vertices of a flipchart graph into pages with drawable items, all within the
 * constructor. For each page the children are sorted by kind, the header is read, and the elements
 * are put in stacking order before items are made from them. An element vertex holds the
 * placement, and a child vertex of it holds the data, so most items need both. Links and actions
 * come last, since they are attached to items found by id. PageItems carries the lookups from one
 * step to the next and is dropped with the page.
 */
#include "import/flipchart/adaptor.h"

#include "import/flipchart/background.h"
#include "import/flipchart/flipchartdata.h"
#include "import/flipchart/flipchartentries.h"
#include "import/flipchart/grid.h"
#include "import/flipchart/griddesigner.h"
#include "import/flipchart/imageitem.h"
#include "import/flipchart/linkaction.h"
#include "import/flipchart/medialink.h"
#include "import/flipchart/shapeitem.h"
#include "import/flipchart/textitem.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>

namespace PrometheanImport {

// One page while its items are built.
struct Adaptor::PageItems
{
    quint32 index = 0;
    QSharedPointer<Page> header;
    std::map<quint32, FlipchartVertexPtr> layered; // by (layer + 1) * 1000000000 + order, modulo 2^32
    QList<FlipchartVertexPtr> actions;
    QList<ItemPtr> *items = nullptr;
    // Element id to item, signed because the target ids of links and actions are compared with it.
    QHash<qint32, ItemPtr> byElement;
    // Action id to the item that names it in its own record.
    QHash<qint32, ItemPtr> byAction;
};

Adaptor::Adaptor(const QString &rawFolder, const QString &outputFolder, FlipchartGraph &graph,
                 const GoOn &goOn)
    : m_outputFolder(outputFolder), m_rawFolder(rawFolder), m_graph(graph), m_goOn(goOn)
{
    setRecordFolder(m_rawFolder);
    // Without the document vertex there is no resource table and no page is built; both maps stay
    // empty.
    const FlipchartVertexPtr document = m_graph.vertex(DocumentId);
    if (!document) {
        qDebug() << "Error, graph vertex data is null.";
        return;
    }
    m_resources = QSharedPointer<ResourceTable>::create(document);
    QList<quint32> pageIds;
    m_graph.pages(pageIds);
    qDebug().noquote() << QStringLiteral("# Pages: ") + QString::number(pageIds.size()) + QLatin1Char('\n');
    // Pages are keyed by position, not by id: page ids 7 and 12 are stored under 0 and 1. A
    // cancelled build keeps the pages finished so far.
    for (int i = 0; i < pageIds.size() && goesOn(); ++i)
        buildPage(quint32(i), pageIds.at(i));
}

Adaptor::~Adaptor() = default;

void Adaptor::buildPage(quint32 index, quint32 pageId)
{
    // Grouped by kind and, within one kind, by rising id, because the set is walked in that order
    // and equal keys keep their order of insertion.
    std::multimap<qint16, quint32> children;
    if (const std::set<quint32> *out = m_graph.children(pageId)) {
        for (quint32 id : *out) {
            if (const FlipchartVertexPtr child = m_graph.vertex(id))
                children.emplace(child->kind(), id);
        }
    }
    PageItems page;
    page.index = index;
    // The subscript creates the list, so a page without drawable items still has an entry in
    // m_pageItems.
    page.items = &m_pageItems[index];
    readHeader(index, children);
    // Null when the page has no settings vertex; the steps below must allow for that.
    page.header = m_pages.value(index);

    for (const auto &child : children) {
        const FlipchartVertexPtr vertex = m_graph.vertex(child.second);
        if (isLayeredKind(child.first)) {
            // The layer outweighs the order: layer 0 with order 5 gives 1000000005, layer 1 with
            // order 2 gives 2000000002. A layer of -1 becomes 0 after the addition, so its order
            // alone is the key and it sorts below both.
            const quint32 key = (quint32(vertex->layer()) + 1u) * 1000000000u + quint32(vertex->order());
            page.layered.emplace(key, vertex); // a second element of the same key is dropped
        } else if (child.first == PageJumpKind || child.first == FlyOutKind ||
                   child.first == IgnoredActionKind || child.first == MediaLinkKind ||
                   child.first == EffectKind) {
            page.actions.append(vertex);
        }
    }
    // The order of these calls matters. The background picture has to leave page.layered before
    // addItems walks it, and attachActions needs the lookups that the other two fill.
    addBackgroundImage(page);
    addItems(page);
    attachActions(page);
}

void Adaptor::readHeader(quint32 index, const std::multimap<qint16, quint32> &children)
{
    // Gives a vertex of the kind, or null when the page has none.
    auto first = [&](qint16 kind) {
        const auto found = children.find(kind);
        return found == children.end() ? FlipchartVertexPtr() : m_graph.vertex(found->second);
    };
    QSharedPointer<Page> header;
    if (const FlipchartVertexPtr settings = first(PageSettingsKind)) {
        header = QSharedPointer<Page>::create(settings);
        m_pages.insert(index, header);
    }
    QSharedPointer<Background> background;
    if (const FlipchartVertexPtr vertex = first(BackgroundKind)) {
        background = QSharedPointer<Background>::create(vertex);
        // Zero stands for a background without a picture element.
        if (background->imageId != 0)
            background->setImageVertex(m_graph.vertex(quint32(background->imageId)));
    }
    QSharedPointer<Grid> grid;
    if (const FlipchartVertexPtr vertex = first(GridKind))
        grid = QSharedPointer<Grid>::create(vertex);
    QSharedPointer<GridDesigner> designer;
    if (const FlipchartVertexPtr vertex = first(GridDesignerKind))
        designer = QSharedPointer<GridDesigner>::create(vertex);
    if (!header)
        return; // a page without its settings drops them
    header->background = background;
    header->grid = grid;
    header->gridDesigner = designer;
}

FlipchartVertexPtr Adaptor::dataVertex(quint32 element) const
{
    const std::set<quint32> *out = m_graph.children(element);
    if (!out || out->empty())
        return {};
    return m_graph.vertex(*out->begin());
}

QString Adaptor::rawFilePath(const QString &name) const
{
    // Refused before a path is built, so a name from the file cannot lead out of the raw folder.
    if (!FlipchartData::isSafeEntryName(name))
        return QString();
    const QString path =
        QDir::fromNativeSeparators(QFileInfo(m_rawFolder).absoluteFilePath()) + QLatin1Char('/') + name;
    // an entry the import holds in memory is written out for the board
    if (FlipchartEntries *entries = FlipchartEntries::of(m_rawFolder))
        return entries->filePath(name).isEmpty() ? QString() : path;
    return QFileInfo::exists(path) ? path : QString();
}

QString Adaptor::imageFileName(const FlipchartVertexPtr &data) const
{
    // The resource table has the first say. Failing that, the name is made from the data id and
    // the first listed suffix: id 412 with suffix png gives 412.png. With neither, the name stays
    // empty and the callers make no picture.
    QString name = m_resources ? m_resources->fileName(data->id()) : QString();
    if (name.isEmpty() && !data->mediaSuffixList().isEmpty())
        name = QString::number(data->id()) + QLatin1Char('.') + data->mediaSuffixList().first();
    // Names come from the file: one that would leave the raw folder is not looked up.
    if (!name.isEmpty() && !FlipchartData::isSafeEntryName(name)) {
        qDebug().noquote() << QStringLiteral("PrometheanImport: image name refused: ") +
                                  FlipchartData::loggedName(name);
        return QString();
    }
    return name;
}

void Adaptor::addBackgroundImage(PageItems &page)
{
    if (!page.header || !page.header->background || page.header->background->imageId == 0)
        return;
    const quint32 imageId = quint32(page.header->background->imageId);
    // A linear search, since the map is keyed by stacking position and not by id.
    for (auto it = page.layered.begin(); it != page.layered.end(); ++it) {
        if (it->second->id() != imageId)
            continue;
        const FlipchartVertexPtr element = it->second;
        if (const FlipchartVertexPtr data = dataVertex(imageId); data && element->kind() == ImageKind) {
            const QString name = imageFileName(data);
            if (!name.isEmpty()) {
                auto image = QSharedPointer<ImageItem>::create(element, data, name);
                // Appended before addItems runs, which makes it the first item of the page and so
                // the lowest. It is not entered in byAction, so an action finds it by target id
                // only.
                page.items->append(image);
                if (!page.byElement.contains(qint32(imageId)))
                    page.byElement.insert(qint32(imageId), image);
            }
        }
        // The element goes even when no picture could be made from it, so addItems does not draw
        // it as an ordinary image. The erase invalidates the iterator, hence the return straight
        // after it.
        page.layered.erase(it);
        return;
    }
}

void Adaptor::addItems(PageItems &page)
{
    // The map yields rising keys, so appending keeps the stacking order from bottom to top.
    for (const auto &entry : page.layered) {
        const FlipchartVertexPtr &element = entry.second;
        const FlipchartVertexPtr data = dataVertex(element->id());
        // An element that points to no data vertex has nothing to draw and is left out.
        if (!data)
            continue;
        ItemPtr item;
        switch (element->kind()) {
        case TextKind:
            item = QSharedPointer<TextItem>::create(element, data);
            break;
        case ImageKind: {
            const QString name = imageFileName(data);
            // Without a usable file name no item is made, and the image is skipped below like an
            // unknown kind.
            if (!name.isEmpty())
                item = QSharedPointer<ImageItem>::create(element, data, name);
            break;
        }
        case ShapeKind:
            item = QSharedPointer<ShapeItem>::create(element, data);
            break;
        case LineKind:
            item = QSharedPointer<LineItem>::create(element, data);
            break;
        default:
            break;
        }
        if (!item)
            continue;
        page.items->append(item);
        // The first item of an id keeps its place in the lookup; the same holds for byAction,
        // where an action id of 0 means that the item names none.
        if (!page.byElement.contains(qint32(element->id())))
            page.byElement.insert(qint32(element->id()), item);
        if (item->actionId != 0 && !page.byAction.contains(item->actionId))
            page.byAction.insert(item->actionId, item);
    }
}

void Adaptor::attachActions(PageItems &page)
{
    // Assigning replaces what the item already has, so of several actions or links that reach one
    // item the last in this list stays.
    for (const FlipchartVertexPtr &vertex : qAsConst(page.actions)) {
        const FlipchartVertexPtr data = dataVertex(vertex->id());
        if (vertex->kind() == MediaLinkKind) {
            // A media link is read from its data vertex and is dropped without one, whereas a
            // LinkAction is built even when data is null.
            if (!data)
                continue;
            auto link = QSharedPointer<MediaLink>::create(vertex, data);
            if (const ItemPtr item = page.byElement.value(link->targetId))
                item->mediaLink = link;
            continue;
        }
        auto action = QSharedPointer<LinkAction>::create(vertex, data);
        // The item that names this action wins; the action's own target id is used only when no
        // item does. An action that finds neither is dropped.
        ItemPtr item = page.byAction.value(qint32(vertex->id()));
        if (!item)
            item = page.byElement.value(action->targetId);
        if (item)
            item->action = action;
    }
}

} // namespace PrometheanImport
