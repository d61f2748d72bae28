/*
 * Shows a vote on a page as an icon of fixed size and keeps the vote's data with it. Two
 * registrations made at program start let other code create votes without knowing this class: one
 * rebuilds a vote from a property map, the other makes a new one for the tool. properties and
 * setProperties are a pair and must use the same keys and stream format.
 */
#include "classroom/bvote.h"

#include "document/bpage.h"
#include "document/objectregistry.h"
#include "document/propertykeys.h"
#include "document/streamvalue.h"
#include "document/toolselection.h"

#include <QPainter>

namespace {

const QString IconPath = QStringLiteral(":/icons/icons/Lumora/EmbedVote.png");

// The vote joins the page before its properties are read, so setProperties works on an object the
// page already holds. The creator below leaves the adding to its caller.
const ObjectRegistry::Registration voteKind(ToolSelection::T_VOTE, [](BPage *page, const BProperties &map) {
    auto *vote = new BVote(map.value(Keys::ObjectId));
    page->addObject(vote);
    vote->setProperties(map);
    return static_cast<BObject *>(vote);
});

// The vote tool places the icon where the board creates objects.
const ObjectRegistry::CreatorRegistration voteCreator(ToolSelection::T_VOTE,
                                                      [](const QRectF &rect, ToolSelection *) {
                                                          auto *vote = new BVote(QString());
                                                          // The centre becomes the icon's top left corner: a 2
                                                          // by 2 rectangle at (100, 50) puts it at (101, 51).
                                                          vote->setCreationPoint(rect.center().toPoint());
                                                          return static_cast<BObject *>(vote);
                                                      });

} // namespace

BVote::BVote(const QString &id) : QObject(), BObject(id), QGraphicsItem()
{
    initialize();
}

// The copy shares the QObject parent, but its graphics item starts afresh, outside any scene, so
// initialize has to register it again.
BVote::BVote(const BVote &other)
    : QObject(other.QObject::parent()), BObject(other), QGraphicsItem(),
      m_creationPoint(other.m_creationPoint), m_icon(other.m_icon), m_vote(other.m_vote)
{
    initialize();
}

BVote::~BVote() = default;

void BVote::initialize()
{
    setGraphicsItem(this);
    setObjectType(ToolSelection::T_VOTE);
    m_icon = QPixmap(IconPath).scaled(IconSide, IconSide, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

BObject *BVote::clone() const
{
    return new BVote(*this);
}

void BVote::setCreationPoint(const QPoint &point)
{
    // Must come before the point changes, because boundingRect is computed from it and the scene
    // still needs the old area.
    prepareGeometryChange();
    m_creationPoint = point;
}

BProperties BVote::properties(int mode)
{
    BProperties map = BObject::properties(mode);
    putProperty(Keys::EmbeddedVotePath, writeStreamValue(m_vote.toXml(false)), map);
    putProperty(Keys::Position, writeStreamValue(m_creationPoint), map);
    return map;
}

// A damaged value is skipped: the object keeps what it had (a new one: the point (0, 0) and a
// cleared vote).
void BVote::setProperties(const BProperties &map)
{
    BObject::setProperties(map);
    const auto position = map.constFind(Keys::Position);
    QPoint point;
    if (position != map.constEnd() && readStreamValue(position.value(), point))
        setCreationPoint(point);
    const auto embedded = map.constFind(Keys::EmbeddedVotePath);
    QString xml;
    if (embedded != map.constEnd() && readStreamValue(embedded.value(), xml))
        m_vote.fromXml(xml);
}

QRectF BVote::boundingRect() const
{
    // The pen width is cut to a whole number and added on every side: 2.7 gives a margin of 2, so
    // an icon at (100, 50) starts at (98, 48) and the rectangle is 4 wider than it.
    const int width = int(pen().widthF());
    return QRectF(m_creationPoint.x() - width, m_creationPoint.y() - width, m_icon.width() + 2 * width,
                  m_icon.height() + 2 * width);
}

void BVote::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    Q_UNUSED(option)
    Q_UNUSED(widget)
    painter->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                            QPainter::SmoothPixmapTransform | QPainter::Antialiasing);
    painter->drawPixmap(m_creationPoint, m_icon);
}
