#pragma once

#include "widgets/customwidget.h"

#include <QList>

#include <memory>

class NumberWidget;
class SecondTicker;
class TimerSoundSink;
struct TimerForm;

// The timer over the board: hours, minutes and seconds, counting down from a set time to zero or
// up from zero to a set target, one step a second. The last five seconds ring the bell, the end
// rings the alarm and resets the timer. The time is set numeral by numeral in settings mode.
class Timer : public CustomWidget
{
    Q_OBJECT
public:
    explicit Timer(QWidget *parent = nullptr);
    ~Timer() override;

    const TimerForm *form() const { return m_ui.get(); }
    QList<NumberWidget *> timeWidgets() const { return m_timeWidgets; }
    // The one-second steps; the timer owns a ticker given to it. Tests drive one of their own.
    void setStepTicker(SecondTicker *ticker);
    SecondTicker *stepTicker() const { return m_stepTimer; }
    // Where the bell and the alarm go; not owned (the embedded sounds when none is given).
    void setSoundSink(TimerSoundSink *sink);

    int current() const { return m_current; }
    int target() const { return m_target; }
    bool isRunning() const { return m_running; }
    bool isPaused() const { return m_paused; }
    bool isSettingsMode() const { return m_settingsMode; }
    bool isCountingDown() const { return m_countDown; }

public slots:
    void showTimer();
    void hideTimer();
    void startClicked();
    void stopClicked();
    void resetUiTime();
    void settingsClicked();
    void setTimeButtonsVisible(bool visible);
    int getCurrentTime();
    void stepDown();
    void stepUp();
    void playSound();
    void timeChanged();

protected:
    // Ctrl+W stops the count as the close button does.
    void closeEvent(QCloseEvent *event) override;

private slots:
    void updateScale();
    void countDirToggled(bool state);
    void countButtonEnabled(bool enabled);

private:
    void setStartLook(bool counting);
    void connectStep(bool connect);
    bool ringsNow() const;
    void placeFirstTime();

    std::unique_ptr<TimerForm> m_ui;
    QList<NumberWidget *> m_timeWidgets;
    SecondTicker *m_stepTimer = nullptr;
    int m_current = 0;
    int m_target = -1;
    TimerSoundSink *m_sounds = nullptr;
    TimerSoundSink *m_embeddedSounds = nullptr;
    bool m_running = false;
    bool m_paused = true;
    bool m_settingsMode = false;
    bool m_countDown = false;
    bool m_placed = false;
};
