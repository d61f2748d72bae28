// TeacherForm: its form, the buttons' looks and the vote page's set-up.
#include "classroom/panels/teacherform.h"

#include "app/settings/settings.h"
#include "widgets/customlineedit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QListWidget>
#include <QScrollArea>
#include <QScroller>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Builds the widgets of the teacher panel and gives them names, looks, captions and signal
// connections. buildForm creates the three pages inside one stacked widget through the page
// builders, which store each widget in a member, and then fills in the translated texts.
// applyPanelStyle, initVotePage and connectForm dereference those members without checks, so
// buildForm has to come first. applyPanelStyle and connectForm also use m_voteButton and
// m_sendFileButton, which the page builders do not create, so both must be set by then. Button
// captions go through configureWidget, which records the caption style of a button in
// m_iconTextTypes.
const QString FontFamily = QStringLiteral("Source Sans Pro");
// Both folder paths end in a slash, so an icon's file name is appended to them directly.
const QString TeacherIcons = QStringLiteral(":/icons/icons/Lumora/Teacher/");
const QString VoteIcons = QStringLiteral(":/icons/icons/Lumora/Teacher/Vote/");
const QString HideIcon = QStringLiteral(":/icons/icons/modernMenu/StartMenu/Close.png");

// The size is in points, not pixels, so the height on screen follows the logical DPI of the
// display.
QFont panelFont(int points)
{
    return QFont(FontFamily, points);
}

// The label comes back without text: the caller or retranslateForm sets it. The object name is
// what style sheets and findChild can match.
QLabel *makeLabel(const QString &name, int points, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setFont(panelFont(points));
    return label;
}

// The checked icon of a panel button is its name with "Active" before ".png".
QString activeIcon(const QString &icon)
{
    // Looking for the last ".png" keeps the folder part untouched: for a path ending in
    // "Start.png" the word goes in before the dot, giving "StartActive.png". The path must contain
    // ".png", otherwise there is no position to insert at.
    QString active = icon;
    active.insert(active.lastIndexOf(QStringLiteral(".png")), QStringLiteral("Active"));
    return active;
}
} // namespace

// Creates the whole widget tree of the panel. It is meant to run once per form, since each run
// would create new widgets and overwrite the member pointers to the earlier ones.
void TeacherForm::buildForm()
{
    setObjectName(QStringLiteral("TeacherForm"));
    resize(540, 693);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    auto *top = new QVBoxLayout(this);
    top->setObjectName(QStringLiteral("verticalLayout_4"));
    top->setSpacing(0);
    top->setContentsMargins(2, 2, 2, 2);
    m_stackedWidget = new QStackedWidget(this);
    m_stackedWidget->setObjectName(QStringLiteral("stackedWidget"));
    // The pages are created without a parent, and the stacked widget takes ownership of them here.
    // The order gives them the indexes 0 for the session, 1 for the votes and 2 for sending files,
    // and the first one added becomes the current page.
    m_stackedWidget->addWidget(buildSessionPage());
    m_stackedWidget->addWidget(buildVotePage());
    m_stackedWidget->addWidget(buildSendFilePage());
    top->addWidget(m_stackedWidget);
    // This has to follow all three page builders, because it writes to labels, tabs and the tree
    // without checking that they exist.
    retranslateForm();
}

// Makes a square button that first belongs to the form. Once it is put in a layout that is
// installed on another widget, Qt moves it to that widget, so the parent given here is only a
// starting point. Icon and caption are added later by configureWidget or setIconPaths.
CustomWidget *TeacherForm::makeButton(const QString &name, int side)
{
    auto *button = new CustomWidget(this);
    button->setObjectName(name);
    button->setFixedWidgetSize(side, side);
    return button;
}

// Builds the 40 high bar at the top of a page: caption on the left, hide button on the right, kept
// apart by the stretch. The label and the button are handed back through the two pointers, which
// are written without a check and so must not be null. The caption is used as given, so any
// translation is up to the caller.
CustomWidget *TeacherForm::buildTitle(const QString &name, const QString &labelName, const QString &text,
                                      const QString &hideName, QLabel **label, CustomWidget **hide)
{
    auto *title = new CustomWidget(this);
    title->setObjectName(name);
    title->setMinMaxHeight(40);
    title->setStyleSheet(QStringLiteral("color: rgb(255, 255, 255);"));
    auto *row = new QHBoxLayout(title);
    row->setContentsMargins(20, 0, 20, 0);
    *label = makeLabel(labelName, 20, title);
    (*label)->setText(text);
    *hide = makeButton(hideName, 35);
    (*hide)->setParent(title);
    row->addWidget(*label);
    row->addStretch();
    row->addWidget(*hide);
    return title;
}

// Lays out the session page as a title bar above a two-column grid. Grid row 0 holds the class
// fields and the open and close buttons, row 1 the roles, row 3 the teams, row 6 the student tree
// and rows 7 to 9 the address, id and status labels. Rows 2, 4 and 5 stay empty. The page itself
// is a plain QWidget, so applyPanelStyle themes m_widgetSession instead.
QWidget *TeacherForm::buildSessionPage()
{
    m_pageSession = new QWidget;
    m_pageSession->setObjectName(QStringLiteral("pageSession"));
    auto *page = new QVBoxLayout(m_pageSession);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    m_titleSession = buildTitle(QStringLiteral("titleSession"), QStringLiteral("labelTitle"),
                                QStringLiteral("Lumora Session"), QStringLiteral("buttonHide3"),
                                &m_labelTitle, &m_buttonHide3);
    page->addWidget(m_titleSession);

    m_widgetSession = new CustomWidget(this);
    m_widgetSession->setObjectName(QStringLiteral("widgetSession"));
    page->addWidget(m_widgetSession, 1);
    auto *grid = new QGridLayout(m_widgetSession);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(5);
    grid->setContentsMargins(20, 10, 20, 10);

    auto *classData = new QGridLayout;
    classData->setObjectName(QStringLiteral("layoutClassData"));
    classData->setHorizontalSpacing(0);
    classData->setVerticalSpacing(5);
    // Adds one caption and edit pair as a row of the class data grid, the caption in column 0 and
    // the edit across columns 1 and 2. The label goes out through the pointer, while the holder
    // and the edit are returned as a pair. The label has no text yet, retranslateForm sets it.
    const auto addField = [this, classData](int row, const QString &widgetName, QLabel **label,
                                            const QString &editName) {
        auto *holder = new CustomWidget(this);
        holder->setObjectName(widgetName);
        holder->setMinMaxHeight(32);
        holder->setStyleSheet(QStringLiteral("color: rgb(250, 250, 250);"));
        auto *inside = new QHBoxLayout(holder);
        inside->setContentsMargins(8, 0, 8, 0);
        *label = new QLabel(holder);
        inside->addWidget(*label);
        classData->addWidget(holder, row, 0);
        auto *edit = new CustomLineEdit(this);
        edit->setObjectName(editName);
        edit->setMinimumHeight(32);
        edit->setMaximumHeight(32);
        edit->setFont(panelFont(11));
        classData->addWidget(edit, row, 1, 1, 2);
        return std::make_pair(holder, edit);
    };
    // std::tie unpacks the returned pair straight into the two members, so their order here must
    // stay holder first, edit second.
    std::tie(m_teacherNameWidget, m_teacherNameLineEdit) = addField(
        0, QStringLiteral("teacherNameWidget"), &m_teacherNameLabel, QStringLiteral("teacherNameLineEdit"));
    std::tie(m_classNameWidget, m_classNameLineEdit) = addField(
        1, QStringLiteral("classNameWidget"), &m_classNameLabel, QStringLiteral("classNameLineEdit"));
    std::tie(m_classPasswordWidget, m_classPasswordEdit) = addField(
        2, QStringLiteral("classPasswordWidget"), &m_classPasswordLabel, QStringLiteral("classPasswordEdit"));
    // QLineEdit applies this limit to text set from code as well as to typing, so a longer
    // password is cut to its first four characters.
    m_classPasswordEdit->setMaxLength(PasswordLength);
    grid->addLayout(classData, 0, 0);

    // The narrow column beside the class fields is exactly as wide as its two 50 pixel buttons, so
    // the fields get the rest of the row.
    auto *createButtons = new QWidget(this);
    createButtons->setObjectName(QStringLiteral("widgetCreateButtons"));
    createButtons->setFixedWidth(50);
    auto *createColumn = new QVBoxLayout(createButtons);
    createColumn->setObjectName(QStringLiteral("verticalLayout_2"));
    createColumn->setSpacing(8);
    createColumn->setContentsMargins(0, 0, 0, 0);
    m_openClassPushButton = makeButton(QStringLiteral("openClassPushButton"), 50);
    m_closeClassPushButton = makeButton(QStringLiteral("closeClassPushButton"), 50);
    createColumn->addWidget(m_openClassPushButton);
    createColumn->addWidget(m_closeClassPushButton);
    grid->addWidget(createButtons, 0, 1);

    auto *roles = new QHBoxLayout;
    roles->setObjectName(QStringLiteral("horizontalLayout_2"));
    roles->setSpacing(3);
    m_presentPushButton = makeButton(QStringLiteral("presentPushButton"), 60);
    m_watchPushButton = makeButton(QStringLiteral("watchPushButton"), 60);
    m_allWatchPushButton = makeButton(QStringLiteral("allWatchPushButton"), 60);
    m_allWorkAlonePushButton = makeButton(QStringLiteral("allWorkAlonePushButton"), 60);
    m_workAlonePushButton = makeButton(QStringLiteral("workAlonePushButton"), 60);
    m_collaboratePushButton = makeButton(QStringLiteral("collaboratePushButton"), 60);
    roles->addWidget(m_presentPushButton);
    roles->addWidget(m_watchPushButton);
    // The stretch splits the row in two: Present and Watch stay at the left edge, the other four
    // buttons move to the right edge.
    roles->addStretch();
    roles->addWidget(m_allWatchPushButton);
    roles->addWidget(m_allWorkAlonePushButton);
    roles->addWidget(m_workAlonePushButton);
    roles->addWidget(m_collaboratePushButton);
    // The row reaches under Start and Stop: the role buttons widen to read their captions whole.
    grid->addLayout(roles, 1, 0, 1, 2);

    auto *teams = new QHBoxLayout;
    teams->setObjectName(QStringLiteral("horizontalLayout_3"));
    // The team buttons do not come from makeButton because they are not square: only their height
    // is set, and the layout shares the width of the row between them.
    m_createTeamPushButton = new CustomWidget(this);
    m_createTeamPushButton->setObjectName(QStringLiteral("createTeamPushButton"));
    m_disbandTeamPushButton = new CustomWidget(this);
    m_disbandTeamPushButton->setObjectName(QStringLiteral("disbandTeamPushButton"));
    for (CustomWidget *button : {m_createTeamPushButton, m_disbandTeamPushButton}) {
        button->setMinMaxHeight(25);
        button->setTextColor(QColor(255, 255, 255));
        button->setBackgroundColors(QColor(38, 41, 47), QColor(2, 180, 254));
        teams->addWidget(button);
    }
    grid->addLayout(teams, 3, 0, 1, 2);

    m_studentTree = new QTreeWidget(this);
    m_studentTree->setObjectName(QStringLiteral("studentTreeWidget"));
    m_studentTree->header()->setFont(panelFont(10));
    m_studentTree->setFont(panelFont(12));
    // The tree is the widget of this grid that asks to expand in height, so extra panel height
    // goes to the student list rather than to the rows around it.
    m_studentTree->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Rows are changed by code only. A double click must not open an editor, as the cells hold
    // data such as the peer id and the team number.
    m_studentTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_studentTree->setAlternatingRowColors(true);
    // In this mode a plain click adds a row to the selection or takes it out, without Ctrl, so
    // several students can be picked by touch.
    m_studentTree->setSelectionMode(QAbstractItemView::MultiSelection);
    m_studentTree->setRootIsDecorated(false);
    // The view measures the first row and uses its height for the others, which makes long lists
    // cheaper to lay out. This holds only while all rows need the same height, so a taller icon or
    // a wrapped text in a later row does not get extra room.
    m_studentTree->setUniformRowHeights(true);
    m_studentTree->setWordWrap(true);
    // The count matches the Column enum, whose values run from 0 to 4, and the five header labels
    // in retranslateForm. A new column needs a change in all three places.
    m_studentTree->setColumnCount(5);
    m_studentTree->header()->setDefaultSectionSize(75);
    m_studentTree->header()->setHighlightSections(false);
    m_studentTree->header()->setSortIndicatorShown(false);
    grid->addWidget(m_studentTree, 6, 0, 1, 2);

    m_teacherIp = makeLabel(QStringLiteral("teacherIp"), 12, this);
    grid->addWidget(m_teacherIp, 7, 0);
    m_teacherId = makeLabel(QStringLiteral("teacherId"), 12, this);
    grid->addWidget(m_teacherId, 8, 0);
    m_statusLabel = makeLabel(QStringLiteral("statusLabel"), 12, this);
    grid->addWidget(m_statusLabel, 9, 0, 1, 2);
    return m_pageSession;
}

// Builds the vote page: title bar, a row of action buttons and three tabs for the settings and the
// two result views. It only creates and places the widgets. The icons and captions come later,
// from applyPanelStyle for Stop and from initVotePage for the other buttons. The page is a
// CustomWidget although its member is a QWidget pointer, which applyPanelStyle depends on.
QWidget *TeacherForm::buildVotePage()
{
    m_pageVote = new CustomWidget;
    m_pageVote->setObjectName(QStringLiteral("pageVote"));
    auto *page = new QVBoxLayout(m_pageVote);
    page->setContentsMargins(0, 0, 0, 0);
    m_titleVote = buildTitle(QStringLiteral("titleVote"), QStringLiteral("labelTitle2"), tr("Vote"),
                             QStringLiteral("buttonHide1"), &m_labelTitle2, &m_buttonHide1);
    page->addWidget(m_titleVote);

    auto *buttons = new QHBoxLayout;
    buttons->setObjectName(QStringLiteral("voteButtonsHorizontalLayout"));
    m_voteButtonsLayout = buttons;
    m_voteLoadPushButton = makeButton(QStringLiteral("voteLoadPushButton"), 60);
    m_voteSavePushButton = makeButton(QStringLiteral("voteSavePushButton"), 60);
    m_voteSendPushButton = makeButton(QStringLiteral("voteSendPushButton"), 60);
    m_voteClearPushButton = makeButton(QStringLiteral("voteClearPushButton"), 60);
    m_voteStopPushButton = makeButton(QStringLiteral("voteStopPushButton"), 60);
    buttons->addWidget(m_voteLoadPushButton);
    buttons->addWidget(m_voteSavePushButton);
    buttons->addWidget(m_voteSendPushButton);
    buttons->addStretch();
    buttons->addWidget(m_voteClearPushButton);
    buttons->addWidget(m_voteStopPushButton);
    page->addLayout(buttons);

    m_voteTabWidget = new QTabWidget(this);
    m_voteTabWidget->setObjectName(QStringLiteral("voteTabWidget"));
    m_voteTabWidget->setFont(panelFont(13));
    m_voteTabWidget->setTabShape(QTabWidget::Triangular);
    page->addWidget(m_voteTabWidget, 1);

    m_tabSettings = new QWidget;
    m_tabSettings->setObjectName(QStringLiteral("tabSettings"));
    auto *settingsGrid = new QGridLayout(m_tabSettings);
    settingsGrid->setObjectName(QStringLiteral("gridLayout_3"));
    settingsGrid->setHorizontalSpacing(0);
    settingsGrid->setVerticalSpacing(5);
    m_nameLabel = makeLabel(QStringLiteral("nameLabel"), 12, m_tabSettings);
    m_nameLineEdit = new CustomLineEdit(m_tabSettings);
    m_nameLineEdit->setObjectName(QStringLiteral("nameLineEdit"));
    m_nameLineEdit->setMinimumHeight(32);
    m_nameLineEdit->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    settingsGrid->addWidget(m_nameLabel, 0, 0);
    settingsGrid->addWidget(m_nameLineEdit, 0, 1, 1, 4);
    m_timeoutLabel = makeLabel(QStringLiteral("timeoutLabel"), 12, m_tabSettings);
    m_timeoutLineEdit = new CustomLineEdit(m_tabSettings);
    m_timeoutLineEdit->setObjectName(QStringLiteral("timeoutLineEdit"));
    m_timeoutLineEdit->setMinimumHeight(32);
    m_timeoutLineEdit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // This default is also where the first vote gets its timeout: initVotePage reads the text back
    // after installing the validator.
    m_timeoutLineEdit->setText(QStringLiteral("600"));
    m_secondsLabel = makeLabel(QStringLiteral("secondsLabel"), 12, m_tabSettings);
    m_questionCountPushButton = makeButton(QStringLiteral("questionCountPushButton"), 32);
    // Replaces the 32 by 32 square from makeButton with a wider shape that leaves room for the
    // caption.
    m_questionCountPushButton->setFixedWidgetSize(55, 32);
    m_questionCountPushButton->setParent(m_tabSettings);
    settingsGrid->addWidget(m_timeoutLabel, 1, 0);
    settingsGrid->addWidget(m_timeoutLineEdit, 1, 1);
    settingsGrid->addWidget(m_secondsLabel, 1, 2);
    // Column 3 holds no widget of its own in this row. Its stretch takes up the free width, which
    // keeps the timeout field and its unit together on the left and the add button at the right in
    // column 4.
    settingsGrid->setColumnStretch(3, 1);
    settingsGrid->addWidget(m_questionCountPushButton, 1, 4);
    m_questionsBox = new QScrollArea(m_tabSettings);
    m_questionsBox->setObjectName(QStringLiteral("questionsBox"));
    m_questionsBox->setStyleSheet(QStringLiteral(" border: 1px solid rgb(191,191,191);"));
    m_questionsBox->setFrameShape(QFrame::NoFrame);
    // With the content resized to the viewport, the question editors follow the width of the
    // panel, so the box scrolls vertically only. The content widget itself is set in initVotePage.
    m_questionsBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_questionsBox->setWidgetResizable(true);
    settingsGrid->addWidget(m_questionsBox, 2, 0, 1, 5);
    // The tab is added without a caption. retranslateForm finds each tab by its page widget and
    // sets the text, so the tabs can be reordered without touching the captions.
    m_voteTabWidget->addTab(m_tabSettings, QString());

    // Builds one result tab, used for both views so that they stay alike: Select All and Select
    // None at the top right, a list below them and a scroll area for the answers. The five widgets
    // go out through the pointer arguments, and the tab itself is returned. The list keeps a
    // height of 125 to 150 pixels, so the scroll area gets the remaining space. Its content is not
    // set here.
    const auto resultTab = [this](const QString &tabName, const QString &buttonsName,
                                  CustomWidget **selectAll, const QString &selectAllName,
                                  CustomWidget **selectNone, const QString &selectNoneName,
                                  QListWidget **list, const QString &listName, QScrollArea **area,
                                  const QString &areaName, QWidget **buttonsHolder) {
        auto *tab = new QWidget;
        tab->setObjectName(tabName);
        auto *column = new QVBoxLayout(tab);
        auto *row = new QHBoxLayout;
        row->addStretch();
        *buttonsHolder = new QWidget(tab);
        (*buttonsHolder)->setObjectName(buttonsName);
        auto *inside = new QHBoxLayout(*buttonsHolder);
        inside->setSpacing(5);
        inside->setContentsMargins(0, 0, 0, 0);
        *selectAll = makeButton(selectAllName, 50);
        *selectNone = makeButton(selectNoneName, 50);
        (*selectAll)->setParent(*buttonsHolder);
        (*selectNone)->setParent(*buttonsHolder);
        inside->addWidget(*selectAll);
        inside->addWidget(*selectNone);
        row->addWidget(*buttonsHolder);
        column->addLayout(row);
        *list = new QListWidget(tab);
        (*list)->setObjectName(listName);
        (*list)->setFont(panelFont(11));
        (*list)->setMinimumHeight(125);
        (*list)->setMaximumHeight(150);
        (*list)->setEditTriggers(QAbstractItemView::NoEditTriggers);
        (*list)->setAlternatingRowColors(true);
        (*list)->setSelectionMode(QAbstractItemView::ExtendedSelection);
        column->addWidget(*list);
        *area = new QScrollArea(tab);
        (*area)->setObjectName(areaName);
        (*area)->setWidgetResizable(true);
        column->addWidget(*area, 1);
        return tab;
    };
    // The by-question tab has the question list, question buttons and question scroll area, but
    // its button holder is stored in m_widgetStudentButtons. The by-student tab likewise uses
    // m_widgetQuestionButtons. When showing or hiding a holder, go by the tab it sits on, not by
    // its name.
    m_tabResultsByQuestion =
        resultTab(QStringLiteral("tabResultsByQuestion"), QStringLiteral("widgetStudentButtons"),
                  &m_questionSelectAllPushButton, QStringLiteral("questionSelectAllPushButton"),
                  &m_questionSelectNonePushButton, QStringLiteral("questionSelectNonePushButton"),
                  &m_questionListWidget, QStringLiteral("questionListWidget"), &m_questionScrollArea,
                  QStringLiteral("questionScrollArea"), &m_widgetStudentButtons);
    m_voteTabWidget->addTab(m_tabResultsByQuestion, QString());
    m_tabResultsByStudent =
        resultTab(QStringLiteral("tabResultsByStudent"), QStringLiteral("widgetQuestionButtons"),
                  &m_studentSelectAllPushButton, QStringLiteral("studentSelectAllPushButton"),
                  &m_studentSelectNonePushButton, QStringLiteral("studentSelectNonePushButton"),
                  &m_studentListWidget, QStringLiteral("studentListWidget"), &m_studentScrollArea,
                  QStringLiteral("studentScrollArea"), &m_widgetQuestionButtons);
    m_voteTabWidget->addTab(m_tabResultsByStudent, QString());
    m_voteTabWidget->setCurrentWidget(m_tabSettings);
    return m_pageVote;
}

// Builds a page with only a title bar. The layout is kept in m_sendFileLayout so that content can
// be added later, and the stretch holds the title at the top in the meantime. A widget appended
// after the stretch shares the free height with it, so the position of an insertion matters.
QWidget *TeacherForm::buildSendFilePage()
{
    m_pageSendFile = new CustomWidget;
    m_pageSendFile->setObjectName(QStringLiteral("pageSendFile"));
    m_sendFileLayout = new QVBoxLayout(m_pageSendFile);
    m_sendFileLayout->setContentsMargins(0, 0, 0, 0);
    m_titleSendFile = buildTitle(QStringLiteral("titleSendFile"), QStringLiteral("labelTitle3"),
                                 QStringLiteral("Send File"), QStringLiteral("buttonHide2"), &m_labelTitle3,
                                 &m_buttonHide2);
    m_sendFileLayout->addWidget(m_titleSendFile);
    m_sendFileLayout->addStretch();
    return m_pageSendFile;
}

// Sets the texts that belong to the current language on widgets that already exist, so it can be
// run again. It does not cover the title bars or the button captions: those are translated in the
// page builders, applyPanelStyle and initVotePage.
void TeacherForm::retranslateForm()
{
    setWindowTitle(tr("Teacher panel"));
    m_teacherNameLabel->setText(tr("Teacher Name"));
    m_classNameLabel->setText(tr("Class Name"));
    m_classPasswordLabel->setText(tr("Password"));
    // The labels are assigned by position, so their order must follow the Column enum.
    m_studentTree->setHeaderLabels({tr("Name"), tr("Status"), tr("Team"), tr("ID"), tr("Send File")});
    m_teacherId->setToolTip(
        tr("<html><head/><body><p>Teacher Id that should be provided to Student that connect via manually "
           "added classes. Id is valid until application restart and is<span style=\" font-weight:600;\"> "
           "case sensitive</span>.</p></body></html>"));
    m_nameLabel->setText(tr("Name:"));
    m_timeoutLabel->setText(tr("Timeout:"));
    m_secondsLabel->setText(tr("  Seconds"));
    m_voteTabWidget->setTabText(m_voteTabWidget->indexOf(m_tabSettings), tr("Vote Settings"));
    m_voteTabWidget->setTabText(m_voteTabWidget->indexOf(m_tabResultsByQuestion), tr("Results by question"));
    m_voteTabWidget->setTabText(m_voteTabWidget->indexOf(m_tabResultsByStudent), tr("Results by student"));
    if (m_voteSavePushButton)
        m_voteSavePushButton->setToolTip(tr("Save the vote on disk"));
}

// Sets the icons and tooltip of a button and, if there is a caption, records its style and fits
// the text. With an empty caption it returns early, so the button stays out of m_iconTextTypes and
// keeps its icon only.
void TeacherForm::configureWidget(CustomWidget *w, const QString &icon, const QString &iconActive,
                                  const QString &tip, const QString &text, IconTextType type)
{
    w->setIconPaths(icon, iconActive);
    w->setToolTip(tip);
    if (text.isEmpty())
        return;
    // The style is remembered per button because the fitted text alone does not tell which
    // alignment, colour and size it came from. Configuring the same button again replaces its
    // entry.
    m_iconTextTypes.insert(w, type);
    w->setTextElided(true);
    fitButtonText(w, text, type);
}

// The variant for buttons without a separate active icon. Unlike the other overload it has no
// early return, so the button is recorded in m_iconTextTypes whatever its caption is.
void TeacherForm::configureWidget(CustomWidget *w, const QString &icon, const QString &tip,
                                  const QString &text, IconTextType type)
{
    w->setIconPaths(icon, QString());
    w->setToolTip(tip);
    m_iconTextTypes.insert(w, type);
    w->setTextElided(true);
    fitButtonText(w, text, type);
}

// Gives the built widgets their theme names, icons and captions. Call it after buildForm and once
// m_voteButton and m_sendFileButton are set, since both are dereferenced at the end. Captions and
// tooltips are translated at the moment it runs.
void TeacherForm::applyPanelStyle()
{
    // The casts succeed only because both pages were created as CustomWidget. Turning one into a
    // plain QWidget would still compile, but the cast would give null and the call in the loop
    // would crash.
    for (CustomWidget *widget : {m_widgetSession, qobject_cast<CustomWidget *>(m_pageVote),
                                 qobject_cast<CustomWidget *>(m_pageSendFile)})
        widget->setThemeObject(QStringLiteral("TeacherPanel"));
    for (CustomWidget *title : {m_titleSession, m_titleVote, m_titleSendFile})
        title->setThemeObject(QStringLiteral("TeacherPanelTitle"));
    for (CustomWidget *button : {m_createTeamPushButton, m_disbandTeamPushButton})
        button->setThemeObject(QStringLiteral("TeacherPanelButton"));
    for (CustomWidget *widget : {m_teacherNameWidget, m_classNameWidget, m_classPasswordWidget})
        widget->setThemeObject(QStringLiteral("TeacherPanelWidget"));
    m_studentTree->header()->setStyleSheet(
        QStringLiteral("QHeaderView::section {background-color: rgb(71,75,85); color: rgb(255,255,255)}"));
    m_voteTabWidget->tabBar()->setObjectName(QStringLiteral("voteTabBar"));
    m_openClassPushButton->setGrayOnDisable(false);
    m_closeClassPushButton->setGrayOnDisable(false);

    // One table row per button. Only the file name of the normal icon is listed: the loops add the
    // folder and derive the active icon with activeIcon, so "Watch.png" needs a "WatchActive.png"
    // beside it.
    struct Styled
    {
        CustomWidget *button;
        const char *icon;
        QString tip;
        QString caption;
    };
    const QList<Styled> classButtons{{m_openClassPushButton, "Start.png", tr("Open"), tr("Start")},
                                     {m_closeClassPushButton, "Stop.png", tr("Close"), tr("Stop")}};
    for (const Styled &each : classButtons) {
        const QString icon = TeacherIcons + QLatin1String(each.icon);
        configureWidget(each.button, icon, activeIcon(icon), each.tip, each.caption, ClassButton);
    }
    const QList<Styled> roleButtons{
        {m_watchPushButton, "Watch.png", tr("Watch"), tr("Watch")},
        {m_presentPushButton, "Present.png", tr("Present"), tr("Present")},
        {m_collaboratePushButton, "Collaborate.png", tr("Collaborate"), tr("Collaborate")},
        {m_workAlonePushButton, "OneWorking.png", tr("Work Alone"), tr("One Working")},
        {m_allWatchPushButton, "AllWatching.png", tr("All Watch"), tr("All Watching")},
        {m_allWorkAlonePushButton, "AllWorking.png", tr("All Work Alone"), tr("All Working")}};
    for (const Styled &each : roleButtons) {
        const QString icon = TeacherIcons + QLatin1String(each.icon);
        configureWidget(each.button, icon, activeIcon(icon), each.tip, each.caption, RoleButton);
    }
    m_createTeamPushButton->setText(tr("Create a team"), Qt::AlignCenter);
    m_disbandTeamPushButton->setText(tr("Disband a team"), Qt::AlignCenter);
    configureWidget(m_voteStopPushButton, VoteIcons + QStringLiteral("Stop.png"), tr("Stop Vote"), tr("Stop"),
                    VoteButton);
    for (CustomWidget *hide : {m_buttonHide1, m_buttonHide2, m_buttonHide3})
        hide->setIconPaths(HideIcon);
    m_voteButton->setBackgroundImagePaths(TeacherIcons + QStringLiteral("ButtonVote.png"),
                                          TeacherIcons + QStringLiteral("ButtonVoteActive.png"));
    m_sendFileButton->setBackgroundImagePaths(TeacherIcons + QStringLiteral("ButtonSendFile.png"),
                                              TeacherIcons + QStringLiteral("ButtonSendFileActive.png"));
}

// Finishes the vote page: scrolling by dragging, button looks, the container for the question
// editors and the timeout. The order in the last part matters, because continueClear runs on a
// page whose container and validator are already in place.
void TeacherForm::initVotePage()
{
    // The scroll areas can be dragged with the left mouse button as well. The two lists react to
    // touch only, which leaves mouse dragging free for their extended selection.
    for (QScrollArea *area : {m_studentScrollArea, m_questionScrollArea, m_questionsBox})
        QScroller::grabGesture(area->viewport(), QScroller::LeftMouseButtonGesture);
    for (QListWidget *list : {m_studentListWidget, m_questionListWidget})
        QScroller::grabGesture(list->viewport(), QScroller::TouchGesture);

    for (CustomWidget *button : {m_studentSelectAllPushButton, m_questionSelectAllPushButton})
        configureWidget(button, VoteIcons + QStringLiteral("SelectAll.png"), tr("Select All"),
                        tr("Select\nAll"), SelectButton);
    for (CustomWidget *button : {m_studentSelectNonePushButton, m_questionSelectNonePushButton})
        configureWidget(button, VoteIcons + QStringLiteral("SelectNone.png"), tr("Select None"),
                        tr("Select\nNone"), SelectButton);
    // The add button uses the class button style, not the vote style of the buttons in the row
    // above the tabs.
    configureWidget(m_questionCountPushButton, VoteIcons + QStringLiteral("AddQuestion.png"),
                    tr("Add question"), tr("Add"), ClassButton);
    configureWidget(m_voteClearPushButton, VoteIcons + QStringLiteral("Clear.png"), tr("Clear vote"),
                    tr("Clear"), VoteButton);
    configureWidget(m_voteLoadPushButton, VoteIcons + QStringLiteral("Open.png"), tr("Load vote"), tr("Open"),
                    VoteButton);
    configureWidget(m_voteSavePushButton, VoteIcons + QStringLiteral("Save.png"),
                    tr("Save vote to external file"), tr("Save"), VoteButton);
    configureWidget(m_voteSendPushButton, VoteIcons + QStringLiteral("Start.png"), tr("Start vote"),
                    tr("Start"), VoteButton);
    for (CustomWidget *button : {m_voteStopPushButton, m_voteSavePushButton, m_voteClearPushButton})
        button->setBackgroundImagePaths(QString(), VoteIcons + QStringLiteral("BackgroundActive.png"));

    m_questionHolder = new QWidget;
    m_questionHolder->setObjectName(QStringLiteral("holder"));
    // The holder gets its layout before it is handed to the scroll area, as QScrollArea requires
    // for the content to show. setWidget then takes ownership of the holder.
    m_questionHolderLayout = new QVBoxLayout(m_questionHolder);
    // Top alignment keeps a few question editors packed under each other instead of spread over
    // the full height of the box.
    m_questionHolderLayout->setAlignment(Qt::AlignTop);
    m_questionsBox->setWidget(m_questionHolder);

    // The validator limits typing to whole numbers from 0 to the configured maximum. It does not
    // check text set from code, so the default set in buildVotePage is not tested against the
    // maximum.
    m_timeoutLineEdit->setValidator(new QIntValidator(0, Settings::instance()->maxVoteTimeout(), this));
    // The field is in seconds and the vote takes the value times 1000, so the default 600 becomes
    // 600000. An empty field would give 0. The product is an int, which holds up to 2147483
    // seconds.
    m_vote.setTimeout(m_timeoutLineEdit->text().toInt() * 1000);
    continueClear(true);
    // Disabling the send button comes last, so it holds whatever continueClear did to the button.
    m_voteSendPushButton->setEnabled(false);
}

// Connects the form's widgets to its slots. Call it once after the widgets exist, as a second call
// would run each slot twice per signal. The slots named on_..._clicked follow Qt's automatic
// naming scheme and the object names match it, so adding QMetaObject::connectSlotsByName would
// double those connections as well.
void TeacherForm::connectForm()
{
    connect(m_openClassPushButton, &CustomWidget::clicked, this,
            &TeacherForm::on_openClassPushButton_clicked);
    connect(m_closeClassPushButton, &CustomWidget::clicked, this,
            &TeacherForm::on_closeClassPushButton_clicked);
    // textChanged, unlike textEdited, also fires when code sets the text, so a name filled in by
    // setTeacherName takes the same path as a typed one.
    connect(m_teacherNameLineEdit, &QLineEdit::textChanged, this,
            &TeacherForm::on_teacherNameLineEdit_textChanged);
    connect(m_watchPushButton, &CustomWidget::clicked, this, &TeacherForm::on_watchPushButton_clicked);
    connect(m_presentPushButton, &CustomWidget::clicked, this, &TeacherForm::on_presentPushButton_clicked);
    connect(m_collaboratePushButton, &CustomWidget::clicked, this,
            &TeacherForm::on_collaboratePushButton_clicked);
    connect(m_workAlonePushButton, &CustomWidget::clicked, this,
            &TeacherForm::on_workAlonePushButton_clicked);
    connect(m_allWatchPushButton, &CustomWidget::clicked, this, &TeacherForm::on_allWatchPushButton_clicked);
    connect(m_allWorkAlonePushButton, &CustomWidget::clicked, this,
            &TeacherForm::on_allWorkAlonePushButton_clicked);
    connect(m_createTeamPushButton, &CustomWidget::clicked, this,
            &TeacherForm::on_createTeamPushButton_clicked);
    connect(m_disbandTeamPushButton, &CustomWidget::clicked, this,
            &TeacherForm::on_disbandTeamPushButton_clicked);
    // A click on a row reaches two slots, on_studentTreeWidget_itemClicked with the item and
    // column and clicked with the model index. An action placed in both would run twice for one
    // click.
    connect(m_studentTree, &QTreeWidget::itemClicked, this, &TeacherForm::on_studentTreeWidget_itemClicked);
    connect(m_studentTree, &QTreeWidget::itemSelectionChanged, this, &TeacherForm::onSelectionChanged);
    connect(m_studentTree, &QTreeWidget::clicked, this, &TeacherForm::clicked);

    connect(m_voteButton, &CustomWidget::clicked, this, &TeacherForm::buttonVoteClicked);
    connect(m_sendFileButton, &CustomWidget::clicked, this, &TeacherForm::buttonSendFileClicked);
    connect(this, &CustomWidget::showAnimationEnded, this, &TeacherForm::onShowAnimationEnded);
    // Each page has its own hide button in its title bar, and all three close the whole panel, not
    // just their page.
    for (CustomWidget *hide : {m_buttonHide1, m_buttonHide2, m_buttonHide3})
        connect(hide, &CustomWidget::clicked, this, &TeacherForm::hideWidget);
    connect(m_studentSelectAllPushButton, &CustomWidget::clicked, this,
            &TeacherForm::studentSelectAllPushButtonClicked);
    connect(m_studentSelectNonePushButton, &CustomWidget::clicked, this,
            &TeacherForm::studentSelectNonePushButtonClicked);
    connect(m_questionSelectAllPushButton, &CustomWidget::clicked, this,
            &TeacherForm::questionSelectAllPushButtonClicked);
    connect(m_questionSelectNonePushButton, &CustomWidget::clicked, this,
            &TeacherForm::questionSelectNonePushButtonClicked);

    connect(m_voteSendPushButton, &CustomWidget::clicked, this, &TeacherForm::on_voteSendPushButton_clicked);
    connect(m_voteStopPushButton, &CustomWidget::clicked, this, &TeacherForm::on_voteStopPushButton_clicked);
    connect(m_voteSavePushButton, &CustomWidget::clicked, this, &TeacherForm::on_voteSavePushButton_clicked);
    connect(m_voteLoadPushButton, &CustomWidget::clicked, this, &TeacherForm::on_voteLoadPushButton_clicked);
    connect(m_voteClearPushButton, &CustomWidget::clicked, this,
            &TeacherForm::on_voteClearPushButton_clicked);
    connect(m_questionCountPushButton, &CustomWidget::clicked, this,
            &TeacherForm::on_questionCountPushButton_clicked);
    // The selection signals fire for changes made by code too, so selecting or clearing rows from
    // a slot also runs these handlers.
    connect(m_studentListWidget, &QListWidget::itemSelectionChanged, this,
            &TeacherForm::on_studentListWidget_itemSelectionChanged);
    connect(m_questionListWidget, &QListWidget::itemSelectionChanged, this,
            &TeacherForm::on_questionListWidget_itemSelectionChanged);
    // editingFinished comes on Return or when the field loses focus, not on every key. For the
    // timeout field Qt holds it back while the validator does not accept the text, so an empty
    // field does not reach the slot.
    connect(m_nameLineEdit, &QLineEdit::editingFinished, this, &TeacherForm::on_nameLineEdit_editingFinished);
    connect(m_timeoutLineEdit, &QLineEdit::editingFinished, this,
            &TeacherForm::on_timeoutLineEdit_editingFinished);
}
