/*
 * Builds the timer panel in three rows from top to bottom: a header with its buttons, the numerals
 * with two colons, and a bar with the direction, stop and start buttons. Small helpers make each
 * kind of control with its name, size and images, and setupUi() places them in layouts and keeps
 * the pointers. It only builds: Timer connects the signals and sets the scaled sizes afterwards,
 * so it must run first in the timer's constructor.
 */
#include "tools/presentation/timer/timerform.h"

#include "tools/presentation/timer/numberwidget.h"
#include "widgets/customwidget.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

const QString timerformIconFolder = QStringLiteral(":/icons/icons/SessionTools/PresentationTools/Timer/");

// The icon lies on a round button whose look comes from the theme object, unlike the control
// buttons, which are drawn by their images alone.
CustomWidget *headerButton(QWidget *parent, const char *name, const char *icon)
{
    auto *button = new CustomWidget(parent);
    button->setObjectName(QLatin1String(name));
    button->setFixedWidgetSize(40, 40);
    button->setIconPaths(timerformIconFolder + QLatin1String(icon));
    button->setThemeObject(QStringLiteral("DialogHeaderButton"));
    button->setCircleShape(true);
    return button;
}

// Takes a pair of images, the plain one first and the active one second; Timer::setStartLook()
// later swaps the pair of the start button in the same order.
CustomWidget *controlButton(QWidget *parent, const char *name, const char *normal, const char *checked)
{
    auto *button = new CustomWidget(parent);
    button->setObjectName(QLatin1String(name));
    button->setFixedWidgetSize(40, 40);
    button->setBackgroundImagePaths(timerformIconFolder + QLatin1String(normal),
                                    timerformIconFolder + QLatin1String(checked));
    return button;
}

// The size at scale 1, which Timer::updateScale() multiplies again; change both together.
NumberWidget *numeral(QWidget *parent, const char *name)
{
    auto *widget = new NumberWidget(parent);
    widget->setObjectName(QLatin1String(name));
    widget->setFixedSize(50, 135);
    return widget;
}

// As tall as a numeral so that the dots line up. It has no second image, as it is never made
// checkable here.
CustomWidget *colon(QWidget *parent, const char *name)
{
    auto *dots = new CustomWidget(parent);
    dots->setObjectName(QLatin1String(name));
    dots->setFixedSize(15, 135);
    dots->setBackgroundImagePaths(timerformIconFolder + QStringLiteral("Dots.png"), QString());
    return dots;
}

} // namespace

// Call it once per timer. The widgets become children of the panel, which deletes them; the struct
// holds plain pointers and frees nothing.
void TimerForm::setupUi(CustomWidget *timer)
{
    timer->setObjectName(QStringLiteral("Timer"));
    timer->resize(460, 310);
    timer->setThemeObject(QStringLiteral("Timer"));
    timer->setWindowTitle(QCoreApplication::translate("Timer", "Form"));

    // A layout constructed with a widget installs itself there, so no setLayout() call is needed.
    verticalLayout = new QVBoxLayout(timer);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(10);
    verticalLayout->setContentsMargins(0, 0, 0, 20);

    header = new CustomWidget(timer);
    header->setObjectName(QStringLiteral("header"));
    // Equal minimum and maximum heights fix the header at 50 while its width still follows the
    // panel.
    header->setMinimumSize(0, 50);
    header->setMaximumSize(QWIDGETSIZE_MAX, 50);
    header->setThemeObject(QStringLiteral("DialogHeader"));
    // Dragging the header is meant to move the whole timer, so the target is the panel and not the
    // header itself.
    header->setMoveTarget(true, timer);
    horizontalLayout = new QHBoxLayout(header);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(10);
    horizontalLayout->setContentsMargins(10, 0, 10, 0);
    // The expanding spacer takes the free width and pushes the three buttons to the right edge.
    // The layout owns it.
    horizontalLayout->addItem(new QSpacerItem(227, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    buttonMove = headerButton(header, "buttonMove", "Move.png");
    buttonMove->setMoveTarget(true, timer);
    buttonSettings = headerButton(header, "buttonSettings", "Settings.png");
    buttonClose = headerButton(header, "buttonClose", "Close.png");
    horizontalLayout->addWidget(buttonMove);
    horizontalLayout->addWidget(buttonSettings);
    horizontalLayout->addWidget(buttonClose);
    verticalLayout->addWidget(header);

    widgetTime = new QWidget(timer);
    widgetTime->setObjectName(QStringLiteral("widgetTime"));
    // Takes the height the other rows leave: 310 less 50 for the header, 55 for the buttons, two
    // gaps of 10 and the bottom margin of 20 is 165, enough for numerals of 135.
    widgetTime->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    horizontalLayout_4 = new QHBoxLayout(widgetTime);
    horizontalLayout_4->setObjectName(QStringLiteral("horizontalLayout_4"));
    hourTen = numeral(widgetTime, "hourTen");
    hourUnit = numeral(widgetTime, "hourUnit");
    dots1 = colon(widgetTime, "dots1");
    minTen = numeral(widgetTime, "minTen");
    minUnit = numeral(widgetTime, "minUnit");
    dots2 = colon(widgetTime, "dots2");
    secTen = numeral(widgetTime, "secTen");
    secUnit = numeral(widgetTime, "secUnit");
    // The order here is the order on screen, from left to right. The casts give the list one
    // element type, which the mixed pointers would not allow to be deduced.
    for (QWidget *part :
         {static_cast<QWidget *>(hourTen), static_cast<QWidget *>(hourUnit), static_cast<QWidget *>(dots1),
          static_cast<QWidget *>(minTen), static_cast<QWidget *>(minUnit), static_cast<QWidget *>(dots2),
          static_cast<QWidget *>(secTen), static_cast<QWidget *>(secUnit)})
        horizontalLayout_4->addWidget(part);
    verticalLayout->addWidget(widgetTime);

    // Made without a parent; addLayout() at the end hands it to the vertical layout.
    horizontalLayout_2 = new QHBoxLayout();
    horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
    widgetButtons = new CustomWidget(timer);
    widgetButtons->setObjectName(QStringLiteral("widgetButtons"));
    // Four buttons of 40, three gaps of 10 and side margins of 20 need 230, so 30 is left to
    // spread.
    widgetButtons->setFixedSize(260, 55);
    widgetButtons->setRoundedCorners(true, -1);
    widgetButtons->setBorder(true, Qt::white, 1);
    horizontalLayout_3 = new QHBoxLayout(widgetButtons);
    horizontalLayout_3->setObjectName(QStringLiteral("horizontalLayout_3"));
    horizontalLayout_3->setSpacing(10);
    horizontalLayout_3->setContentsMargins(20, 0, 20, 0);
    buttonCountDown =
        controlButton(widgetButtons, "buttonCountDown", "CountDown.png", "CountDown_Active.png");
    buttonCountDown->setCheckable(true);
    // Agrees with m_countDown starting as false. Timer connects toggled only after this, so its
    // slot does not run for it.
    buttonCountDown->setChecked(true);
    buttonStop = controlButton(widgetButtons, "buttonStop", "Stop.png", "StopActive.png");
    buttonStart = controlButton(widgetButtons, "buttonStart", "Play.png", "PlayActive.png");
    buttonCountUp = controlButton(widgetButtons, "buttonCountUp", "CountUp.png", "CountUp_Active.png");
    buttonCountUp->setCheckable(true);
    buttonCountUp->setChecked(false);
    horizontalLayout_3->addWidget(buttonCountDown);
    horizontalLayout_3->addWidget(buttonStop);
    horizontalLayout_3->addWidget(buttonStart);
    horizontalLayout_3->addWidget(buttonCountUp);
    horizontalLayout_2->addWidget(widgetButtons, 0, Qt::AlignHCenter);
    verticalLayout->addLayout(horizontalLayout_2);
}
