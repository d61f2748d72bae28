#pragma once

#include "document/bproperties.h"
#include "document/eventcontrol.h"
#include "document/pagebackground.h"

#include <QGraphicsScene>
#include <QHash>
#include <QPixmap>
#include <QPoint>
#include <QPolygonF>
#include <QSize>
#include <QTransform>

#include <functional>

class BGroup;
class BoardController;
class BImage;
class BObject;
struct DecodedPath;
class BPath;
class ItemIndexRoom;
class PageShade;
class QGraphicsView;
class QXmlStreamWriter;

// One page of a document: a scene of page objects (owned), the page's identity, background,
// preview, remembered view state and its shade.
class BPage : public QGraphicsScene
{
    Q_OBJECT
public:
    // The controller is the board that shows the page's document; its changes are published
    // there. Null: the main board's.
    explicit BPage(const QString &id = QString(), BoardController *controller = nullptr);
    BPage(const BPage &other);
    ~BPage() override;

    QString pageId() const { return _id; }
    void setPageId(const QString &id);
    QString pageTitle() const { return _title; }
    void setPageTitle(const QString &title) { _title = title; }
    QString pageGroup() const { return _group; }
    void setPageGroup(const QString &group) { _group = group; }
    QGraphicsScene *scene() { return this; }
    qreal sceneWidth() const { return sceneRect().width(); }
    qreal sceneHeight() const { return sceneRect().height(); }
    QTransform viewTransform() const { return _viewTransform; }
    void setViewTransform(const QTransform &transform) { _viewTransform = transform; }
    QPoint viewPosition() const { return _viewPosition; }
    void setViewPosition(const QPoint &position) { _viewPosition = position; }
    QSize pageSize() const { return _pageSize; }
    void setPageSize(const QSize &size) { _pageSize = size; }
    EventControl &eventControl() { return _eventControl; }

    // Background and preview
    PageBackground background() const { return _background; }
    void setBackground(const PageBackground &background) { _background = background; }
    void showInView(QGraphicsView *view);
    // Lets the objects' pictures go; they are made again when the page is painted.
    void dropPictures();
    // Whether Qt keeps a spatial index of the page's items (see ShownPages).
    void setIndexed(bool indexed);
    QPixmap preview() const { return _preview; }
    void updatePreview(QGraphicsView *view);
    // The preview may no longer show the page (it was left, or filled by a reader, since the
    // preview was made): it is made again where it is shown (the pages panel asks for it).
    bool isPreviewDue() const { return _previewDue; }
    void setPreviewDue() { _previewDue = true; }
    static void setDefaultPageSize(const QSize &size);
    static QSize defaultPageSize();

    // Objects
    void addObject(BObject *object);
    bool removeObject(BObject *object, bool deleteIt);
    // Deletes every object at once, with no undo step: the page is about to go.
    void deleteObjects();
    bool removeObjectById(const QString &id, bool deleteIt);
    void takeObject(BObject *object);
    BObject *findObject(const QString &id, bool withGroupMembers = false) const;
    const BObjectList &objects(bool sorted = false);
    BObjectList allObjects(bool sorted = false, bool withGroupMembers = false) const;
    BObjectList objectsInArea(const QPainterPath &area, Qt::ItemSelectionMode mode, Qt::SortOrder order,
                              const QTransform &deviceTransform = QTransform()) const;
    void selectArea(const QPainterPath &path, Qt::ItemSelectionMode mode,
                    const QTransform &deviceTransform = QTransform());
    // The highest z of the page's objects, the tools' layer left out; -1 on an empty page. It is
    // kept as objects come and go, so adding an object costs the same on a page of any size.
    double maxZValue() const;
    // Sets an object's z and, when the object is one of its page's objects, keeps the page's
    // highest z true: every z change of a page object goes through here.
    static void setObjectZValue(BObject *object, double z);
    static BObject *topmostObject(const BObjectList &objects);
    BGroup *groupObjects(const BObjectList &objects);
    BObjectList ungroupObjects(BGroup *group);
    void attachAllToParents();
    void attachToParentObject(BObject *object);
    void centerViewsOn(const QPointF &point);
    void addSceneItem(QGraphicsItem *item);
    void removeSceneItem(QGraphicsItem *item);

    // Shade
    bool hasShade() const { return _hasShade; }
    QRect shadeRect() const;
    void showShade();
    void showShadeAt(const QRect &rect);
    // A reader's shade: placed there and shown, then hidden unless the board shows this page
    // already (it shows a page's shade when the page becomes current, not later).
    void placeShadeAt(const QRect &rect);

    // Property maps. A map from a peer names files of the peer's machine: the default policy opens
    // no file path; a document reader passes its media folder.
    BProperties properties() const;
    void setProperties(const BProperties &map, PathPolicy policy = PathPolicy::NoPaths,
                       const QString &mediaFolder = QString());
    void setBackgroundProperties(const BProperties &map, PathPolicy policy = PathPolicy::NoPaths,
                                 const QString &mediaFolder = QString());
    static BProperties deletePageProperties(const QString &pageId);
    BObject *applyObjectProperties(const BProperties &map);
    // The same for an object whose values a reader read without a map.
    BObject *applyObjectValues(const DecodedPath &values);
    // Adds a new object and gives it its map (the common creation order of builders).
    BObject *addAndApply(BObject *object, const BProperties &map);

    // Factories for importers: each adds one finished object with the given id and returns it.
    // A picture file scaled to the rectangle's size; null, with the reason logged, when it is
    // missing or not a picture.
    BImage *addImage(const QRectF &rect, const QString &path, const QString &id);
    // A video or sound file scaled into the rectangle, paused on its first frames; null, with the
    // reason logged, when it does not open (or no media kind is built in).
    BObject *addMultimedia(const QRectF &rect, const QString &path, const QString &id);
    BObject *addCircle(const QPointF &centre, float radius, const QString &id);
    BObject *addEllipse(const QPointF &centre, double radiusX, double radiusY, const QString &id);
    BObject *addLine(const QRectF &rect, const QString &id);
    BObject *addPath(const QPainterPath &path, const QString &id);
    BObject *addPolygon(const QList<QPointF> &points, const QString &id);
    BObject *addPolyline(const QList<QPointF> &points, const QString &id);
    BObject *addRectangle(const QRectF &rect, const QString &id);
    BObject *addText(const QRectF &rect, const QString &html, const QString &id);
    BObject *addTextObject(const QString &text, const QString &id);

signals:
    // The document that holds the page keeps its pages by id.
    void pageIdChanged(const QString &previousId);

public slots:
    void hideShade();
    void removeShade();
    void shadeChanged();

private:
    // Takes the object off both object lists and the lookup by id; nothing else.
    void forget(BObject *object);
    // The lookup by id, rebuilt when objects changed ids or groups members since it was built.
    struct IndexEntry
    {
        BObject *object = nullptr;
        bool member = false;
    };
    void ensureIndex() const;
    // Whether the object is one of the page's objects or group members.
    bool holds(BObject *object) const;
    void indexObject(BObject *object) const;
    // Whether the object is one of the page's objects, not a group member.
    bool holdsOnTop(BObject *object) const;
    // Keeps the highest z true when an object of the page moved from one z to another.
    void zValueChanged(double before, double after);
    void raiseTop(double z);
    void addCloneOf(const BObject *source);
    void createShade();
    bool isShownPage() const;
    BObject *buildGroup(const BProperties &map);
    // A path of the type shaped by the builder, finished, then added.
    BObject *addShapedPath(int type, const QString &id, const std::function<void(BPath &)> &shape);

    EventControl _eventControl;
    QString _id;
    QString _title;
    QString _group;
    BObjectList _objects;
    BObjectList _sortedObjects;
    // The first object of each id in findObject's order: top-level objects, then group members.
    mutable QHash<QString, IndexEntry> _index;
    mutable quint64 _indexGeneration = 0; // 0: to be built
    mutable bool _indexHasTwins = false;  // two objects of one id: removals rebuild it
    mutable double _topZ = -1;
    mutable bool _topZKnown = false; // false: worked out again when next asked for
    PageBackground _background;
    QPixmap _preview;
    bool _previewDue = false;
    QSize _pageSize{-1, -1};
    PageShade *_shade = nullptr;
    ItemIndexRoom *_indexRoom = nullptr; // a child, while the page has an index
    BoardController *_controller = nullptr;
    bool _hasShade = false;
    QTransform _viewTransform;
    QPoint _viewPosition;
};

void writePagePropertiesXml(QXmlStreamWriter &writer, const BProperties &map);
