/*
 * Builds the control bar of a page replay and turns button clicks into calls on the replay and
 * animationAction signals. The slots reach the replay through liveReplay, because it can be
 * destroyed before the bar. Play and stop keep the button states and icons in step with the
 * replay; changing the speed and closing reuse those slots, so they send their actions too. Size
 * changes pass through updateScale to resizeEvent, which lays out the buttons and enables them.
 */
#include "objects/replay/replaywidget.h"

#include "app/settings/settings.h"
#include "board/animationhook.h"
#include "document/propertykeys.h"
#include "document/toolselection.h"

#include <QDebug>

namespace {

// Constructing this constant during static initialization hands over the factory that builds a bar
// for a given replay and parent.
const AnimationHook::Registration
    bars(AnimationHook::ReplayBarFactory([](AnimationHook::PageReplay *replay, QWidget *parent) -> QWidget * {
        return new ReplayWidget(replay, parent);
    }));

const QString iconFolder = QStringLiteral(":/icons/icons/PageReplay/");

struct SpeedRow
{
    double factor;
    const char *icon;
    const char *text;
};
// The row order is the click order. StartSpeedIndex must point at the row with factor 1, since the
// constructor gives the speed button the 1x icon.
const SpeedRow speeds[ReplayWidget::SpeedCount] = {{0.25, "1_4x.png", "0.25"},
                                                   {0.5, "1_2x.png", "0.5"},
                                                   {1, "1x.png", "1"},
                                                   {2, "2x.png", "2"},
                                                   {4, "4x.png", "4"}};

constexpr int DesignWidth = 373;
constexpr int DesignHeight = 64;

} // namespace

double ReplayWidget::speedFactor(int index)
{
    // An index outside the table is clamped: -1 gives 0.25 and 9 gives 4.
    return speeds[qBound(0, index, SpeedCount - 1)].factor;
}

QString ReplayWidget::speedText(int index)
{
    return QLatin1String(speeds[qBound(0, index, SpeedCount - 1)].text);
}

QString ReplayWidget::speedIcon(int index)
{
    return iconFolder + QLatin1String(speeds[qBound(0, index, SpeedCount - 1)].icon);
}

ReplayWidget::ReplayWidget(AnimationHook::PageReplay *replay, QWidget *parent)
    : CustomWidget(parent), m_animation(replay), m_animationObject(replay ? replay->object() : nullptr)
{
    setObjectName(QStringLiteral("ReplayWidget"));
    setMovable(true, true, true, false);
    // As a child of the bar, the replay is destroyed together with it.
    if (m_animationObject)
        m_animationObject->setParent(this);
    setAttribute(Qt::WA_DeleteOnClose);
    setRoundedCorners(true, -1);
    setThemeObject(QStringLiteral("PageReplay"));

    m_closeButton = makeButton(QStringLiteral("Close.png"));
    m_cameraButton = makeButton(QStringLiteral("ScreenCamera.png"));
    m_playButton = makeButton(QStringLiteral("Start.png"));
    m_stopButton = makeButton(QStringLiteral("Stop.png"));
    m_speedButton = makeButton(QStringLiteral("1x.png"));
    m_loopButton = makeButton(QStringLiteral("Loop.png"));
    // The names are matched to the buttons by position, so this list and the one in the loop must
    // keep the same order.
    const char *names[] = {"closeButton", "cameraButton", "playButton",
                           "stopButton",  "speedButton",  "loopButton"};
    int i = 0;
    for (CustomWidget *button :
         {m_closeButton, m_cameraButton, m_playButton, m_stopButton, m_speedButton, m_loopButton})
        button->setObjectName(QLatin1String(names[i++]));
    // The bar opens stopped.
    m_stopButton->setChecked(true);

    connect(m_closeButton, &CustomWidget::clicked, this, &ReplayWidget::closeClicked);
    connect(m_playButton, &CustomWidget::clicked, this, &ReplayWidget::playClicked);
    connect(m_stopButton, &CustomWidget::clicked, this, &ReplayWidget::stopClicked);
    connect(m_speedButton, &CustomWidget::clicked, this, &ReplayWidget::speedClicked);
    connect(m_loopButton, &CustomWidget::clicked, this, &ReplayWidget::loopClicked);
    connect(m_cameraButton, &CustomWidget::clicked, ToolSelection::instance(),
            &ToolSelection::showScreenCamera);
    // The replay's object is held as a plain QObject, so the signal is connected by name; a
    // misspelt name would show only at run time.
    if (m_animationObject)
        connect(m_animationObject, SIGNAL(animationFinished()), this, SLOT(stopClicked()));
    connect(Settings::instance(), &Settings::scaleUpdateRequest, this, &ReplayWidget::updateScale);
    // This comes after the buttons are made, because the resize it causes uses them.
    updateScale();
}

CustomWidget *ReplayWidget::makeButton(const QString &icon)
{
    auto *button = new CustomWidget(this);
    button->setThemeObject(QStringLiteral("PageReplayButton"));
    button->setCircleShape(true);
    button->setIconPaths(iconFolder + icon);
    return button;
}

AnimationHook::PageReplay *ReplayWidget::liveReplay() const
{
    // The raw pointer cannot tell when the replay is gone, but the QPointer to its object becomes
    // null, so it is asked first.
    return m_animationObject ? m_animation : nullptr;
}

void ReplayWidget::updateScale()
{
    const double scale = Settings::instance()->uiScale();
    setFixedWidgetSize(int(DesignWidth * scale), int(DesignHeight * scale));
}

void ReplayWidget::resizeEvent(QResizeEvent *event)
{
    CustomWidget::resizeEvent(event);
    const int w = width();
    const int h = height();
    const int side = int(0.7 * h);
    const int gap = int(0.032 * w);
    // The row of six buttons and five gaps is centred. At 373 by 64 the side is 44 and the gap 11,
    // so the row is 319 wide and starts at x 27.
    int x = int((w - 5 * gap - 6 * side) * 0.5);
    const int y = int(0.24 * side);
    for (CustomWidget *button :
         {m_closeButton, m_cameraButton, m_playButton, m_stopButton, m_speedButton, m_loopButton}) {
        button->setFixedWidgetSize(side, side);
        button->move(x, y);
        x += side + gap;
    }
    AnimationHook::PageReplay *replay = liveReplay();
    // The step count is read only here, so a change in it reaches the buttons with the next
    // resize. Close and camera stay usable without steps.
    const bool hasSteps = replay && replay->stepCount() > 0;
    for (CustomWidget *button : {m_playButton, m_stopButton, m_speedButton, m_loopButton})
        button->setEnabled(hasSteps);
}

// One button serves for both acts: a running replay is paused, any other is started. The icon
// shows what the next click will do.
void ReplayWidget::playClicked()
{
    AnimationHook::PageReplay *replay = liveReplay();
    if (!replay)
        return;
    m_stopButton->setChecked(false);
    m_playButton->setChecked(true);
    if (replay->isRunning()) {
        m_playButton->setIconPaths(iconFolder + QStringLiteral("Start.png"));
        replay->pause();
        emit animationAction(Keys::AnimationPause);
    } else {
        m_playButton->setIconPaths(iconFolder + QStringLiteral("Pause.png"));
        replay->start();
        emit animationAction(Keys::AnimationStart);
    }
}

void ReplayWidget::stopClicked()
{
    m_stopButton->setChecked(true);
    m_playButton->setChecked(false);
    m_playButton->setIconPaths(iconFolder + QStringLiteral("Start.png"));
    if (AnimationHook::PageReplay *replay = liveReplay())
        replay->stop();
    // The replay's own end is not an act of the user: the class sees it end by itself.
    if (m_animationObject && sender() == m_animationObject.data())
        return;
    emit animationAction(Keys::AnimationStop);
}

void ReplayWidget::loopClicked()
{
    // The button's state is flipped here. The count, -1 for looping and 1 otherwise, goes to the
    // replay and as text into the action.
    const bool looping = !m_loopButton->isChecked();
    m_loopButton->setChecked(looping);
    const int count = looping ? -1 : 1;
    if (AnimationHook::PageReplay *replay = liveReplay())
        replay->setLoopCount(count);
    emit animationAction(Keys::AnimationLoop, QString::number(count));
}

void ReplayWidget::speedClicked()
{
    AnimationHook::PageReplay *replay = liveReplay();
    const bool wasRunning = replay && replay->isRunning();
    // A running replay is paused around the change, so one click sends three actions: pause, speed
    // and start. After the last row the index wraps to the first, from factor 4 to 0.25.
    if (wasRunning)
        playClicked();
    m_speedIndex = (m_speedIndex + 1) % SpeedCount;
    m_speedButton->setIconPaths(speedIcon(m_speedIndex));
    if (replay)
        replay->setSpeed(speedFactor(m_speedIndex));
    emit animationAction(Keys::AnimationSpeedMultiplier, speedText(m_speedIndex));
    if (wasRunning)
        playClicked();
}

void ReplayWidget::closeClicked()
{
    // Stopping comes first so that the objects are not restored while the replay still runs.
    // Listeners get the stop action before the close action.
    stopClicked();
    if (AnimationHook::PageReplay *replay = liveReplay()) {
        replay->restoreObjects();
        replay->deleteRemovedObjects();
    }
    emit animationAction(Keys::AnimationClose, QString());
    emit aboutToClose();
    // With WA_DeleteOnClose this also leads to the deletion of the bar and the replay it owns, so
    // it stays the last step.
    close();
}
