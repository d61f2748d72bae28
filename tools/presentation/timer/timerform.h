#pragma once

class CustomWidget;
class NumberWidget;
class QHBoxLayout;
class QVBoxLayout;
class QWidget;

// The timer's controls under their form names, built onto the timer panel. Sizes are those of
// scale 1; the timer rescales the tree afterwards.
struct TimerForm
{
    void setupUi(CustomWidget *timer);

    QVBoxLayout *verticalLayout = nullptr;
    CustomWidget *header = nullptr;
    QHBoxLayout *horizontalLayout = nullptr;
    CustomWidget *buttonMove = nullptr;
    CustomWidget *buttonSettings = nullptr;
    CustomWidget *buttonClose = nullptr;
    QWidget *widgetTime = nullptr;
    QHBoxLayout *horizontalLayout_4 = nullptr;
    NumberWidget *hourTen = nullptr;
    NumberWidget *hourUnit = nullptr;
    CustomWidget *dots1 = nullptr;
    NumberWidget *minTen = nullptr;
    NumberWidget *minUnit = nullptr;
    CustomWidget *dots2 = nullptr;
    NumberWidget *secTen = nullptr;
    NumberWidget *secUnit = nullptr;
    QHBoxLayout *horizontalLayout_2 = nullptr;
    CustomWidget *widgetButtons = nullptr;
    QHBoxLayout *horizontalLayout_3 = nullptr;
    // Named after the opposite of what they select: the "count down" stopwatch starts a count up.
    CustomWidget *buttonCountDown = nullptr;
    CustomWidget *buttonStop = nullptr;
    CustomWidget *buttonStart = nullptr;
    CustomWidget *buttonCountUp = nullptr;
};
