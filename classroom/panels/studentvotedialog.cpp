/*
 * Runs one vote at a time on the student's screen: it shows the questions, counts down to a
 * deadline and reports the end once. setVote starts a vote and builds its rows, showWidget and
 * startCountdown follow, and both do nothing if the vote has already ended. OK, a confirmed close
 * and the time limit all lead to finish(), which collects the answers before it emits finished.
 * The m_ended flag ties this together: it is true until the first setVote, and each new vote
 * clears it. The same dialog can therefore serve several votes in a row.
 */
#include "classroom/panels/studentvotedialog.h"

#include "app/services/processhelpers.h"
#include "app/services/usermessage.h"
#include "app/settings/settings.h"
#include "classroom/panels/resizewidget.h"
#include "classroom/panels/studentvoteanswer.h"
#include "widgets/widgetscaling.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScroller>
#include <QVBoxLayout>

namespace {
const QString DarkLabelStyle = QStringLiteral("background-color: rgb(71,75,85);\ncolor: rgb(250, 250, 250);");

// The floor of 1 keeps a very small scale from asking for zero pixels, which Qt refuses.
void setVotePixelSize(QWidget *widget, int pixels)
{
    QFont font = widget->font();
    font.setPixelSize(qMax(1, pixels));
    widget->setFont(font);
}
} // namespace

StudentVoteDialog::StudentVoteDialog(QWidget *parent) : CustomWidget(parent)
{
    buildForm();
    setWindowTitle(tr("Cast your vote"));
    setBackgroundColor(QColor(240, 240, 240));
    // The dialog flag turns this child widget into a window of its own that still belongs to its
    // parent's window.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setMovable(true, true, true, false);
    m_buttonResize->setTarget(this, Settings::instance()->voteDialogSizeRecord());
    // The tick only refreshes the display and checks the deadline. The time left is worked out
    // from the clock, so a late tick does not lengthen the vote.
    m_countdown.setInterval(1000);
    m_countdown.setSingleShot(false);
    connect(&m_countdown, &QTimer::timeout, this, &StudentVoteDialog::onTimerPing);
    m_buttonCancel->hide();
    connect(m_buttonClose, &CustomWidget::clicked, this, &StudentVoteDialog::hideVoteWidget);
    connect(m_buttonOk, &CustomWidget::clicked, this, &StudentVoteDialog::buttonOkClicked);
    connect(m_buttonCancel, &CustomWidget::clicked, this, &StudentVoteDialog::buttonCancelClicked);
    // Needs every widget of the form, and replaces the unscaled sizes that buildForm has set.
    updateScale();
    connect(Settings::instance(), &Settings::scaleUpdateRequest, this, &StudentVoteDialog::updateScale);
}

void StudentVoteDialog::buildForm()
{
    setObjectName(QStringLiteral("StudentVoteDialog"));
    resize(580, 510);
    auto *main = new QVBoxLayout(this);
    main->setSpacing(0);
    main->setContentsMargins(0, 0, 0, 0);

    m_header = new CustomWidget(this);
    m_header->setObjectName(QStringLiteral("header"));
    m_header->setMinMaxHeight(45);
    m_header->setBackgroundColor(QColor(5, 222, 154));
    m_header->setMoveTarget(true, this);
    auto *headerRow = new QHBoxLayout(m_header);
    headerRow->setContentsMargins(20, 0, 10, 0);
    m_labelHeader = new QLabel(tr("Cast your vote"), m_header);
    m_labelHeader->setObjectName(QStringLiteral("labelHeader"));
    m_labelHeader->setFont(QFont(QStringLiteral("Source Sans Pro"), 14));
    headerRow->addWidget(m_labelHeader, 1);
    m_buttonClose = new CustomWidget(m_header);
    m_buttonClose->setObjectName(QStringLiteral("buttonClose"));
    m_buttonClose->setFixedWidgetSize(35, 35);
    m_buttonClose->setIconPaths(QStringLiteral(":/icons/icons/Lumora/Student/Cancel.png"));
    m_buttonClose->setToolTip(tr("Close"));
    headerRow->addWidget(m_buttonClose);
    main->addWidget(m_header);

    auto *grid = new QGridLayout;
    grid->setSpacing(10);
    grid->setContentsMargins(10, 10, 10, 10);
    m_descriptionLabel = new QLabel(QStringLiteral("Placeholder text"), this);
    m_descriptionLabel->setObjectName(QStringLiteral("descriptionLabel"));
    // It names the teacher, a text from another computer: never read as markup.
    m_descriptionLabel->setTextFormat(Qt::PlainText);
    m_descriptionLabel->setFont(QFont(QStringLiteral("Source Sans Pro"), 13));
    m_descriptionLabel->setWordWrap(true);
    m_descriptionLabel->setMinimumHeight(30);
    m_descriptionLabel->setStyleSheet(DarkLabelStyle);
    grid->addWidget(m_descriptionLabel, 0, 0, 1, 3);
    auto *timeRow = new QHBoxLayout;
    m_timeLeftDescriptionLabel = new QLabel(tr("Time left"), this);
    m_timeLeftDescriptionLabel->setObjectName(QStringLiteral("timeLeftDescriptionLabel"));
    m_timeLeftDescriptionLabel->setMinimumSize(100, 30);
    m_timeLeftDescriptionLabel->setStyleSheet(DarkLabelStyle);
    timeRow->addWidget(m_timeLeftDescriptionLabel);
    m_timeLeftLabel = new QLabel(QStringLiteral("placeholder"), this);
    m_timeLeftLabel->setObjectName(QStringLiteral("timeLeftLabel"));
    m_timeLeftLabel->setMinimumHeight(30);
    m_timeLeftLabel->setStyleSheet(QStringLiteral("background-color: rgb(250, 250, 250);"));
    timeRow->addWidget(m_timeLeftLabel);
    grid->addLayout(timeRow, 2, 0);
    m_labelSec = new QLabel(tr("Seconds"), this);
    m_labelSec->setObjectName(QStringLiteral("labelSec"));
    grid->addWidget(m_labelSec, 2, 1, 1, 2);
    m_answersScrollArea = new QScrollArea(this);
    m_answersScrollArea->setObjectName(QStringLiteral("answersScrollArea"));
    m_answersScrollArea->setMinimumSize(270, 150);
    m_answersScrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The rows follow the width of the scroll area. This matters because the horizontal scroll bar
    // is switched off, so a wider content could not be reached with it.
    m_answersScrollArea->setWidgetResizable(true);
    grid->addWidget(m_answersScrollArea, 4, 0, 1, 3);
    main->addLayout(grid, 1);

    auto *bottom = new QHBoxLayout;
    // The left margin of 40 balances the resize corner, 40 wide, on the right, so the stretches
    // keep the OK button in the middle.
    bottom->setContentsMargins(40, 0, 0, 0);
    bottom->addStretch();
    m_buttonOk = new CustomWidget(this);
    m_buttonOk->setObjectName(QStringLiteral("buttonOk"));
    m_buttonOk->setFixedWidgetSize(40, 40);
    m_buttonOk->setIconPaths(QStringLiteral(":/icons/icons/Lumora/Student/Join.png"));
    m_buttonOk->setToolTip(tr("OK"));
    bottom->addWidget(m_buttonOk);
    m_buttonCancel = new CustomWidget(this);
    m_buttonCancel->setObjectName(QStringLiteral("buttonCancel"));
    m_buttonCancel->setFixedWidgetSize(40, 40);
    m_buttonCancel->setIconPaths(QStringLiteral(":/icons/icons/Lumora/Student/Cancel.png"));
    bottom->addWidget(m_buttonCancel);
    bottom->addStretch();
    m_resizeCorner = new QWidget(this);
    m_resizeCorner->setObjectName(QStringLiteral("resizeCorner"));
    m_resizeCorner->setFixedSize(40, 40);
    auto *corner = new QGridLayout(m_resizeCorner);
    corner->setContentsMargins(0, 0, 0, 0);
    corner->setSpacing(0);
    m_buttonResize = new ResizeWidget(m_resizeCorner);
    m_buttonResize->setObjectName(QStringLiteral("buttonResize"));
    m_buttonResize->setFixedWidgetSize(30, 30);
    corner->addWidget(m_buttonResize, 1, 1);
    // The empty first row and column take all spare room and push the grip into the bottom right
    // corner.
    corner->setRowStretch(0, 1);
    corner->setColumnStretch(0, 1);
    bottom->addWidget(m_resizeCorner, 0, Qt::AlignBottom);
    main->addLayout(bottom);
}

void StudentVoteDialog::setTeacherName(const QString &name)
{
    m_descriptionLabel->setText(tr("%1 has started a vote").arg(name));
}

QString StudentVoteDialog::description() const
{
    return m_descriptionLabel->text();
}

QString StudentVoteDialog::timeLeftText() const
{
    return m_timeLeftLabel->text();
}

void StudentVoteDialog::setVote(const Vote &vote)
{
    m_vote = vote;
    // Has to be cleared before onTimerPing below, or finish() would take a vote with too short a
    // limit for one already reported.
    m_ended = false;
    // The timeout is in milliseconds, and the time starts to run here, not when the window
    // appears.
    m_deadline = QDateTime::currentDateTime().addMSecs(vote.timeout());
    // Called by hand so that the seconds are right before the first tick. It may end the vote at
    // once; the rows are still built afterwards, which does no harm because a time-out reads no
    // rows.
    onTimerPing();
    buildAnswerRows();
}

void StudentVoteDialog::buildAnswerRows()
{
    // The holder has no parent yet: setWidget below takes ownership and deletes the previous
    // holder, and the rows of the last vote go with it.
    auto *holder = new QWidget;
    holder->setObjectName(QStringLiteral("holder"));
    auto *layout = new QVBoxLayout(holder);
    const QStringList questions = m_vote.questions();
    for (int i = 0; i < questions.size(); ++i) {
        auto *row = new StudentVoteAnswer(holder);
        row->setLastItem(i == questions.size() - 1);
        row->setQuestion(questions.at(i));
        // Possible answers are looked up by the question's text, not by its position. An empty
        // list makes the row an open question.
        row->setAnswers(m_vote.possibleAnswers(questions.at(i)));
        layout->addWidget(row);
    }
    m_answersScrollArea->setWidget(holder);
    const double scale = Settings::instance()->uiScale();
    // A request only: the layout's minimum size can keep the window larger, which is what
    // showWidget checks on the first show.
    resize(int(290 * scale), int(315 * scale));
    QScroller::grabGesture(m_answersScrollArea->viewport(), QScroller::LeftMouseButtonGesture);
}

QList<StudentVoteAnswer *> StudentVoteDialog::answerRows() const
{
    // Before the first vote there is no holder and the list is empty. After that the rows come in
    // the order of their creation, the order of the questions, and finish() depends on it.
    QWidget *holder = m_answersScrollArea->widget();
    return holder ? holder->findChildren<StudentVoteAnswer *>() : QList<StudentVoteAnswer *>();
}

void StudentVoteDialog::startCountdown()
{
    // Stopping first gives the first tick a full second, even when a countdown was still running.
    m_countdown.stop();
    if (!m_ended)
        m_countdown.start();
}

void StudentVoteDialog::onTimerPing()
{
    // Whole seconds, rounded down: 5900 ms left shows 5, and 999 ms left shows 0 and ends the
    // vote. A deadline already past gives a negative number, shown as 0.
    const qint64 left = QDateTime::currentDateTime().msecsTo(m_deadline) / 1000;
    m_timeLeftLabel->setText(QString::number(qMax<qint64>(left, 0)));
    if (left > 0)
        return;
    finish(false, true);
}

void StudentVoteDialog::finish(bool accepted, bool hide)
{
    m_countdown.stop();
    if (m_ended)
        return;
    // Set before the signal goes out, so a slot that leads back here finds the vote over and
    // cannot report it twice.
    m_ended = true;
    m_answers.clear();
    if (accepted) {
        for (const StudentVoteAnswer *row : answerRows())
            m_answers.append(row->answer());
    }
    // The answers must be complete by now, since the receiver reads them through answers(). The
    // dialog is used again after the signal, so a slot may schedule its deletion but must not
    // delete it directly.
    emit finished(accepted);
    if (hide)
        hideWidget();
}

void StudentVoteDialog::buttonOkClicked()
{
    finish(true, true);
}

void StudentVoteDialog::buttonCancelClicked()
{
    finish(false, false);
}

void StudentVoteDialog::hideVoteWidget()
{
    // The reply comes back through a slot found by its name at run time, so continueCloseEvent
    // must keep its name and its bool argument. The countdown goes on meanwhile; if time runs out
    // first, a later yes finds the vote ended and changes nothing.
    UserMessage::ask(
        tr("If you close this window, you will not be able to complete your vote.\nDo you want to quit?"),
        this, SLOT(continueCloseEvent(bool)), true);
}

void StudentVoteDialog::continueCloseEvent(bool result)
{
    if (result)
        finish(false, true);
}

void StudentVoteDialog::closeEvent(QCloseEvent *event)
{
    event->ignore();
}

void StudentVoteDialog::showWidget(bool showLower)
{
    // A vote over before it was shown (a time limit under a second) stays hidden.
    if (m_ended)
        return;
    CustomWidget::showWidget(showLower, true);
    if (!m_firstShow)
        return;
    m_firstShow = false;
    bool changed = false;
    // The size is corrected only on the first show, when the layout may have forced more than the
    // preferred size. At scale 1 that is 580 by 510: a height of 600 makes it 580 by 610, while a
    // window of 290 by 315 stays as it is.
    if (width() > m_preferredSize.width()) {
        m_preferredSize.setWidth(width() + 10);
        changed = true;
    }
    if (height() > m_preferredSize.height()) {
        m_preferredSize.setHeight(height() + 10);
        changed = true;
    }
    if (changed)
        resize(m_preferredSize);
}

void StudentVoteDialog::updateScale()
{
    Settings *settings = Settings::instance();
    const double scale = settings->uiScale();
    m_preferredSize = QSize(int(580 * scale), int(510 * scale));
    // A change of scale sets the size anew, so a size the student dragged the window to is not
    // kept.
    resize(m_preferredSize);
    m_header->setMinMaxHeight(int(45 * scale));
    setVotePixelSize(m_labelHeader, int(24 * scale));
    for (QWidget *label : {m_descriptionLabel, m_timeLeftDescriptionLabel, m_timeLeftLabel, m_labelSec})
        setVotePixelSize(label, int(21 * scale));
    for (QWidget *widget : {static_cast<QWidget *>(m_buttonClose), static_cast<QWidget *>(m_buttonOk),
                            static_cast<QWidget *>(m_buttonCancel), m_resizeCorner})
        scaleWidgetTree(widget, settings->scaleRatio());
}
