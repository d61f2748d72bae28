#pragma once

#include "classroom/vote.h"
#include "document/bobject.h"

#include <QGraphicsItem>
#include <QObject>
#include <QPixmap>
#include <QPoint>

// A vote placed on a page: a small icon that carries a vote. Opening it fills the teacher
// panel's vote editor; its map carries the vote's definition (never the answers) as vote XML.
class BVote : public QObject, public BObject, public QGraphicsItem
{
    Q_OBJECT
    Q_INTERFACES(QGraphicsItem)

public:
    // QObject and QGraphicsItem have parents of their own; the page object's parent is meant.
    using BObject::parentObject;

    static constexpr int IconSide = 64;

    explicit BVote(const QString &id);
    BVote(const BVote &other);
    ~BVote() override;

    Vote vote() const { return m_vote; }
    void setVote(const Vote &vote) { m_vote = vote; }
    QPoint creationPoint() const { return m_creationPoint; }
    void setCreationPoint(const QPoint &point);

    // BObject
    BObject *clone() const override;
    BProperties properties(int mode = 0) override;
    void initialize() override;
    void setProperties(const BProperties &map) override;

    // QGraphicsItem
    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    QPoint m_creationPoint;
    QPixmap m_icon;
    Vote m_vote;
};
