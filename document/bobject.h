#pragma once

#include "document/bproperties.h"
#include "document/firstuse.h"

#include <QBrush>
#include <QElapsedTimer>
#include <QPainterPath>
#include <QPen>
#include <QRectF>
#include <QString>

class BSmartAnimation;
class QDebug;
class QGraphicsItem;

// The plain base of every page object. A concrete kind also derives from a QGraphicsItem kind and
// binds that item here. Objects travel as property maps; the change tracking below lets a map carry
// only what changed since the object last reported, and hands back the values it had before.
class BObject
{
public:
    // Pen and brush attributes the user may not change.
    enum LockedAttribute : quint32 {
        LockFillColor = 1,
        LockFillStyle = 2, // also guards the fill opacity
        LockPenColor = 4,
        LockPenWidth = 8,
        LockPenCapStyle = 16,
        LockPenJoinStyle = 32,
        LockPenStyle = 64, // line style, dash pattern and dash offset
        LockPenAll = 4 | 8 | 16 | 32 | 64
    };

    explicit BObject(const QString &id = QString());
    BObject(const BObject &other);
    BObject &operator=(const BObject &) = delete;

    virtual ~BObject();
    virtual BObject *clone() const = 0;
    // mode 1 reports the transform an effect saved before it started, not the animated one.
    virtual BProperties properties(int mode = 0);
    virtual BProperties takeChangedProperties();
    virtual bool contains(const QPointF &scenePoint) const;
    virtual bool intersects(const QPainterPath &scenePath) const;
    virtual void addedToPage();
    virtual BObjectList childObjects() const;
    virtual void bakeTransform();
    virtual QRectF boundingRect() const;
    virtual void initialize() = 0;
    virtual void penChanged(const QPen &oldPen);
    virtual void brushChanged(const QBrush &oldBrush);
    virtual void setProperties(const BProperties &map);
    // Lets go of pictures the object can make again from its data (its page is no longer shown).
    virtual void dropPictures() {}
    // Lets go of texts kept only to make its next map faster (an object that keeps no map).
    virtual void dropMapTexts() {}

    void applyProperties(const BProperties &map) { setProperties(map); }

    // Identity and membership
    QString objectId() const { return _objectId; }
    void setObjectId(const QString &id);
    QString pageId() const { return _pageId; }
    void setPageId(const QString &id);
    QString parentItemId() const { return _few.get().parentItemId; }
    void setParentItemId(const QString &id);
    bool hasParentItemId() const { return !_few.get().parentItemId.isEmpty(); }
    BObject *parentObject() const { return _parentObject; }
    void setParentObject(BObject *parent);
    int objectType() const { return _objectType; }
    void setObjectType(int type) { _objectType = type; }
    int objectCategory() const;
    bool hasChildObjects() const { return _hasChildObjects; }
    void setHasChildObjects(bool value) { _hasChildObjects = value; }

    // Flags
    QString hyperlink() const { return _few.get().hyperlink; }
    void setHyperlink(const QString &link);
    bool hasHyperlink() const { return !_few.get().hyperlink.isEmpty(); }
    bool isLocked() const { return _locked; }
    void setLocked(bool locked) { _locked = locked; }
    bool isReplicate() const { return _replicate; }
    void setReplicate(bool replicate) { _replicate = replicate; }
    bool isRevealer() const { return _revealer; }
    void setRevealer(bool revealer) { _revealer = revealer; }
    // Objects with an editor of their own (texts, charts) offer an edit button in the menus.
    bool hasEditAction() const { return _hasEditAction; }

    QGraphicsItem *graphicsItem() const { return _graphicsItem; }

    // Changes whenever an object on a page takes another id or a group gains or loses members;
    // the lookups by id that pages keep are rebuilt then.
    static quint64 lookupGeneration();
    static void lookupsChanged();

    BSmartAnimation *smartAnimation() const { return _few.get().smartAnimation; }
    void setSmartAnimation(BSmartAnimation *animation);
    void ensureSmartAnimation();

    int drawingDuration() const { return _drawingDuration; }
    void setDrawingDuration(int milliseconds) { _drawingDuration = milliseconds; }
    void stopCreationTimer();
    // Made whole by code or read from a file rather than drawn: its drawing took no time.
    void setMadeAtOnce() { _createdAt = -1; }

    // Direct access; the setters below honour the locks and call the hooks.
    QPen &pen() { return _pen; }
    const QPen &pen() const { return _pen; }
    QBrush &brush() { return _brush; }
    const QBrush &brush() const { return _brush; }

    // Attribute locks
    void setLockedAttributes(int mask) { _lockedAttributes = quint32(mask) & 0x7f; }
    void lockAttributes(int bits) { setLockedAttributes(int(_lockedAttributes | quint32(bits))); }
    void unlockAttributes(int bits) { _lockedAttributes &= ~quint32(bits); }
    bool attributesUnlocked(int bits) const { return (_lockedAttributes & quint32(bits)) == 0; }
    quint32 lockedAttributes() const { return _lockedAttributes; }

    void setBrushColor(const QColor &color);
    void setBrushStyle(Qt::BrushStyle style);
    void setBrushOpacity(double opacity);
    void setPenColor(const QColor &color);
    void setPenWidth(int width);
    void setPenWidthF(double width);
    void setPenCapStyle(Qt::PenCapStyle style);
    void setPenJoinStyle(Qt::PenJoinStyle style);
    void setPenStyle(Qt::PenStyle style);
    void setPenDashPattern(const QVector<qreal> &pattern);
    void setPenDashOffset(double offset);
    void setBrush(const QBrush &brush);
    void setPen(const QPen &pen);
    void copyStyle(const BObject *other);

    // Change tracking
    void clearKnownProperties() { _knownProperties.clear(); }
    // The values last reported; a snapshot replaces them, so later reports start from it.
    const BProperties &knownProperties() const { return _knownProperties; }
    void setPropertiesSnapshot(const BProperties &map) { _knownProperties = map; }
    void putProperty(const QString &key, const QString &value, BProperties &output);
    void putProperties(const BProperties &input, BProperties &output);
    // properties(mode), which for an object that has reported nothing yet is every value: then
    // the values it keeps as reported are that very map, shared, not a second map of its own
    // (a whole document's objects report at once after a load).
    BProperties reportProperties(int mode);

    static BProperties deleteObjectProperties(const QString &objectId, const QString &pageId);
    BProperties animationStartProperties() const;
    BProperties animationStopProperties() const;

protected:
    void setGraphicsItem(QGraphicsItem *item);

    QBrush _brush;
    QPen _pen;
    BProperties _knownProperties;
    BProperties _previousProperties;
    // How the last take named the object (id, page, kind): the next take names it so under what
    // changed since. Three texts instead of a map of them in every object of a document.
    QString _takenId;
    QString _takenPageId;
    QString _takenType;
    QGraphicsItem *_graphicsItem = nullptr;
    QString _objectId;
    QString _pageId;
    BObject *_parentObject = nullptr;
    // What few objects have, made on first use: an empty text is no text.
    struct Few
    {
        QString hyperlink;
        QString parentItemId;
        BSmartAnimation *smartAnimation = nullptr;
    };
    FirstUse<Few> _few;
    // When the making of the object began, in nanoseconds of a clock of the process; -1 once its
    // drawing time is read and for an object made at once.
    qint64 _createdAt = -1;
    quint32 _lockedAttributes = 0;
    int _objectType = 0;
    int _drawingDuration = 0;
    bool _taken = false;
    // A first report is being made: the map being filled becomes the values reported.
    bool _firstReport = false;
    bool _hasChildObjects = false;
    bool _hasEditAction = false;
    bool _locked = false;
    bool _replicate = false;
    bool _revealer = false;

private:
    // The map that starts ("1") or stops ("0") the smart animation on every peer.
    BProperties animationSwitchProperties(const QString &start) const;
};

QDebug operator<<(QDebug debug, const BObject *object);

// Back-to-front order of page objects; an object without an item counts as z 0.
bool zValueLess(const BObject *a, const BObject *b);
