/*
 * Creates the window's widgets and arranges them in a single-column grid: header, clocks, time
 * changers and answer row, each followed by a stretching spacer. It sets only names, starting
 * sizes and layout; captions, pictures and connections are added by TeachingClock, which also
 * replaces most of the sizes whenever the window is resized.
 */
#include "tools/presentation/clocks/teachingclockform.h"

#include "tools/presentation/clocks/teachingclockanalog.h"
#include "tools/presentation/clocks/teachingclockdigital.h"
#include "tools/presentation/clocks/teachingclocktimechanger.h"
#include "widgets/customwidget.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>

namespace {

QSpacerItem *rowSpacer()
{
    // With the Expanding policy the height of 40 is only a hint. The spacers share out spare
    // height between the rows and can shrink below 40 when the window is low.
    return new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding);
}

TeachingClockTimeChanger *changer(QWidget *parent, const char *name)
{
    auto *widget = new TeachingClockTimeChanger(parent);
    widget->setObjectName(QLatin1String(name));
    // Without an initial fixed size the layout would use the widget's own size hint until the
    // first resize event.
    widget->setFixedSize(90, 50);
    return widget;
}

} // namespace

// Call it once, on a window that has no layout yet, since a widget takes only one. The widgets are
// created with the window or one of its children as parent, so Qt deletes them along with the
// window.
void TeachingClockForm::setupUi(CustomWidget *window)
{
    window->setObjectName(QStringLiteral("TeachingClock"));
    window->resize(500, 450);
    gridLayout = new QGridLayout(window);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setSpacing(0);
    gridLayout->setContentsMargins(0, 0, 0, 0);

    header = new CustomWidget(window);
    header->setObjectName(QStringLiteral("header"));
    // TeachingClock::resizeEvent does not scale the header, so it stays 50 high at any window
    // size, and the eye buttons are placed relative to that height.
    header->setFixedHeight(50);
    horizontalLayout = new QHBoxLayout(header);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(10);
    horizontalLayout->setContentsMargins(10, 0, 10, 0);
    // The stretching spacer comes first and pushes both buttons to the right end of the header.
    horizontalLayout->addItem(new QSpacerItem(227, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    buttonMove = new CustomWidget(header);
    buttonMove->setObjectName(QStringLiteral("buttonMove"));
    buttonMove->setFixedSize(40, 40);
    buttonClose = new CustomWidget(header);
    buttonClose->setObjectName(QStringLiteral("buttonClose"));
    buttonClose->setFixedSize(40, 40);
    horizontalLayout->addWidget(buttonMove);
    horizontalLayout->addWidget(buttonClose);
    gridLayout->addWidget(header, 0, 0);
    gridLayout->addItem(rowSpacer(), 1, 0);

    widgetClocks = new QWidget(window);
    widgetClocks->setObjectName(QStringLiteral("widgetClocks"));
    widgetClocks->setFocusPolicy(Qt::TabFocus);
    horizontalLayout_2 = new QHBoxLayout(widgetClocks);
    horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
    horizontalLayout_2->setContentsMargins(0, 0, 0, 0);
    analogClock = new TeachingClockAnalog(widgetClocks);
    analogClock->setObjectName(QStringLiteral("analogClock"));
    // A starting size only: at a width of 500 the resize rule makes the dial 255 square.
    analogClock->setFixedSize(225, 225);
    digitalClock = new TeachingClockDigital(widgetClocks);
    digitalClock->setObjectName(QStringLiteral("digitalClock"));
    digitalClock->setFixedSize(200, 120);
    horizontalLayout_2->addWidget(analogClock);
    horizontalLayout_2->addWidget(digitalClock);
    analogClock->raise();
    digitalClock->raise();
    gridLayout->addWidget(widgetClocks, 2, 0);
    gridLayout->addItem(rowSpacer(), 3, 0);

    // Created without a parent; addLayout below hands it over to the grid, which then owns it.
    horizontalLayout_3 = new QHBoxLayout();
    horizontalLayout_3->setObjectName(QStringLiteral("horizontalLayout_3"));
    horizontalLayout_3->setSpacing(4);
    changer5min = changer(window, "changer5min");
    changer10min = changer(window, "changer10min");
    changer15min = changer(window, "changer15min");
    changer30min = changer(window, "changer30min");
    changer1hour = changer(window, "changer1hour");
    // The order of this list is the order on screen, from the shortest step on the left to the
    // longest on the right.
    for (TeachingClockTimeChanger *widget :
         {changer5min, changer10min, changer15min, changer30min, changer1hour})
        horizontalLayout_3->addWidget(widget);
    gridLayout->addLayout(horizontalLayout_3, 4, 0);
    gridLayout->addItem(rowSpacer(), 5, 0);

    layoutDescr = new QHBoxLayout();
    layoutDescr->setObjectName(QStringLiteral("layoutDescr"));
    layoutDescr->setSpacing(7);
    int bottom = 0;
    // setContentsMargins sets all four sides at once, so the bottom margin is read first and
    // passed back unchanged.
    layoutDescr->getContentsMargins(nullptr, nullptr, nullptr, &bottom);
    layoutDescr->setContentsMargins(7, 0, 7, bottom);
    buttonCheck = new CustomWidget(window);
    buttonCheck->setObjectName(QStringLiteral("buttonCheck"));
    buttonCheck->setFixedSize(175, 40);
    timeLineEdit = new QLineEdit(window);
    timeLineEdit->setObjectName(QStringLiteral("timeLineEdit"));
    // With 275 the row adds up to 7 + 175 + 7 + 275 + 7 = 471. The resize rule reads the margins
    // and the spacing back from this layout and widens the field to fill the window, so changing
    // them here needs no change there.
    timeLineEdit->setFixedSize(275, 40);
    layoutDescr->addWidget(buttonCheck);
    layoutDescr->addWidget(timeLineEdit);
    gridLayout->addLayout(layoutDescr, 6, 0);
    gridLayout->addItem(rowSpacer(), 7, 0);
}
