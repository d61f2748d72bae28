#pragma once

#include "widgets/customwidget.h"

#include <QTime>

#include <memory>

class CustomResizer;
struct TeachingClockForm;

// A floating window for learning to read the time: an analogue clock with hands to drag and a
// digital 12-hour clock kept showing the same time, steps of 5 minutes to 1 hour back and
// forward, an eye button per clock to hide it, and "What time is it?", which writes the time in
// English words and asks for them to be read aloud.
class TeachingClock : public CustomWidget
{
    Q_OBJECT
public:
    explicit TeachingClock(QWidget *parent = nullptr);
    ~TeachingClock() override;

    const TeachingClockForm *form() const { return m_ui.get(); }
    CustomWidget *analogEyeButton() const { return m_analogEyeButton; }
    CustomWidget *digitalEyeButton() const { return m_digitalEyeButton; }
    CustomResizer *resizer() const { return m_resizer; }

    // The English word of 0 to 29 (0 is "twelve", an hour on the dial); empty for other numbers.
    static QString numberToWords(int number);

signals:
    // The words to speak.
    void readAloundRequest(const QString &text);

protected:
    void resizeEvent(QResizeEvent *event) override;

private slots:
    void timeChangerDownClicked();
    void timeChangerUpClicked();
    void onDigitalTimeChanged();
    void onAnalogTimeChanged();
    void readTime();
    QString timeToText(const QTime &time);
    void toggleClockVisibility();

private:
    void setUpHeader();
    void setUpChangers();
    void setUpAnswer();
    CustomWidget *eyeButton();
    int stepOf(QObject *changer) const;
    void stepTime(int seconds);

    std::unique_ptr<TeachingClockForm> m_ui;
    CustomResizer *m_resizer = nullptr;
    CustomWidget *m_analogEyeButton = nullptr;
    CustomWidget *m_digitalEyeButton = nullptr;
};
