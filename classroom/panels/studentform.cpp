/*
 * Builds the student panel, wires it to the student peer and keeps its sizes in step with the
 * interface scale. The constructor creates the widgets first, because the theme, the button states
 * and the scaling that follow all work on them. setStudent then connects panel and peer in both
 * directions, almost entirely through queued connections, so a slot runs in a later pass of the
 * event loop and not inside the emitting call. The list's minimum width depends on fonts and on
 * the send-file column, so it is worked out again whenever the scale or that column's visibility
 * changes.
 */
#include "classroom/panels/studentform.h"

#include "app/settings/settings.h"
#include "classroom/panels/newclassdialog.h"
#include "classroom/panels/studentvotedialog.h"
#include "classroom/student.h"
#include "widgets/customlineedit.h"
#include "widgets/keyboard/keyboard.h"
#include "widgets/widgetscaling.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QScroller>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
const QString IconFolder = QStringLiteral(":/icons/icons/Lumora/Student/");
const QString GreyText = QStringLiteral("color: rgb(198,198,198);");

// Clamped to one pixel because QFont does not accept a pixel size of zero or less, and truncation
// can produce zero: int(19 * 0.05) is 0.
void setStudentPixelSize(QWidget *widget, int pixels)
{
    QFont font = widget->font();
    font.setPixelSize(qMax(1, pixels));
    widget->setFont(font);
}
} // namespace

StudentForm::StudentForm(QWidget *parent) : CustomWidget(parent)
{
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    buildForm();
    // The theme's text colours reach the labels only once they are there: the title in the
    // header's colour, the field names in the panel's, light on its dark background.
    m_header->updateTheme();
    updateTheme();
    // No class is joined yet, so leaving and asking for help start disabled; setClassJoined
    // enables both.
    m_leaveClassPushButton->setEnabled(false);
    m_needHelpPushButton->setEnabled(false);
    m_readyToPresentPushButton->setEnabled(false);
    // Whoever gives the panel the focus gives it to the password: type it and press Enter to join.
    setFocusProxy(m_classPassworLineEdit);
    setFileExchangeAvailable(false);
    // Called directly for the first sizing, since the connection to scaleUpdateRequest below is
    // only made afterwards.
    updateScale();
    Keyboard::instance()->addToMonitor(this, true);
    connect(Settings::instance(), &Settings::scaleUpdateRequest, this, &StudentForm::updateScale);
}

// Button and column switch together. The header is fitted again because the list's minimum width
// counts the send-file column only while it is shown.
void StudentForm::setFileExchangeAvailable(bool available)
{
    m_sendFileButton->setVisible(available);
    m_classTree->setColumnHidden(SendFileColumn, !available);
    fitListHeader();
}

// Creates the widgets from top to bottom: header, name and password grid, status labels, list and
// button row. The list and the buttons have to exist before their layouts take them, so buildList
// and buildButtons run in the middle of this method.
void StudentForm::buildForm()
{
    setObjectName(QStringLiteral("StudentForm"));
    setWindowTitle(tr("Student panel"));
    setThemeObject(QStringLiteral("StudentPanel"));
    setMovable(true);
    resize(500, 400);
    auto *top = new QVBoxLayout(this);
    top->setContentsMargins(0, 0, 0, 0);

    m_header = new CustomWidget(this);
    m_header->setObjectName(QStringLiteral("header"));
    m_header->setMinMaxHeight(50);
    m_header->setThemeObject(QStringLiteral("StudentPanelHeader"));
    m_header->setMoveTarget(true, this);
    auto *headerRow = new QHBoxLayout(m_header);
    headerRow->setSpacing(0);
    // The left margin balances the right side: 35 for the close button plus a margin of 10 makes
    // 45, which puts the centred title in the middle of the header at the unscaled size.
    headerRow->setContentsMargins(45, 0, 10, 0);
    m_titleLabel = new QLabel(tr("Student Panel"), m_header);
    m_titleLabel->setObjectName(QStringLiteral("label"));
    m_titleLabel->setFont(QFont(QStringLiteral("Source Sans Pro"), 20));
    m_titleLabel->setAlignment(Qt::AlignCenter);
    headerRow->addWidget(m_titleLabel, 1);
    m_buttonClose = new CustomWidget(m_header);
    m_buttonClose->setObjectName(QStringLiteral("buttonClose"));
    m_buttonClose->setFixedWidgetSize(35, 35);
    m_buttonClose->setIconPaths(IconFolder + QStringLiteral("Close.png"));
    m_buttonClose->setToolTip(tr("Close"));
    headerRow->addWidget(m_buttonClose);
    connect(m_buttonClose, &CustomWidget::clicked, this, &CustomWidget::hideWidget);
    top->addWidget(m_header);

    auto *body = new QWidget(this);
    body->setObjectName(QStringLiteral("widget"));
    auto *bodyLayout = new QVBoxLayout(body);
    auto *grid = new QGridLayout;
    grid->setObjectName(QStringLiteral("layoutStudentData"));
    m_studentNameLabel = new QLabel(tr("Student name"), body);
    m_studentNameLabel->setObjectName(QStringLiteral("studentNameLabel"));
    grid->addWidget(m_studentNameLabel, 0, 0);
    m_studentNameLineEdit = new CustomLineEdit(body);
    m_studentNameLineEdit->setObjectName(QStringLiteral("studentNameLineEdit"));
    m_studentNameLineEdit->setMinimumHeight(30);
    grid->addWidget(m_studentNameLineEdit, 0, 1);
    m_classPasswordLabel = new QLabel(tr("Class password"), body);
    m_classPasswordLabel->setObjectName(QStringLiteral("classPasswordLabel"));
    grid->addWidget(m_classPasswordLabel, 1, 0);
    m_classPassworLineEdit = new CustomLineEdit(body);
    m_classPassworLineEdit->setObjectName(QStringLiteral("classPassworLineEdit"));
    m_classPassworLineEdit->setMinimumHeight(30);
    // The edit cuts longer input, typed or pasted, to 4 characters.
    m_classPassworLineEdit->setMaxLength(PasswordLength);
    grid->addWidget(m_classPassworLineEdit, 1, 1);
    bodyLayout->addLayout(grid);
    m_availableClassesLabel = new QLabel(tr("Available Sessions:"), body);
    m_availableClassesLabel->setObjectName(QStringLiteral("availableClassesLabel"));
    m_availableClassesLabel->setStyleSheet(GreyText);
    bodyLayout->addWidget(m_availableClassesLabel);
    m_classStatusLabel = new QLabel(tr("Not in any session"), body);
    m_classStatusLabel->setObjectName(QStringLiteral("classStatusLabel"));
    // The status names a class from another computer: text, never markup.
    m_classStatusLabel->setTextFormat(Qt::PlainText);
    m_classStatusLabel->setWordWrap(true);
    m_classStatusLabel->setStyleSheet(GreyText);
    bodyLayout->addWidget(m_classStatusLabel);
    m_classTree = new QTreeWidget(body);
    buildList();
    bodyLayout->addWidget(m_classTree, 1);
    buildButtons();
    // addButton makes the buttons children of the form; adding this row to the body's layout moves
    // them under the body widget.
    auto *row = new QHBoxLayout;
    row->addWidget(m_joinClassPushButton);
    row->addWidget(m_leaveClassPushButton);
    row->addStretch();
    row->addWidget(m_needHelpPushButton);
    row->addWidget(m_sendFileButton);
    row->addWidget(m_readyToPresentPushButton);
    row->addStretch();
    row->addWidget(m_notes);
    row->addWidget(m_connectByIp);
    bodyLayout->addLayout(row);
    top->addWidget(body, 1);

    // Typing the password and pressing Enter joins the selected class, as the join button does.
    connect(m_classPassworLineEdit, &QLineEdit::returnPressed, this,
            &StudentForm::on_joinClassPushButton_clicked);
    connect(m_studentNameLineEdit, &QLineEdit::textChanged, this,
            &StudentForm::on_studentNameLineEdit_textChanged);
}

void StudentForm::buildList()
{
    m_classTree->setObjectName(QStringLiteral("classTreeWidget"));
    // The columns run from 0 to 4. The address that peerChanged stores under column 5 lies past
    // this count, so it travels with the row without being displayed.
    m_classTree->setColumnCount(5);
    // Titles are matched to the Column enum by position, so a new or moved column needs its title
    // in the same place. The fourth one belongs to the hidden id column.
    m_classTree->setHeaderLabels(
        {tr("Status"), tr("Session name"), tr("Teacher name"), tr("Has Been Updated?"), tr("Send File")});
    // Hidden but still filled: findClassItem searches this column, and the join reads the teacher
    // id from it.
    m_classTree->hideColumn(IdColumn);
    m_classTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_classTree->setAlternatingRowColors(true);
    // The join handler insists on exactly one selected item. Single selection of whole rows lets a
    // click on any cell satisfy that.
    m_classTree->setSelectionMode(QAbstractItemView::SingleSelection);
    m_classTree->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_classTree->setRootIsDecorated(false);
    m_classTree->setUniformRowHeights(true);
    m_classTree->setWordWrap(true);
    QHeaderView *header = m_classTree->header();
    header->setDefaultSectionSize(75);
    // Without this the last visible column would take the spare width, which is meant for the two
    // stretched columns.
    header->setStretchLastSection(false);
    header->setSectionResizeMode(StatusColumn, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(SendFileColumn, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(SessionColumn, QHeaderView::Stretch);
    header->setSectionResizeMode(TeacherColumn, QHeaderView::Stretch);
    header->setStyleSheet(
        QStringLiteral("QHeaderView::section {background-color: rgb(71,75,85); color: rgb(250,250,250)}"));
    // The gesture is grabbed on the viewport, which is the part of an item view that receives the
    // touches and scrolls.
    QScroller::grabGesture(m_classTree->viewport(), QScroller::TouchGesture);
    connect(m_classTree, &QTreeWidget::clicked, this, &StudentForm::clicked);
    connect(m_classTree, &QTreeWidget::doubleClicked, this, &StudentForm::on_classTreeWidget_doubleClicked);
}

// Makes one 50 by 50 button from a pair of images: the icon "Join" gives Join.png and
// JoinActive.png. The button is also entered in m_rowButtons, which updateScale and button() go
// through, so a row button made any other way would be neither scaled there nor found by name.
CustomWidget *StudentForm::addButton(const QString &name, const QString &icon, const QString &toolTip,
                                     bool round, bool checkable)
{
    auto *button = new CustomWidget(this);
    button->setObjectName(name);
    button->setFixedWidgetSize(50, 50);
    button->setIconPaths(IconFolder + icon + QStringLiteral(".png"),
                         IconFolder + icon + QStringLiteral("Active.png"), Qt::KeepAspectRatio);
    button->setToolTip(toolTip);
    button->setCircleShape(round);
    button->setCheckable(checkable);
    m_rowButtons.append(button);
    return button;
}

void StudentForm::buildButtons()
{
    m_joinClassPushButton = addButton(QStringLiteral("joinClassPushButton"), QStringLiteral("Join"),
                                      tr("Join class"), true, false);
    m_leaveClassPushButton = addButton(QStringLiteral("leaveClassPushButton"), QStringLiteral("Exit"),
                                       tr("Leave class"), true, false);
    m_needHelpPushButton =
        addButton(QStringLiteral("needHelpPushButton"), QStringLiteral("Help"), tr("Need help"), true, true);
    m_sendFileButton = addButton(QStringLiteral("sendFileButton"), QStringLiteral("SendFile"),
                                 tr("File Exchange"), false, false);
    m_readyToPresentPushButton = addButton(QStringLiteral("readyToPresentPushButton"),
                                           QStringLiteral("Present"), tr("Ready to present"), true, true);
    m_notes =
        addButton(QStringLiteral("notes"), QStringLiteral("BiB"), tr("Show document notes"), false, false);
    m_connectByIp = addButton(QStringLiteral("connectByIp"), QStringLiteral("ManualIpConnect"),
                              tr("Connect to teacher using Ip."), false, false);
    // These two are the checkable buttons. Their toggled signals are connected in setStudent,
    // while the other buttons get their clicked connections below.
    for (CustomWidget *button : {m_needHelpPushButton, m_readyToPresentPushButton}) {
        button->setThemeObject(QStringLiteral("StudentPanelIconButton"));
        button->setGrayOnDisable(true, QList<QColor>(), -0.6);
    }
    connect(m_joinClassPushButton, &CustomWidget::clicked, this,
            &StudentForm::on_joinClassPushButton_clicked);
    connect(m_leaveClassPushButton, &CustomWidget::clicked, this,
            &StudentForm::on_leaveClassPushButton_clicked);
    connect(m_sendFileButton, &CustomWidget::clicked, this, &StudentForm::showSendFileDialog);
    // showNotes is itself a signal, so the click is passed straight on to whoever listens to the
    // panel.
    connect(m_notes, &CustomWidget::clicked, this, &StudentForm::showNotes);
    connect(m_connectByIp, &CustomWidget::clicked, this, &StudentForm::connectByIp);
}

// Looks a button up by the object name given in addButton. The close button is not in m_rowButtons
// and is compared separately; an unknown name gives a null pointer.
CustomWidget *StudentForm::button(const QString &objectName) const
{
    for (CustomWidget *button : m_rowButtons) {
        if (button->objectName() == objectName)
            return button;
    }
    return objectName == m_buttonClose->objectName() ? m_buttonClose : nullptr;
}

// Expects a non-null student and is meant to run once per panel: these connections are not unique,
// so a second call would make each button toggle run its slot twice and leave the previous student
// connected.
void StudentForm::setStudent(Student *student)
{
    // The name is filled in before studentNameChange is connected to the student below, so a
    // change signalled during this call does not go back to it as a rename.
    m_studentNameLineEdit->setText(student->name());
    // Queued arguments are copied into an event, so types such as PeerData, Vote and Tamsel::Role
    // have to be known to Qt's meta-type system.
    const auto queued = Qt::QueuedConnection;
    connect(student, &Peer::peerChanged, this, &StudentForm::peerChanged, queued);
    // peerRemoved is overloaded, and qOverload picks the version for a single id, which forwards
    // to the list version.
    connect(student, &Peer::peerRemoved, this, qOverload<QString>(&StudentForm::peerRemoved), queued);
    connect(student, &Student::joinedClass, this, &StudentForm::setClassJoined, queued);
    connect(student, &Student::rejectedFromClass, this, &StudentForm::onClassJoinRejected, queued);
    connect(student, &Student::leftClass, this, &StudentForm::setClassLeft, queued);
    connect(student, &Student::wrongPassword, this, &StudentForm::onWrongPassword, queued);
    connect(student, &Student::roleChanged, this, &StudentForm::roleChanged, queued);
    connect(student, &Student::voteStarted, this, &StudentForm::voteStarted, queued);
    connect(student, &Student::voteEndedByTeacher, this, &StudentForm::voteEndedByTeacher, queued);
    connect(student, &Student::connectionLost, this, &StudentForm::onConnectionLost, queued);
    connect(this, &StudentForm::leaveClass, student, &Student::leaveClass, queued);
    connect(this, &StudentForm::joinClass, student, &Student::joinClass, queued);
    connect(this, &StudentForm::joinClassWithIp, student, &Student::joinClassWithIp, queued);
    connect(this, &StudentForm::studentNameChange, student, &Peer::setName, queued);
    connect(this, &StudentForm::voteAnswers, student, &Student::sendVoteAnswers, queued);
    connect(this, &StudentForm::sendReadyToPresentRequest, student, &Student::readyToPresentRequest, queued);
    connect(this, &StudentForm::sendNeedHelpRequest, student, &Student::needHelpRequest, queued);
    // Queued as well: a toggle raised while performClassLeave unchecks the buttons is handled
    // after that method has finished and m_teacherId is already empty.
    connect(m_readyToPresentPushButton, &CustomWidget::toggled, this, &StudentForm::readyToPresentRequest,
            queued);
    connect(m_needHelpPushButton, &CustomWidget::toggled, this, &StudentForm::needHelpRequest, queued);
    // Uses the default connection type, unlike the others: the slot runs directly if both objects
    // live in one thread and is queued otherwise.
    connect(student, &Peer::errorNotification, this, &StudentForm::onErrorNotification);
}

// Can be null: the member is a QPointer, which clears itself when the dialog is destroyed.
StudentVoteDialog *StudentForm::voteDialog() const
{
    return m_voteDialog;
}

NewClassDialog *StudentForm::newClassDialog() const
{
    return m_newClassDialog;
}

QString StudentForm::status() const
{
    return m_classStatusLabel->text();
}

void StudentForm::showWidget(bool showLower)
{
    CustomWidget::showWidget(showLower, true);
}

// Font sizes, the header height and the window size are fixed base values multiplied by uiScale:
// at 1.5 the title gets 51 pixels and the window 750 by 600. The edits and buttons are
// additionally passed to scaleWidgetTree with scaleRatio, which is a separate value.
void StudentForm::updateScale()
{
    Settings *settings = Settings::instance();
    const double scale = settings->uiScale();
    const int iconSide = int(scale * 50);
    const QPixmap icon = cachedPixmap(IconFolder + QStringLiteral("SendFile.png"));
    const QSize listIcons = m_classTree->iconSize();
    // An icon size set on the list wins; otherwise the icon is fitted into a square of 50 times
    // the scale, 75 pixels at 1.5. If the image cannot be loaded, the previous icon is kept.
    const QSize side = listIcons.isValid() ? listIcons : QSize(iconSide, iconSide);
    if (!icon.isNull())
        m_sendFileIcon = icon.scaled(side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    m_header->setMinMaxHeight(iconSide);
    setStudentPixelSize(m_titleLabel, int(34 * scale));
    for (QWidget *widget :
         {static_cast<QWidget *>(m_studentNameLabel), static_cast<QWidget *>(m_classPasswordLabel),
          static_cast<QWidget *>(m_studentNameLineEdit), static_cast<QWidget *>(m_classPassworLineEdit)})
        setStudentPixelSize(widget, int(21 * scale));
    for (QWidget *widget : {static_cast<QWidget *>(m_classTree), static_cast<QWidget *>(m_classStatusLabel),
                            static_cast<QWidget *>(m_availableClassesLabel)})
        setStudentPixelSize(widget, int(19 * scale));
    resize(int(500 * scale), int(400 * scale));
    // A list lower than 100 scaled pixels makes the whole window taller by that amount. At scale 1
    // a list 80 high turns a height of 400 into 500, and the width stays as it is.
    if (int(100 * scale) > m_classTree->height())
        resize(width(), height() + int(100 * scale));
    const double ratio = settings->scaleRatio();
    scaleWidgetTree(m_buttonClose, ratio);
    scaleWidgetTree(m_studentNameLineEdit, ratio);
    scaleWidgetTree(m_classPassworLineEdit, ratio);
    for (CustomWidget *button : qAsConst(m_rowButtons))
        scaleWidgetTree(button, ratio);
    // Comes last because it measures text in the list's font, which was set above.
    fitListHeader();
}

// The list's titles read whole and every column stays in sight: the stretched columns share what
// the status and send-file columns leave, and the list is never narrower than that needs.
void StudentForm::fitListHeader()
{
    QHeaderView *header = m_classTree->header();
    const QFontMetrics titles(header->font());
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    // Width of a title plus padding: text of 60 pixels with a header margin of 4 needs 76. The
    // header's font is used here, since it can differ from the list's.
    const auto titleWidth = [&](int column) {
        return titles.horizontalAdvance(m_classTree->headerItem()->text(column)) + 4 * margin;
    };
    // Sections may shrink to the padding alone; the room for the titles is secured by the list's
    // minimum width instead.
    header->setMinimumSectionSize(4 * margin);
    // Padding around a cell's content on both sides: a focus margin of 2 and a header margin of 4
    // give 12.
    const int cell =
        2 * m_classTree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_classTree) +
        2 * margin;
    // UNKNOWN is the longer of the two status texts peerChanged writes. Measuring it in advance
    // keeps the minimum width from depending on which rows are present.
    int needed = qMax(titleWidth(StatusColumn),
                      QFontMetrics(m_classTree->font()).horizontalAdvance(QStringLiteral("UNKNOWN")) + cell);
    if (!m_classTree->isColumnHidden(SendFileColumn)) {
        const int icon =
            m_classTree->iconSize().isValid()
                ? m_classTree->iconSize().width()
                : m_classTree->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, m_classTree);
        needed += qMax(titleWidth(SendFileColumn), icon + cell);
    }
    // The stretched columns get equal shares, so each must hold the wider title. Titles of 90 and
    // 80 need 180; their sum of 170 would leave 85 each and cut the first.
    needed += 2 * qMax(titleWidth(SessionColumn), titleWidth(TeacherColumn));
    // Room for the frame and for a scroll bar once the list holds many classes.
    needed += 2 * m_classTree->frameWidth() +
              m_classTree->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_classTree);
    // The layouts carry this minimum up to the window, so the panel can end up wider than the 500
    // scaled pixels updateScale asks for.
    m_classTree->setMinimumWidth(needed);
}
