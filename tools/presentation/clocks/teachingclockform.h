/*
 * Holds plain pointers to one window's child widgets and layouts, so code can reach each of them
 * by name. It has no destructor: dropping the struct deletes none of the widgets.
 */
#pragma once

class CustomWidget;
class QGridLayout;
class QHBoxLayout;
class QLineEdit;
class QWidget;
class TeachingClockAnalog;
class TeachingClockDigital;
class TeachingClockTimeChanger;

// The teaching clock's children under their form names, at the designer's 500 x 450; the
// window's resize rule sizes them afterwards.
struct TeachingClockForm
{
    // Has to run before any pointer below is used, since each of them starts out null. The types
    // are only forward declared here, so code that calls into a child must include that child's
    // own header.
    void setupUi(CustomWidget *window);

    QGridLayout *gridLayout = nullptr;
    CustomWidget *header = nullptr;
    QHBoxLayout *horizontalLayout = nullptr;
    CustomWidget *buttonMove = nullptr;
    CustomWidget *buttonClose = nullptr;
    QWidget *widgetClocks = nullptr;
    QHBoxLayout *horizontalLayout_2 = nullptr;
    TeachingClockAnalog *analogClock = nullptr;
    TeachingClockDigital *digitalClock = nullptr;
    QHBoxLayout *horizontalLayout_3 = nullptr;
    TeachingClockTimeChanger *changer5min = nullptr;
    TeachingClockTimeChanger *changer10min = nullptr;
    TeachingClockTimeChanger *changer15min = nullptr;
    TeachingClockTimeChanger *changer30min = nullptr;
    TeachingClockTimeChanger *changer1hour = nullptr;
    QHBoxLayout *layoutDescr = nullptr;
    CustomWidget *buttonCheck = nullptr;
    QLineEdit *timeLineEdit = nullptr;
};
