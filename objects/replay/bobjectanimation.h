#pragma once

#include "board/animationhook.h"
#include "document/bproperties.h"

#include <QObject>
#include <QPainterPath>
#include <QPointer>
#include <QStringList>
#include <QUndoStack>

#include <functional>

class BObject;
class BPage;
class BPropertyAnimation;
class QSequentialAnimationGroup;

// The replay of one page: every recorded change of the objects now on the page, read from the
// undo history of its document, becomes a timed step, and the steps play in history order.
// Strokes are drawn again at their own speed, lines and shapes grow, objects move, turn and
// recolour, texts pass through their typed states, images, tables and solids fade in.
class BObjectAnimation : public QObject, public AnimationHook::PageReplay
{
    Q_OBJECT
public:
    // The speed factors a peer may ask for; anything else plays at speed 1.
    static constexpr double MaximumSpeed = 16;

    explicit BObjectAnimation(BPage *page, QObject *parent = nullptr);
    ~BObjectAnimation() override;

    // AnimationHook::PageReplay
    QObject *object() override { return this; }
    void buildFromHistory(QUndoStack *stack, const QStringList &objectIds) override;
    BPropertiesList stepsAsProperties() const override;
    int stepCount() const override;
    bool isRunning() const override;
    void setSpeed(double factor) override;
    void setLoopCount(int count) override { m_loopCount = count; }
    void restoreObjects() override;

    QSequentialAnimationGroup *group() const { return m_group; }
    BPropertyAnimation *step(int index) const;
    double speed() const { return m_speed; }
    int loopCount() const { return m_loopCount; }
    QStringList objectIds() const { return m_objectIds; }
    BPropertiesList initialSettings() const { return m_initialSettings; }
    BPropertiesList finalSettings() const { return m_finalSettings; }
    QStringList removedObjects() const { return m_removedObjects; }
    void restoreInitialSettings(bool hide);

signals:
    void animationFinished();
    void toBeDeleted();

public slots:
    void start() override;
    void stop() override;
    void pause() override;
    void resume() override;
    void deleteRemovedObjects() override;

protected slots:
    void itemAnimationFinished();
    void itemAnimationUpdate(QVariant newValue, QString propertyName, QString objectId);

private:
    // Building (bobjectanimation_build.cpp)
    void takeFinalSettings();
    void walkHistory();
    QList<BPropertyAnimation *> createStepsForChange(const BProperties &before, const BProperties &after);
    BPropertyAnimation *createEraserStep(const BPropertiesList &changes);
    BPropertyAnimation *createStep(const QString &objectId, const QString &propertyName, const QString &from,
                                   const QString &to, int duration, bool fromScratch,
                                   const QString &htmlStates);
    QPainterPath lastPathOf(const QString &objectId) const;
    void appendStep(BPropertyAnimation *step);

    void showEraserPieces();
    void showEverything();
    // Each map applied to its object on the page, the transform reset first; the ids, for the log.
    QStringList applySettings(const BPropertiesList &maps, const std::function<void(BObject *)> &before,
                              const std::function<void(BObject *, const BProperties &)> &after);
    void hideRemovedObjects(bool endBrushDrawing);

    QPointer<BPage> m_page;
    QSequentialAnimationGroup *m_group = nullptr;
    QStringList m_objectIds;
    BPropertiesList m_initialSettings;
    BPropertiesList m_finalSettings;
    double m_speed = 1.0;
    int m_loopCount = 1;
    QStringList m_removedObjects;
    QPointer<QUndoStack> m_undoStack;
};
