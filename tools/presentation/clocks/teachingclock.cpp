/*
 * Joins an analogue and a digital clock into one window and keeps them on the same time. A change
 * made on either clock arrives as its timeChanged signal and is copied to the other, while the
 * step buttons compute a new time and set both. The check button turns the digital clock's time
 * into words, shows them and emits them. Sizes inside the window follow from its width in
 * resizeEvent, so the constructor only has to set the window's own size at the end.
 */
#include "tools/presentation/clocks/teachingclock.h"

#include "app/settings/settings.h"
#include "tools/presentation/clocks/teachingclockanalog.h"
#include "tools/presentation/clocks/teachingclockdigital.h"
#include "tools/presentation/clocks/teachingclockform.h"
#include "tools/presentation/clocks/teachingclocktimechanger.h"
#include "widgets/customresizer.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLineEdit>

namespace {

const QString folder = QStringLiteral(":/icons/icons/SessionTools/PresentationTools/TeachingClock/");
const QString timerFolder = QStringLiteral(":/icons/icons/SessionTools/PresentationTools/Timer/");
// The designer's width, the unit of the resize rule.
constexpr double formWidth = 500.0;

} // namespace

// The form comes first, because the set-up helpers and the connections use the widgets it creates.
// The eye buttons and the resizer are added afterwards, outside the form's layouts, and are
// therefore positioned by hand.
TeachingClock::TeachingClock(QWidget *parent) : CustomWidget(parent), m_ui(new TeachingClockForm)
{
    m_ui->setupUi(this);
    setUpHeader();
    setUpChangers();
    setUpAnswer();
    setThemeObject(QStringLiteral("TeachingClock"));

    m_analogEyeButton = eyeButton();
    m_analogEyeButton->setObjectName(QStringLiteral("analogEyeButton"));
    m_digitalEyeButton = eyeButton();
    m_digitalEyeButton->setObjectName(QStringLiteral("digitalEyeButton"));
    m_analogEyeButton->move(5, m_ui->header->height() + 5);
    // 35 is the button's 30 pixels and a gap of 5, the same gap as on the left. resizeEvent
    // repeats this placement for other widths.
    m_digitalEyeButton->move(width() - 35, m_ui->header->height() + 5);

    m_resizer = new CustomResizer(this);
    m_resizer->setObjectName(QStringLiteral("resizer"));
    m_resizer->setFixedSize(16, 16);
    // The smallest size keeps the proportion of the ratio below: 300 to 270 and 500 to 450 are
    // both 10 to 9. Change them together.
    m_resizer->setMinimumParentSize(QPoint(300, 270));
    m_resizer->setRatio(500, 450);

    connect(m_ui->buttonClose, &CustomWidget::clicked, this, &CustomWidget::hideWidget);
    connect(m_ui->digitalClock, &TeachingClockDigital::timeChanged, this,
            &TeachingClock::onDigitalTimeChanged);
    connect(m_ui->analogClock, &TeachingClockAnalog::timeChanged, this, &TeachingClock::onAnalogTimeChanged);
    connect(m_ui->buttonCheck, &CustomWidget::clicked, this, &TeachingClock::readTime);
    connect(m_analogEyeButton, &CustomWidget::clicked, this, &TeachingClock::toggleClockVisibility);
    connect(m_digitalEyeButton, &CustomWidget::clicked, this, &TeachingClock::toggleClockVisibility);

    setCloseOnCtrlW(true);
    // The resize rule sizes everything inside from the width.
    const double scale = Settings::instance()->uiScale();
    // At a scale of 1.5 this gives 750 by 675, and resizeEvent then gets 750 / 500 = 1.5 back as
    // its factor.
    resize(int(formWidth * scale), int(450 * scale));
}

// Defined here because unique_ptr needs the complete TeachingClockForm to delete it, and the
// header only declares that type.
TeachingClock::~TeachingClock() = default;

void TeachingClock::setUpHeader()
{
    m_ui->header->setThemeObject(QStringLiteral("DialogHeader"));
    m_ui->header->setMoveTarget(true, this);
    m_ui->buttonMove->setIconPaths(timerFolder + QStringLiteral("Move.png"));
    m_ui->buttonClose->setIconPaths(timerFolder + QStringLiteral("Close.png"));
    for (CustomWidget *button : {m_ui->buttonMove, m_ui->buttonClose}) {
        button->setCircleShape(true);
        button->setThemeObject(QStringLiteral("DialogHeaderButton"));
    }
    m_ui->buttonMove->setMoveTarget(true, this);
}

void TeachingClock::setUpChangers()
{
    m_ui->changer5min->setText(tr("5 Minutes"));
    m_ui->changer10min->setText(tr("10 Minutes"));
    m_ui->changer15min->setText(tr("15 Minutes"));
    m_ui->changer30min->setText(tr("30 Minutes"));
    m_ui->changer1hour->setText(tr("1 Hour"));
    // All five changers share two slots. The slots tell them apart through sender() and stepOf, so
    // a new changer needs an entry in stepOf as well as in this list.
    for (TeachingClockTimeChanger *changer : {m_ui->changer5min, m_ui->changer10min, m_ui->changer15min,
                                              m_ui->changer30min, m_ui->changer1hour}) {
        connect(changer, &TeachingClockTimeChanger::prevButtonClicked, this,
                &TeachingClock::timeChangerDownClicked);
        connect(changer, &TeachingClockTimeChanger::nextButtonClicked, this,
                &TeachingClock::timeChangerUpClicked);
    }
}

void TeachingClock::setUpAnswer()
{
    CustomWidget *check = m_ui->buttonCheck;
    check->setText(tr("What time is it?"), Qt::AlignCenter);
    check->setTextPixelSize(18);
    check->setTextMarginLeft(10);
    // Clear of the tick at the picture's right end.
    check->setTextMarginRight(45);
    check->setBackgroundImagePaths(folder + QStringLiteral("ButtonBg.png"), QString());
    check->setThemeObject(QStringLiteral("TeachingClockCheckButton"));

    QLineEdit *line = m_ui->timeLineEdit;
    line->setStyleSheet(QStringLiteral("border-radius: 10px;"));
    QFont font = line->font();
    font.setPixelSize(18);
    line->setFont(font);
    line->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The field only shows the answer that readTime writes; the user cannot type into it.
    line->setReadOnly(true);
    line->setClearButtonEnabled(false);
    line->clear();
}

CustomWidget *TeachingClock::eyeButton()
{
    auto *button = new CustomWidget(this);
    button->setFixedSize(30, 30);
    button->setCheckable(true);
    // Checked stands for a visible clock in toggleClockVisibility, so the button starts in the
    // state that matches the clocks, which are shown at first.
    button->setChecked(true);
    button->setIconPaths(folder + QStringLiteral("inisible.png"), folder + QStringLiteral("visible.png"));
    return button;
}

// Works from the width alone. At 750 wide the factor is 1.5: the dial becomes 382 square, the
// digital clock 300 by 180, each changer 135 by 75 and the check button 262 by 60, fractions
// dropped.
void TeachingClock::resizeEvent(QResizeEvent *event)
{
    CustomWidget::resizeEvent(event);
    const double s = width() / formWidth;
    // The minimum height keeps the row as tall as the dial even when an eye button has hidden a
    // clock, so the rows below do not move up.
    m_ui->widgetClocks->setMinimumHeight(int(255 * s));
    m_ui->analogClock->setFixedSize(int(255 * s), int(255 * s));
    m_ui->digitalClock->setFixedSize(int(200 * s), int(120 * s));
    for (TeachingClockTimeChanger *changer :
         {m_ui->changer5min, m_ui->changer10min, m_ui->changer15min, m_ui->changer30min, m_ui->changer1hour})
        changer->setFixedSize(int(90 * s), int(50 * s));

    const double b = 40 * s;
    CustomWidget *check = m_ui->buttonCheck;
    check->setTextElided(true);
    check->setFixedSize(int(4.375 * b), int(b));
    // 0.4 B, smaller only where the caption would not fit between the margins.
    QFont captionFont = check->textFont();
    // The search starts at 0.4 of the button's height, 16 pixels for a height of 40, and goes down
    // one pixel at a time in the loop header until the caption fits. It stops at 1 even if the
    // text is still too wide, and eliding covers that case.
    int captionSize = qMax(1, int(0.4 * b));
    const int room = check->width() - check->textMargins().left() - check->textMargins().right();
    for (captionFont.setPixelSize(captionSize);
         captionSize > 1 && QFontMetrics(captionFont).horizontalAdvance(check->text()) > room;
         captionFont.setPixelSize(--captionSize)) {
    }
    check->setTextPixelSize(captionSize);
    int left = 0, right = 0;
    m_ui->layoutDescr->getContentsMargins(&left, nullptr, &right, nullptr);
    QLineEdit *line = m_ui->timeLineEdit;
    // The field takes what the button, both margins and the spacing leave. With the form's values
    // at 500 wide that is 500 - 7 - 7 - 175 - 7 = 304. The lower bound of 0 keeps a very narrow
    // window from asking for a negative width.
    line->setFixedWidth(qMax(0, width() - left - right - check->width() - m_ui->layoutDescr->spacing()));
    line->setFixedHeight(int(b));
    QFont font = line->font();
    font.setPixelSize(qMax(1, int(0.4 * b)));
    line->setFont(font);

    // The form resizes the window before these buttons exist, so the pointer can still be null
    // here. One test serves both, as they are created one after the other.
    if (m_analogEyeButton) {
        const int side = int(30 * s);
        m_analogEyeButton->setFixedSize(side, side);
        m_digitalEyeButton->setFixedSize(side, side);
        m_analogEyeButton->move(5, m_ui->header->height() + 5);
        m_digitalEyeButton->move(width() - m_digitalEyeButton->width() - 5, m_ui->header->height() + 5);
        // The buttons lie over the clock area without a layout, so they are raised to stay above
        // their siblings and remain clickable.
        m_analogEyeButton->raise();
        m_digitalEyeButton->raise();
    }
    if (m_resizer)
        m_resizer->updateResizerPos();
}

// Seconds for one click of a changer. An unknown sender gives 0, which makes the step leave the
// time as it is.
int TeachingClock::stepOf(QObject *changer) const
{
    if (changer == m_ui->changer5min)
        return 300;
    if (changer == m_ui->changer10min)
        return 600;
    if (changer == m_ui->changer15min)
        return 900;
    if (changer == m_ui->changer30min)
        return 1800;
    if (changer == m_ui->changer1hour)
        return 3600;
    return 0;
}

void TeachingClock::stepTime(int seconds)
{
    // addSecs wraps at midnight: 23:55 and ten minutes give 00:05, and 00:00 less five minutes
    // gives 23:55. The analogue clock keeps the 24-hour value, while the digital clock reduces it
    // to 11:55 for display.
    const QTime time = m_ui->analogClock->getTime().addSecs(seconds);
    m_ui->analogClock->setTime(time);
    m_ui->digitalClock->setTime(time);
}

void TeachingClock::timeChangerDownClicked()
{
    stepTime(-stepOf(sender()));
}

void TeachingClock::timeChangerUpClicked()
{
    stepTime(stepOf(sender()));
}

// setTime emits nothing, so the two clocks never answer each other.
void TeachingClock::onDigitalTimeChanged()
{
    // The digital clock hands over hours from 1 to 12, so after a click on its arrows the analogue
    // clock holds a 12-hour value too. The dial looks the same either way.
    m_ui->analogClock->setTime(m_ui->digitalClock->getTime());
}

void TeachingClock::onAnalogTimeChanged()
{
    m_ui->digitalClock->setTime(m_ui->analogClock->getTime());
}

void TeachingClock::readTime()
{
    m_ui->timeLineEdit->setText(QStringLiteral("   ") + timeToText(m_ui->digitalClock->getTime()));
    // The text is read back from the field, so the three leading spaces that indent it are part of
    // what is emitted.
    emit readAloundRequest(m_ui->timeLineEdit->text());
}

QString TeachingClock::numberToWords(int number)
{
    static const char *const words[] = {"twelve",   "one",      "two",      "three",   "four",    "five",
                                        "six",      "seven",    "eight",    "nine",    "ten",     "eleven",
                                        "twelve",   "thirteen", "fourteen", "fifteen", "sixteen", "seventeen",
                                        "eighteen", "nineteen", "twenty"};
    if (number >= 0 && number <= 20)
        return QLatin1String(words[number]);
    // Only 21 to 29 get here, so the last digit is 1 to 9 and never picks the "twelve" at index 0.
    // For 27 it picks "seven", giving "twenty-seven".
    if (number > 20 && number < 30)
        return QStringLiteral("twenty-") + QLatin1String(words[number % 10]);
    return QString();
}

// English as a teacher says it; the words are not translated.
QString TeachingClock::timeToText(const QTime &time)
{
    const int minute = time.minute();
    const QString hour = numberToWords(time.hour() % 12);
    // Past the half hour the time is told towards the next hour. The remainder wraps it: 11:45
    // gives index 0 and "A quarter to twelve", 12:45 gives index 1 and "A quarter to one".
    const QString nextHour = numberToWords((time.hour() + 1) % 12);
    if (minute == 0)
        return hour + QStringLiteral(" o'clock");
    if (minute == 15)
        return QStringLiteral("A quarter past ") + hour;
    if (minute == 30)
        return QStringLiteral("Half past ") + hour;
    if (minute == 45)
        return QStringLiteral("A quarter to ") + nextHour;
    // Minute 30 has returned above, so this yields 1 to 29, within the range of numberToWords. For
    // 3:40 it is 60 - 40 = 20, which reads "twenty minutes to four"; 3:01 reads "one minute past
    // three".
    const int counted = minute < 30 ? minute : 60 - minute;
    const QString unit = counted == 1 ? QStringLiteral("minute") : QStringLiteral("minutes");
    return numberToWords(counted) + QLatin1Char(' ') + unit +
           (minute < 30 ? QStringLiteral(" past ") : QStringLiteral(" to ")) +
           (minute < 30 ? hour : nextHour);
}

// The kit flipped the sender's checked state before this runs.
void TeachingClock::toggleClockVisibility()
{
    // A hidden clock still receives setTime from the other clock and the changers, so it shows the
    // right time when it comes back.
    if (sender() == m_analogEyeButton)
        m_ui->analogClock->setVisible(m_analogEyeButton->isChecked());
    else
        m_ui->digitalClock->setVisible(m_digitalEyeButton->isChecked());
}
