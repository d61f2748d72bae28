/*
 * Drives the teacher's panel: opening and closing a class, its pages for the session, votes and
 * files, the local addresses and the sliding in and out. setTeacher ties the panel to a Teacher
 * object through signals, nearly all of them queued, so an order usually takes effect after the
 * handler that gave it. The buttons for votes and files are siblings of the panel, so the showing,
 * moving and hiding code has to look after them separately. The session handle is optional and is
 * set from outside. updateScale recomputes sizes, fonts and captions whenever the interface scale
 * changes.
 */
#include "classroom/panels/teacherform.h"

#include "app/services/usermessage.h"
#include "app/settings/settings.h"
#include "classroom/panels/teachervotequestion.h"
#include "classroom/teacher.h"
#include "widgets/customlineedit.h"
#include "widgets/keyboard/keyboard.h"
#include "widgets/widgetscaling.h"

#include <QDebug>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QNetworkInterface>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
const QString SendFileIcon = QStringLiteral(":/icons/icons/fileexchange/sendFile_inactive.png");
const QString SendFileActiveIcon = QStringLiteral(":/icons/icons/fileexchange/sendFile_active.png");
// Three dots and a tail of 10 make exactly 13 characters, so a shortened name fits the same limit.
// Change the two numbers together.
constexpr int InterfaceNameLength = 13;
constexpr int InterfaceNameTail = 10;
} // namespace

TeacherForm::TeacherForm(QWidget *parent) : CustomWidget(parent)
{
    buildForm();
    // The parent is the panel's own parent, so the button can stand outside the panel's edge. It
    // also means that hiding or moving the panel does not carry the button along.
    m_voteButton = new CustomWidget(parent);
    m_voteButton->setObjectName(QStringLiteral("voteButton"));
    m_sendFileButton = new CustomWidget(parent);
    m_sendFileButton->setObjectName(QStringLiteral("sendFileButton"));
    const double s = Settings::instance()->uiScale();
    for (CustomWidget *button : {m_voteButton, m_sendFileButton}) {
        button->setFixedWidgetSize(int(30 * s), int(62 * s));
        button->setCheckable(true);
    }

    setAnimationType(LEFT_TO_RIGHT_OPACITY2);
    m_readyToPresentText = tr("Ready To Present");
    m_needsHelpText = tr("Needs help");
    m_voteRunning = false;

    // The panel starts in the state that closing a class leaves behind: the close button pressed
    // in and locked.
    m_closeClassPushButton->setEnabled(false);
    m_closeClassPushButton->setChecked(true);
    m_studentTree->hideColumn(IdColumn);
    m_classOpen = false;
    m_sendFileIcon = QPixmap(SendFileIcon);
    m_sendFileActiveIcon = QPixmap(SendFileActiveIcon);
    // The send-file page waits for the file-exchange panel (setFileExchangePanel).
    m_studentTree->hideColumn(SendFileColumn);
    updateVoteButtons();
    updateRoleButtons();
    m_classNameLineEdit->setText(Settings::instance()->className());

    connectForm();
    applyPanelStyle();
    initVotePage();

    QHeaderView *header = m_studentTree->header();
    // Otherwise the last column would take spare width as well, and the name column is the one
    // meant to stretch.
    header->setStretchLastSection(false);
    header->setSectionResizeMode(NameColumn, QHeaderView::Stretch);
    header->setSectionResizeMode(StatusColumn, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(SendFileColumn, QHeaderView::ResizeToContents);
    connect(Settings::instance(), &Settings::scaleUpdateRequest, this, &TeacherForm::updateScale);

    updateScale();
    Keyboard::instance()->addToMonitor(this, true);
    // Both buttons stay hidden until onShowAnimationEnded has placed them beside the open panel.
    m_voteButton->hide();
    m_sendFileButton->hide();
    m_stackedWidget->setCurrentWidget(m_pageSession);
}

TeacherForm::~TeacherForm() = default;

void TeacherForm::setTeacher(Teacher *teacher)
{
    // Filled in before the connections below exist, so the teacher's own name is not sent back to
    // it as a change. The pointer is used without a check and must not be null.
    m_teacherNameLineEdit->setText(teacher->name());
    voteParsed(teacher->vote());
    // A queued slot runs later from the receiver's event loop, not inside the emit. The arguments
    // are copied for the trip, so a new argument type must be known to Qt's meta-type system.
    const auto queued = Qt::QueuedConnection;
    connect(teacher, &Peer::peerChanged, this, &TeacherForm::peerChanged, queued);
    connect(teacher, &Peer::peerRemoved, this, &TeacherForm::peerRemoved, queued);
    connect(teacher, &Teacher::classClosed, this, &TeacherForm::classClosed, queued);
    connect(teacher, &Teacher::readyToPresent, this, &TeacherForm::onReadyToPresent, queued);
    connect(teacher, &Teacher::needHelp, this, &TeacherForm::onNeedHelp, queued);
    connect(teacher, &Teacher::connectionsRefused, this, &TeacherForm::onConnectionsRefused, queued);
    connect(teacher, &Teacher::votingFinished, this, &TeacherForm::votingFinished, queued);
    connect(teacher, &Teacher::voteParsed, this, &TeacherForm::voteParsed, queued);
    connect(teacher, &Teacher::voteReceived, this, &TeacherForm::voteReceived, queued);
    connect(teacher, &Teacher::voteStateChanged, this, &TeacherForm::onVoteStateChanged, queued);
    connect(this, &TeacherForm::openClass, teacher, &Teacher::createClassRoom, queued);
    connect(this, &TeacherForm::closeClass, teacher, &Teacher::closeClassRoom, queued);
    connect(this, &TeacherForm::teacherNameChange, teacher, &Peer::setName, queued);
    connect(this, &TeacherForm::setVoteXml, teacher, &Teacher::setVoteXml, queued);
    connect(this, &TeacherForm::endVote, teacher, &Teacher::endVote, queued);
    connect(this, &TeacherForm::clearVoteAnswers, teacher, &Teacher::clearVoteAnswers, queued);
    connect(this, &TeacherForm::studentChangeRole, teacher, &Teacher::setStudentRole, queued);
    connect(this, &TeacherForm::createStudentTeam, teacher, &Teacher::createStudentTeam, queued);
    connect(this, &TeacherForm::disbandStudentTeam, teacher, &Teacher::disbandStudentTeam, queued);
    connect(this, &TeacherForm::setTeacherRole, teacher, &Peer::setRole, queued);
    // The flag keeps a repeated call from linking the same field and slot twice.
    connect(m_classNameLineEdit, &QLineEdit::textChanged, this, &TeacherForm::onClassNameTextChanged,
            Qt::UniqueConnection);
    // Not queued: when both objects live in the same thread, Teacher::startVote has already run by
    // the time the emit returns.
    connect(this, &TeacherForm::startVote, teacher, &Teacher::startVote);
    m_teacherId->setText(tr("Teacher id: %1").arg(teacher->id()));
    // The bare id is kept beside the label's text so that changeEvent can build the sentence again
    // in another language.
    m_teacherId->setProperty("textOne", teacher->id());
    updateVoteButtons();
}

void TeacherForm::onConnectionsRefused(int count)
{
    // A count of zero clears the line instead of reporting that none were refused.
    m_statusLabel->setText(count > 0 ? tr("Connections refused: %1").arg(count) : QString());
}

QString TeacherForm::statusText() const
{
    return m_statusLabel->text();
}

void TeacherForm::setClassCredentials(QString name, QString password)
{
    m_classNameLineEdit->setText(name);
    m_classPasswordEdit->setText(password);
}

void TeacherForm::setTeacherName(const QString &name)
{
    m_teacherNameLineEdit->setText(name);
}

QString TeacherForm::teacherName() const
{
    return m_teacherNameLineEdit->text();
}

QString TeacherForm::roleDisplayText(int role)
{
    switch (role) {
    case Tamsel::Normal:
        return tr("Watching");
    case Tamsel::Present:
        return tr("Presenting");
    case Tamsel::Collaborate:
        return tr("Collaborating");
    case Tamsel::TeamMember:
        return tr("In a team");
    case Tamsel::PresentTeamMember:
        return tr("Presenting - team");
    case Tamsel::WorkAlone:
        return tr("Working alone");
    default:
        return QString();
    }
}

void TeacherForm::setFileExchangePanel(QWidget *panel)
{
    // The first panel keeps the place and a different one is turned away. The same panel may be
    // passed again, which is how it is put back after being shown elsewhere.
    if (!panel || (m_fileExchangePanel && m_fileExchangePanel != panel))
        return;
    m_fileExchangePanel = panel;
    // The panel may have been shown on its own meanwhile; it comes back to its place.
    if (m_sendFileLayout->indexOf(panel) < 0) {
        panel->setParent(m_pageSendFile);
        m_sendFileLayout->insertWidget(1, panel);
    }
    // Changing a widget's parent hides it, so it has to be shown explicitly.
    panel->show();
    m_studentTree->showColumn(SendFileColumn);
}

void TeacherForm::showSendFilePage()
{
    // The panel must be open before the page is chosen, or the change of page would not be seen.
    if (isHidden())
        showWidget(false);
    raise();
    buttonSendFileClicked();
}

// ---- opening and closing

void TeacherForm::on_openClassPushButton_clicked()
{
    if (m_classNameLineEdit->text().isEmpty() || m_teacherNameLineEdit->text().isEmpty()) {
        UserMessage::post(tr("Class or teacher name is empty. Please specify valid class and teacher names"));
        qDebug() << "Class or teacher name is empty, aborting creation of a new class";
        return;
    }
    m_openClassPushButton->setChecked(true);
    m_openClassPushButton->setEnabled(false);
    m_closeClassPushButton->setChecked(false);
    m_closeClassPushButton->setEnabled(true);
    updateVoteButtons();
    // The password is handed over once, with openClass, so the field is locked while the class is
    // open and released on closing.
    m_classPasswordEdit->setEnabled(false);
    // Through the queued link the teacher creates the room only after this handler has returned,
    // when m_classOpen is already true.
    emit openClass(m_classNameLineEdit->text(), m_classPasswordEdit->text());
    m_classOpen = true;
}

void TeacherForm::on_closeClassPushButton_clicked()
{
    m_openClassPushButton->setChecked(false);
    m_closeClassPushButton->setChecked(true);
    m_closeClassPushButton->setEnabled(false);
    m_classPasswordEdit->setEnabled(true);
    // Also queued: the panel is cleared and its buttons are reset first, and the teacher closes
    // the room afterwards.
    emit closeClass();
    updateVoteButtons();
    continueClear(true);
    m_openClassPushButton->setEnabled(true);
    m_classOpen = false;
}

void TeacherForm::setCloseModeForUi()
{
    // Takes the same path as a click, so it does more than reset the buttons: closeClass is
    // emitted as well.
    on_closeClassPushButton_clicked();
}

void TeacherForm::onClassNameTextChanged(QString text)
{
    Settings::instance()->setClassName(text);
}

void TeacherForm::on_teacherNameLineEdit_textChanged(QString text)
{
    emit teacherNameChange(text);
}

// ---- the pages and the buttons that open them

void TeacherForm::setSessionButton(QWidget *button)
{
    // Without this a replaced handle would go on opening the panel and moving the side buttons.
    if (m_sessionButton)
        disconnect(m_sessionButton, nullptr, this, nullptr);
    // A widget of another type gives null here, the same as no handle. The panel still works then,
    // and the side buttons stand by its open edge.
    m_sessionButton = qobject_cast<CustomWidget *>(button);
    if (!m_sessionButton)
        return;
    connect(m_sessionButton, &CustomWidget::clicked, this, &TeacherForm::buttonSessionClicked);
    connect(m_sessionButton, &CustomWidget::geometryChanged, this,
            &TeacherForm::buttonSessionGeometryChanged);
}

void TeacherForm::showPage(QWidget *page, CustomWidget *button)
{
    // Each button is set, not just the new one, so the marks agree with the visible page whatever
    // was checked before. The handle may be missing, hence the check for null.
    for (CustomWidget *each : {m_sessionButton.data(), m_voteButton, m_sendFileButton}) {
        if (each)
            each->setChecked(each == button);
    }
    m_stackedWidget->setCurrentWidget(page);
}

void TeacherForm::buttonSessionClicked()
{
    // A click on a closed panel only opens it, on the page last used. The session page is chosen
    // by a click while the panel is open.
    if (isHidden()) {
        showWidget(false);
        return;
    }
    showPage(m_pageSession, m_sessionButton);
}

void TeacherForm::buttonSendFileClicked()
{
    showPage(m_pageSendFile, m_sendFileButton);
}

void TeacherForm::buttonSessionGeometryChanged(QRect rect)
{
    // Positions are read from the widgets themselves, so onShowAnimationEnded can pass an empty
    // rectangle.
    Q_UNUSED(rect)
    const bool menuOnLeft = Settings::instance()->modernMenuPos() == 2;
    // At menu position 2 showWidget puts the panel at the right, so its open edge is the left one.
    // With a parent 1920 wide, a panel of 500 and a button of 30, the buttons stand at 1420 - 30 =
    // 1390; a panel at the left edge puts them at 500.
    int sideX = menuOnLeft ? x() - m_voteButton->width() : x() + width();
    int voteY = y() + height() / 5;
    if (m_sessionButton) {
        // The side buttons point the way their handle points, and stand below it.
        for (CustomWidget *button : {m_voteButton, m_sendFileButton})
            button->setBackgroundFlippedX(m_sessionButton->isBackgroundFlippedX());
        if (!menuOnLeft)
            sideX = m_sessionButton->x();
        // Handle, vote button and file button stand in a column with gaps of 20. A handle at 100
        // and heights of 62 put the vote button at 182 and the file button at 264.
        voteY = m_sessionButton->y() + m_sessionButton->height() + 20;
    }
    // Without a handle they stand by the panel's open edge.
    m_voteButton->move(sideX, voteY);
    m_sendFileButton->move(sideX, voteY + m_voteButton->height() + 20);
}

void TeacherForm::onShowAnimationEnded()
{
    // Placed before they are shown, so they do not appear at an old position first.
    buttonSessionGeometryChanged(QRect());
    m_voteButton->show();
    m_voteButton->raise();
    if (m_fileExchangePanel) {
        m_sendFileButton->show();
        m_sendFileButton->raise();
    }
}

// ---- showing and hiding

void TeacherForm::showWidget(bool showLower)
{
    const Settings *settings = Settings::instance();
    // The room kept free for the menu bar: 60 at scale 1, or 77 (60 * 1.289, cut) when the buttons
    // carry descriptions.
    int menu = int(60 * settings->uiScale());
    if (settings->modernButtonsDescription())
        menu = int(menu * 1.289);
    const QWidget *host = parentWidget();
    // Without a parent the panel measures itself, so the rectangles below still have a size to
    // work from.
    const QSize parent = host ? host->size() : size();
    const int w = width();
    QRect shown;
    QRect start;
    // Classic mode overrides the menu position; -1 is a local mark for it, used only by this
    // switch.
    const int edge = settings->classicMode() ? -1 : settings->modernMenuPos();
    switch (edge) {
    case -1: {
        // Beside the classic bar: the panel covers none of its items.
        const int top = settings->classicBarTop();
        // The bar's top and bottom margins are both taken off: with a height of 1000, a top of 50
        // and a bottom of 60, the panel is 890 high. It starts one panel width further left, just
        // out of sight.
        shown = QRect(0, top, w, parent.height() - top - settings->classicBarBottom(parent.height()));
        start = shown.translated(-w, 0);
        break;
    }
    case 0:
        // Here the free strip for the menu is below the panel; in the next case it is above.
        shown = QRect(0, 0, w, parent.height() - menu);
        start = shown.translated(-w, 0);
        break;
    case 1:
        shown = QRect(0, menu, w, parent.height() - menu);
        start = shown.translated(-w, 0);
        break;
    case 2:
        // The only case at the right: the panel starts just beyond the parent's right edge and
        // uses the full height.
        shown = QRect(parent.width() - w, 0, w, parent.height());
        start = QRect(parent.width(), 0, w, parent.height());
        break;
    default:
        shown = QRect(0, 0, w, parent.height());
        start = shown.translated(-w, 0);
        break;
    }
    // The width was read into w before this resize, so the rectangles worked out above are not
    // affected by it.
    if (m_firstShow) {
        m_firstShow = false;
        m_hintSize = sizeHint() + QSize(10, 10);
        m_shownSize = size() + QSize(10, 10);
        resize(m_hintSize);
    }
    // Has to be set before the base class shows the panel, because the slide runs between these
    // two rectangles.
    setAnimationRects(start, shown);
    // Only the handle's free animation runs between the two; the panel's own slide starts from
    // where the panel is.
    setGeometry(animationType() == FREE_GEOMETRY ? start : shown);
    CustomWidget::showWidget(showLower, true);
    // With no animation there is no end to wait for, so the side buttons are placed and shown
    // directly.
    if (!isAnimated())
        onShowAnimationEnded();
}

void TeacherForm::hideWidget()
{
    uiToVote();
    // The side buttons are not children of the panel and would otherwise stay on the board after
    // it is gone.
    m_voteButton->hide();
    m_sendFileButton->hide();
    CustomWidget::hideWidget();
}

void TeacherForm::showEvent(QShowEvent *event)
{
    CustomWidget::showEvent(event);
    // Read again each time the panel is shown, so an address gained or lost meanwhile is right
    // after reopening.
    showLocalAddresses();
}

QString TeacherForm::shortInterfaceName(const QString &name)
{
    if (name.size() <= InterfaceNameLength)
        return name;
    // The end of the name is kept, so names that differ only in a closing number stay distinct.
    // "Wireless Network", 16 characters, becomes "...ss Network".
    return QStringLiteral("...") + name.right(InterfaceNameTail);
}

void TeacherForm::showLocalAddresses()
{
    QStringList shortLines;
    QStringList fullLines;
    for (const QNetworkInterface &interface : QNetworkInterface::allInterfaces()) {
        const QNetworkInterface::InterfaceFlags flags = interface.flags();
        // Only interfaces that are up, running and not loopback are listed.
        if (!(flags & QNetworkInterface::IsUp) || !(flags & QNetworkInterface::IsRunning) ||
            (flags & QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry &entry : interface.addressEntries()) {
            const QHostAddress address = entry.ip();
            // IPv4 addresses only. An interface that has two of them gets two lines, both with its
            // name.
            if (address.protocol() != QAbstractSocket::IPv4Protocol || address == QHostAddress::LocalHost)
                continue;
            const QString name = interface.humanReadableName();
            shortLines.append(shortInterfaceName(name) + QStringLiteral(" : ") + address.toString());
            fullLines.append(name + QStringLiteral(" : ") + address.toString());
        }
    }
    const QString shortList = shortLines.join(QLatin1Char('\n'));
    m_teacherIp->setText(tr("IP address is:\n%1").arg(shortList));
    // As with the id, the bare list is stored for a change of language. The tooltip shows the same
    // lines with unshortened names.
    m_teacherIp->setProperty("textOne", shortList);
    m_teacherIp->setToolTip(tr("IP address is:\n%1").arg(fullLines.join(QLatin1Char('\n'))));
}

// ---- scale and language

void TeacherForm::updateScale()
{
    const Settings *settings = Settings::instance();
    const double s = settings->uiScale();
    // A tree without an icon size of its own reports an invalid one; 50 pixels, scaled, stand in
    // for it.
    const QSize iconSize =
        m_studentTree->iconSize().isValid() ? m_studentTree->iconSize() : QSize(int(50 * s), int(50 * s));
    // Loaded afresh each time instead of scaling the present pixmap, which would lose sharpness
    // with every change.
    m_sendFileIcon = QPixmap(SendFileIcon).scaled(iconSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    m_sendFileActiveIcon =
        QPixmap(SendFileActiveIcon).scaled(iconSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);

    setMinMaxWidth(int(500 * s));
    for (CustomWidget *title : {m_titleSession, m_titleVote, m_titleSendFile})
        title->setMinMaxHeight(int(40 * s));
    for (CustomWidget *button : {m_voteButton, m_sendFileButton})
        button->setFixedWidgetSize(int(30 * s), int(62 * s));
    for (CustomWidget *button : {m_createTeamPushButton, m_disbandTeamPushButton})
        button->setMinMaxHeight(int(25 * s));

    const double ratio = settings->scaleRatio();
    for (QWidget *widget : std::initializer_list<QWidget *>{
             m_buttonHide1, m_buttonHide2, m_buttonHide3, m_widgetSession, m_studentTree->header(),
             m_voteClearPushButton, m_voteLoadPushButton, m_voteSavePushButton, m_voteSendPushButton,
             m_voteStopPushButton, m_widgetStudentButtons, m_widgetQuestionButtons, m_nameLineEdit,
             m_timeoutLineEdit, m_questionCountPushButton})
        scaleWidgetTree(widget, ratio);

    // Only the size varies: the family and style come from the password label. That label also
    // gets a font from here, but as nothing except its size changes, the base stays the same.
    const auto pixelFont = [this](int pixels) {
        QFont font = m_classPasswordLabel->font();
        font.setPixelSize(pixels);
        return font;
    };
    for (QLabel *title : {m_labelTitle, m_labelTitle2, m_labelTitle3})
        title->setFont(pixelFont(int(30 * s)));
    for (QWidget *widget :
         std::initializer_list<QWidget *>{m_teacherNameLabel, m_classNameLabel, m_classPasswordLabel,
                                          m_teacherNameLineEdit, m_classNameLineEdit, m_classPasswordEdit,
                                          m_statusLabel, m_teacherIp, m_teacherId, m_studentTree})
        widget->setFont(pixelFont(int(20 * s)));
    // The two edit fields also went through scaleWidgetTree above; this later call decides their
    // font size.
    for (QWidget *widget : std::initializer_list<QWidget *>{m_nameLabel, m_timeoutLabel, m_nameLineEdit,
                                                            m_timeoutLineEdit, m_secondsLabel})
        widget->setFont(pixelFont(int(18 * s)));
    for (CustomWidget *button : {m_createTeamPushButton, m_disbandTeamPushButton})
        button->setTextPixelSize(int(18 * s));
    // The student list's column titles: 10 points (14 pixels) at scale 1, and room for them.
    m_studentTree->header()->setFont(pixelFont(int(14 * s)));
    m_studentTree->header()->setDefaultSectionSize(int(75 * s));

    m_voteTabWidget->setStyleSheet(QString());
    m_voteTabWidget->tabBar()->setStyleSheet(QString());
    m_voteTabWidget->setStyleSheet(
        QStringLiteral("QTabWidget#voteTabWidget::tab-bar { width: %1; height: %2; alignment: center; }")
            .arg(460 * s)
            .arg(30 * s));
    // Each tab is as wide as its caption needs, read whole in the tab bar's own font.
    m_voteTabWidget->tabBar()->setFont(pixelFont(int(15 * s)));
    m_voteTabWidget->tabBar()->setElideMode(Qt::ElideNone);
    m_voteTabWidget->tabBar()->setExpanding(false);
    m_voteTabWidget->tabBar()->setStyleSheet(
        QStringLiteral("QTabBar::tab { height: %1; padding: 0 %2px; }").arg(30 * s).arg(int(8 * s)));

    // Must come after the buttons have been scaled, because a caption's size and its button's
    // width are both derived from the button's height.
    for (auto it = m_iconTextTypes.constBegin(); it != m_iconTextTypes.constEnd(); ++it)
        fitButtonText(it.key(), it.key()->text(), it.value());
    m_voteButtonsLayout->setSpacing(int(5 * s));
    m_voteButtonsLayout->setContentsMargins(3, 0, 3, int(10 * s));
}

void TeacherForm::fitButtonText(CustomWidget *button, const QString &text, int type)
{
    struct Style
    {
        Qt::Alignment alignment;
        QColor color;
        double factor;
    };
    // The factor is the caption's pixel size as a share of the button's height.
    static const QHash<int, Style> styles{
        {RoleButton, {Qt::AlignHCenter | Qt::AlignBottom, QColor(254, 254, 254), 0.18}},
        {ClassButton, {Qt::AlignHCenter | Qt::AlignBottom, QColor(254, 254, 254), 0.28}},
        {VoteButton, {Qt::AlignHCenter | Qt::AlignBottom, QColor(38, 41, 47), 0.22}},
        {SelectButton, {Qt::AlignCenter, QColor(254, 254, 254), 0.30}}};
    // A null button or an unknown type is left untouched.
    if (!button || !styles.contains(type))
        return;
    const Style style = styles.value(type);
    button->setText(text, style.alignment);
    button->setTextColor(style.color);
    // The caption keeps its size and the button widens to hold its widest line: a caption shrunk
    // to the button's width could not be read.
    const int side = button->height();
    // A role button 80 high gets 14 pixels (0.18 * 80 = 14.4, cut). With no margins, a widest line
    // of 90 needs 90 + 3 = 93, so the button grows to 93; a line of 60 needs 63, and the button
    // stays square at 80.
    const int pixels = qMax(2, int(style.factor * side));
    button->setTextPixelSize(pixels);
    // Taken after the new pixel size is set, since the widths must be measured in the font that
    // will be drawn.
    const QFontMetrics metrics(button->textFont());
    int widest = 0;
    for (const QString &line : text.split(QLatin1Char('\n')))
        widest = qMax(widest, metrics.horizontalAdvance(line));
    const QMargins margins = button->textMargins();
    const int need = widest + margins.left() + margins.right() + qMax(2, pixels / 4);
    const int width = qMax(side, need);
    // The height is passed back unchanged, so repeated calls with the same text settle on the same
    // width instead of growing the button.
    if (width != button->width())
        button->setFixedWidgetSize(width, side);
}

void TeacherForm::changeEvent(QEvent *event)
{
    CustomWidget::changeEvent(event);
    if (event->type() != QEvent::LanguageChange)
        return;
    retranslateForm();
    // The id and address labels mix a translated phrase with data, so they are rebuilt from the
    // values stored under textOne.
    m_teacherId->setText(tr("Teacher id: %1").arg(m_teacherId->property("textOne").toString()));
    m_teacherIp->setText(tr("IP address is:\n%1").arg(m_teacherIp->property("textOne").toString()));
}
