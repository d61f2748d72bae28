#pragma once

#include "document/toolselection.h"

#include <QPointer>
#include <QStringList>
#include <QVariantAnimation>

class BObject;
class BPage;

// One step of a page replay: one property of one object animated between two values given as
// property-map texts. Each kind of value is interpolated in its own way (matrix blends, partial
// drawing of strokes, shapes and line tools, text states, fades), and every new value is reported
// with the property name and the object id.
class BPropertyAnimation : public QVariantAnimation
{
    Q_OBJECT
public:
    // A text step shows each of its html states this long.
    static constexpr int HtmlStateInterval = 80;
    // Bounds on the html states a step reads from a map (which a peer may have sent): their
    // number, and the size of one state once unpacked.
    static constexpr int MaximumHtmlStates = 5000;
    static constexpr int MaximumHtmlStateBytes = 1 << 20;

    explicit BPropertyAnimation(QObject *parent = nullptr);

    QString objectId() const { return m_objectId; }
    void setObjectId(const QString &id) { m_objectId = id; }
    QString propertyName() const { return m_propertyName; }
    void setPropertyName(const QString &name) { m_propertyName = name; }
    QString fromText() const { return m_fromText; }
    void setFromText(const QString &text) { m_fromText = text; }
    QString toText() const { return m_toText; }
    void setToText(const QString &text) { m_toText = text; }
    int baseDuration() const { return m_baseDuration; }
    // The duration at speed 1; the animation's own duration becomes the same.
    void setBaseDuration(int milliseconds);
    QString htmlStatesText() const { return m_htmlStatesText; }
    void setHtmlStatesText(const QString &text) { m_htmlStatesText = text; }
    QStringList htmlStates() const { return m_htmlStates; }
    int htmlStateInterval() const { return m_htmlStateInterval; }
    QStringList eraserObjects() const { return m_eraserObjects; }
    void setEraserObjects(const QStringList &ids) { m_eraserObjects = ids; }
    // The page on which the step's object is looked up (the replayed page).
    void setPage(BPage *page);

    // Turns the two texts into the start and end values; false when there is nothing to animate.
    bool parseValues(bool fromScratch);

    // The part of a line tool's shape that belongs to the progress.
    QVariant interpolateLine(ToolSelection::Tools tool, double progress, const QVariant &from,
                             const QVariant &to, int penWidth) const;

signals:
    void valueChanged(QVariant newValue, QString propertyName, QString objectId);

protected:
    QVariant interpolated(const QVariant &from, const QVariant &to, qreal progress) const override;

private slots:
    void onBaseValueChanged(const QVariant &newValue);

private:
    BObject *object() const;
    bool parsePath(bool fromScratch);
    bool parseHtml(bool fromScratch);
    void buildHtmlStates(const QString &first);
    QVariant interpolatePath(const QVariant &from, const QVariant &to, double progress) const;

    QString m_objectId;
    QString m_propertyName;
    QString m_fromText;
    QString m_toText;
    int m_baseDuration = 0;
    QString m_htmlStatesText;
    QStringList m_htmlStates;
    int m_htmlStateInterval = HtmlStateInterval;
    QStringList m_eraserObjects;
    QPointer<BPage> m_page;
};

// Partial drawing of paths, shared by the step's interpolation.
namespace ReplayPaths {
// The path with its elements up to the progress, the last segment drawn in part.
QPainterPath reveal(const QPainterPath &start, const QPainterPath &target, double progress);
// The outline of an ellipse, circle or arc traced up to the progress; closed at the end unless open.
QPainterPath trace(const QPainterPath &start, const QPainterPath &target, double progress, bool closeAtEnd);
// What a paint-brush stroke adds between the two progress values, after the diagonal of the
// stroke's bounding rectangle.
QPainterPath brushStep(const QPainterPath &target, double previous, double progress);
// The line tools: a line, an arrow with its head, parallel lines, a segment with its end circles,
// a wave, each grown from its start to the progress.
QPainterPath line(int tool, const QPainterPath &target, double progress, int penWidth);
} // namespace ReplayPaths
