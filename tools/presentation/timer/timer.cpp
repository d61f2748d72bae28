/*
 * Runs the timer's count over six numerals. Start and stop connect or disconnect one step slot to
 * the ticker; each tick moves m_current by one second, decides whether to sound, and steps the
 * seconds units. A numeral that wraps signals timeChanged, and the carry or borrow walks left
 * through m_timeWidgets one numeral at a time. Settings mode blocks those signals, and leaving it
 * turns the numerals into a target when counting up. The time is therefore held twice, in
 * m_current and on the numerals, and both must step together.
 */
#include "tools/presentation/timer/timer.h"

#include "app/services/secondticker.h"
#include "app/settings/settings.h"
#include "document/boardcontroller.h"
#include "tools/presentation/timer/numberwidget.h"
#include "tools/presentation/timer/timerform.h"
#include "tools/presentation/timer/timersounds.h"
#include "widgets/widgetscaling.h"

#include <QCloseEvent>
#include <QDebug>
#include <QGraphicsView>
#include <QLabel>

namespace {
const QString timerIconFolder = QStringLiteral(":/icons/icons/SessionTools/PresentationTools/Timer/");
// The numerals' maxima, hours tens to seconds units: each step walks through valid clock times.
const int maxima[] = {9, 9, 5, 9, 5, 9};
// The bell rings while this many seconds or fewer are left.
constexpr int bellSeconds = 5;
} // namespace

Timer::Timer(QWidget *parent) : CustomWidget(parent), m_ui(new TimerForm)
{
    // The form's pointers are null until this call, so the list and the connections below must
    // come after it.
    m_ui->setupUi(this);
    m_timeWidgets = {m_ui->hourTen, m_ui->hourUnit, m_ui->minTen, m_ui->minUnit, m_ui->secTen, m_ui->secUnit};
    // The position in m_timeWidgets picks the maximum here and the neighbour to carry into in
    // timeChanged(), so the list must run from hours tens to seconds units.
    for (int i = 0; i < m_timeWidgets.size(); ++i) {
        m_timeWidgets.at(i)->setMaxValue(maxima[i]);
        connect(m_timeWidgets.at(i), &NumberWidget::timeChanged, this, &Timer::timeChanged);
    }
    auto *sounds = new EmbeddedTimerSounds(this);
    // Kept beside m_sounds so that setSoundSink() can return to it when given null.
    m_embeddedSounds = sounds;
    m_sounds = sounds;
    setStepTicker(new SecondTicker(this));

    connect(m_ui->buttonSettings, &CustomWidget::clicked, this, &Timer::settingsClicked);
    connect(m_ui->buttonClose, &CustomWidget::clicked, this, &Timer::hideTimer);
    connect(m_ui->buttonCountDown, &CustomWidget::toggled, this, &Timer::countDirToggled);
    connect(m_ui->buttonCountUp, &CustomWidget::toggled, this, &Timer::countDirToggled);
    connect(m_ui->buttonStop, &CustomWidget::clicked, this, &Timer::stopClicked);
    connect(m_ui->buttonStart, &CustomWidget::clicked, this, &Timer::startClicked);

    connect(Settings::instance(), &Settings::scaleUpdateRequest, this, &Timer::updateScale);
    scaleWidgetTree(this, Settings::instance()->uiScale());
    setCloseOnCtrlW(true);
}

// Defined here because the unique_ptr needs the complete TimerForm, which the header only
// declares.
Timer::~Timer() = default;

// Swaps the ticker, even in the middle of a count. Null or the present ticker changes nothing.
void Timer::setStepTicker(SecondTicker *ticker)
{
    if (!ticker || ticker == m_stepTimer)
        return;
    const bool counting = m_running && !m_paused;
    // connectStep() works on m_stepTimer, so the old ticker has to be disconnected before the
    // pointer changes.
    if (counting)
        connectStep(false);
    if (m_stepTimer) {
        m_stepTimer->stop();
        // A ticker that has been given another parent since is stopped but not deleted.
        if (m_stepTimer->parent() == this)
            m_stepTimer->deleteLater();
    }
    m_stepTimer = ticker;
    ticker->setParent(this);
    if (counting) {
        connectStep(true);
        m_stepTimer->start();
    }
}

void Timer::setSoundSink(TimerSoundSink *sink)
{
    m_sounds = sink ? sink : m_embeddedSounds;
}

// Opens with a fresh state: not running, counting up, no target, arrows hidden. A position already
// taken is kept.
void Timer::showTimer()
{
    m_running = false;
    m_paused = true;
    if (m_settingsMode) {
        // Left without taking a target.
        m_settingsMode = false;
        m_ui->buttonSettings->setChecked(false);
        for (NumberWidget *widget : qAsConst(m_timeWidgets))
            widget->blockSignals(false);
        setTimeButtonsVisible(false);
    }
    m_countDown = false;
    m_ui->buttonCountDown->setChecked(true);
    m_ui->buttonCountUp->setChecked(false);
    m_target = -1;
    if (!m_placed)
        placeFirstTime();
    showWidget(false, true);
}

// Shown the first time, the timer stands in the lower right corner of the board that no bar
// covers: the window's top left corner holds the classic bar's File, Undo and Redo. Later it
// keeps the place it had.
void Timer::placeFirstTime()
{
    QWidget *parent = parentWidget();
    BoardController *board = BoardController::mainController();
    const QGraphicsView *view = board ? board->boardView() : nullptr;
    const QRectF free = board ? board->freeBoardRect() : QRectF();
    if (!parent || !view || free.isEmpty())
        return;
    // Set only once a board area was found, so a show without one tries again the next time.
    m_placed = true;
    const QRect area(parent->mapFromGlobal(view->mapToGlobal(free.topLeft().toPoint())),
                     free.size().toSize());
    // QRect's right() is left + width - 1, hence the + 1. With an area from 0 to 999, a width of
    // 400 and a margin of 10, x is 590. The qMax keeps the top left corner inside an area smaller
    // than the timer.
    const int margin = int(10 * Settings::instance()->uiScale());
    move(qMax(area.left(), area.right() + 1 - width() - margin),
         qMax(area.top(), area.bottom() + 1 - height() - margin));
}

void Timer::hideTimer()
{
    stopClicked();
    hideWidget();
}

void Timer::closeEvent(QCloseEvent *event)
{
    stopClicked();
    CustomWidget::closeEvent(event);
}

// Play while the arrows show takes the time set, as leaving the settings would, and starts.
void Timer::startClicked()
{
    // Must come before m_running is set, because settingsClicked() does nothing while the timer
    // runs.
    if (m_settingsMode)
        settingsClicked();
    m_running = true;
    // A paused timer still counts as running, so the direction stays locked until stop.
    // connectStep() chooses the slot from m_countDown and must disconnect the same one it
    // connected.
    countButtonEnabled(false);
    if (!m_paused) {
        // Pause: the display keeps the time.
        m_paused = true;
        setStartLook(false);
        connectStep(false);
        m_stepTimer->stop();
        return;
    }
    // Counting down needs a time above zero on the numerals; counting up needs a target. After a
    // pause m_current is read back from the numerals, which kept the time.
    bool nothingToCount = false;
    if (m_countDown) {
        m_current = getCurrentTime();
        nothingToCount = m_current == 0;
    } else if (m_target == -1) {
        nothingToCount = true;
    } else {
        m_current = getCurrentTime();
    }
    if (nothingToCount) {
        // Settings mode opens so that a time can be set.
        m_running = false;
        countButtonEnabled(true);
        settingsClicked();
        return;
    }
    m_paused = false;
    setStartLook(true);
    connectStep(true);
    m_stepTimer->start();
}

// Ends a count from the button, from hiding or closing, and from the steps themselves at the end.
// The target is dropped too, so counting up again needs a new one. Settings mode is not touched;
// showTimer() leaves it.
void Timer::stopClicked()
{
    connectStep(false);
    m_running = false;
    m_paused = true;
    m_current = 0;
    m_target = -1;
    setStartLook(false);
    m_stepTimer->stop();
    countButtonEnabled(true);
    resetUiTime();
}

void Timer::resetUiTime()
{
    for (NumberWidget *widget : qAsConst(m_timeWidgets))
        widget->setShownValue(0);
}

// Toggles settings mode; ignored while running or paused.
void Timer::settingsClicked()
{
    if (m_running)
        return;
    if (m_settingsMode) {
        m_settingsMode = false;
        if (!m_countDown) {
            // Read before the reset clears it: 00:01:30 becomes target 90 and the numerals return
            // to zero to count up. A time of zero means no target, held as -1. Counting down, the
            // time stays shown as the starting point.
            m_target = getCurrentTime();
            if (m_target > 0)
                resetUiTime();
            else
                m_target = -1;
        }
    } else {
        m_settingsMode = true;
    }
    m_ui->buttonSettings->setChecked(m_settingsMode);
    // Each numeral wraps on its own while the time is set.
    for (NumberWidget *widget : qAsConst(m_timeWidgets))
        widget->blockSignals(m_settingsMode);
    setTimeButtonsVisible(m_settingsMode);
}

void Timer::setTimeButtonsVisible(bool visible)
{
    for (NumberWidget *widget : qAsConst(m_timeWidgets)) {
        widget->upButton()->setVisible(visible);
        widget->downButton()->setVisible(visible);
    }
}

// Reads the label texts in pairs, so 01:30:05 gives 1 * 3600 + 30 * 60 + 5 = 5405 seconds.
int Timer::getCurrentTime()
{
    auto twoPlaces = [this](int tens) {
        return (m_timeWidgets.at(tens)->label()->text() + m_timeWidgets.at(tens + 1)->label()->text())
            .toInt();
    };
    return twoPlaces(0) * 3600 + twoPlaces(2) * 60 + twoPlaces(4);
}

// From 10 seconds the bell rings at 5, 4, 3, 2 and 1 and the alarm at 0. The sound comes before
// stopClicked(), which clears the values ringsNow() compares.
void Timer::stepDown()
{
    --m_current;
    if (m_current <= bellSeconds) {
        playSound();
        if (m_current == 0) {
            stopClicked();
            return;
        }
    }
    m_ui->secUnit->timeDown();
}

// With a target of 90 the bell rings from 85 to 89 and the alarm at 90, where the reset replaces
// the last step of the numerals.
void Timer::stepUp()
{
    ++m_current;
    if (m_target != -1 && m_target - m_current <= bellSeconds) {
        playSound();
        if (m_current == m_target) {
            stopClicked();
            return;
        }
    }
    m_ui->secUnit->timeUp();
}

void Timer::playSound()
{
    if (m_sounds)
        m_sounds->play(ringsNow() ? TimerSoundSink::Alarm : TimerSoundSink::Bell);
}

bool Timer::ringsNow() const
{
    return m_current == 0 || m_current == m_target;
}

// A numeral that wrapped carries into (or borrows from) the one before it.
void Timer::timeChanged()
{
    // The sender's place tells which numeral wrapped. Counting down from 00:01:00, the seconds
    // units go to 9 and borrow from the tens, which go to 5 and borrow from the minutes: 00:00:59.
    const int index = m_timeWidgets.indexOf(qobject_cast<NumberWidget *>(sender()));
    if (index < 0) {
        qDebug() << "Error: unable to find time widget.";
        return;
    }
    if (m_countDown) {
        if (index > 0)
            m_timeWidgets.at(index - 1)->timeDown();
    } else if (index > 0) {
        m_timeWidgets.at(index - 1)->timeUp();
    } else {
        // The hours tens went past 9.
        stopClicked();
    }
}

// Keeps exactly one direction button checked by setting the other to the opposite. Its signals are
// blocked meanwhile, or its own toggled would call back in here.
void Timer::countDirToggled(bool state)
{
    if (sender() == m_ui->buttonCountDown) {
        const bool blocked = m_ui->buttonCountUp->blockSignals(true);
        m_ui->buttonCountUp->setChecked(!state);
        m_ui->buttonCountUp->blockSignals(blocked);
    } else if (sender() == m_ui->buttonCountUp) {
        const bool blocked = m_ui->buttonCountDown->blockSignals(true);
        m_ui->buttonCountDown->setChecked(!state);
        m_ui->buttonCountDown->blockSignals(blocked);
    }
    if (m_ui->buttonCountDown->isChecked())
        m_countDown = false;
    if (m_ui->buttonCountUp->isChecked())
        m_countDown = true;
}

void Timer::countButtonEnabled(bool enabled)
{
    m_ui->buttonCountDown->setEnabled(enabled);
    m_ui->buttonCountUp->setEnabled(enabled);
}

void Timer::updateScale()
{
    Settings *settings = Settings::instance();
    const double s = settings->uiScale();
    // 400 wide, while the form's first size is 460.
    setFixedSize(int(400 * s), int(310 * s));
    // These sizes come from the scale itself, not from the present size, so repeated calls don't
    // add up rounding: at 1.5 a numeral is 75 by 202.
    m_ui->dots1->setFixedSize(int(15 * s), int(135 * s));
    m_ui->dots2->setFixedSize(int(15 * s), int(135 * s));
    for (NumberWidget *widget : qAsConst(m_timeWidgets))
        widget->setFixedSize(int(50 * s), int(135 * s));
    // The header and the button row are scaled already: a change from the settings applies the ratio.
    const double factor = sender() == settings ? settings->scaleRatio() : s;
    scaleWidgetTree(m_ui->header, factor);
    scaleWidgetTree(m_ui->widgetButtons, factor);
}

// Shows what the next press will do: the pause images while counting, the play images otherwise.
void Timer::setStartLook(bool counting)
{
    if (counting)
        m_ui->buttonStart->setBackgroundImagePaths(timerIconFolder + QStringLiteral("Pause.png"),
                                                   timerIconFolder + QStringLiteral("PauseActive.png"));
    else
        m_ui->buttonStart->setBackgroundImagePaths(timerIconFolder + QStringLiteral("Play.png"),
                                                   timerIconFolder + QStringLiteral("PlayActive.png"));
}

// The step of the present direction follows the ticker only while counting.
void Timer::connectStep(bool connect)
{
    if (!m_stepTimer)
        return;
    // The unique connection keeps a repeated start from stepping twice a tick. Disconnecting a
    // step that isn't connected does no harm.
    void (Timer::*step)() = m_countDown ? &Timer::stepDown : &Timer::stepUp;
    if (connect)
        QObject::connect(m_stepTimer, &SecondTicker::tick, this, step, Qt::UniqueConnection);
    else
        QObject::disconnect(m_stepTimer, &SecondTicker::tick, this, step);
}
