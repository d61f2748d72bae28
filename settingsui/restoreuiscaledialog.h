#pragma once

#include "widgets/customwidget.h"

class CustomProgressBar;
class QLabel;
class SecondTicker;

// Takes a new UI scale on trial: asks whether to keep it and counts down 15 seconds; refusing or
// letting the time run out puts the previous scale back, saves it and re-lays every window.
class RestoreUiScaleDialog : public CustomWidget
{
    Q_OBJECT

public:
    static constexpr int TrialSeconds = 15;

    explicit RestoreUiScaleDialog(QWidget *parent = nullptr);

    // The count-down's clock; the dialog takes it over (a test hands in one it drives).
    void setTicker(SecondTicker *ticker);
    SecondTicker *ticker() const { return m_ticker; }
    double previousScale() const { return m_previousScale; }
    double currentScale() const { return m_currentScale; }

signals:
    void changesAccepted();
    void changesRejected();

public slots:
    void showDialog(double previousScale, double currentScale);

private slots:
    void onVisibleChanged(bool visible);
    void onTimeOut();
    void applyChanged();
    void rejectChanges();

private:
    void restore();

    QLabel *m_question = nullptr;
    QLabel *m_before = nullptr;
    QLabel *m_timeLeft = nullptr;
    QLabel *m_after = nullptr;
    CustomProgressBar *m_progress = nullptr;
    CustomWidget *m_accept = nullptr;
    CustomWidget *m_cancel = nullptr;
    SecondTicker *m_ticker = nullptr;
    double m_currentScale = 1.0;
    double m_previousScale = 1.0;
};
