#pragma once

#include "board/tamsel.h"
#include "board/voteeditor.h"
#include "classroom/peerdata.h"
#include "classroom/uifileinfo.h"
#include "classroom/vote.h"
#include "widgets/customwidget.h"

#include <QBrush>
#include <QHash>
#include <QHostAddress>
#include <QMap>
#include <QModelIndex>
#include <QPixmap>
#include <QPointer>
#include <QSize>

class CustomLineEdit;
class QLabel;
class QListWidget;
class QScrollArea;
class QStackedWidget;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;
class Teacher;
class TeacherVoteQuestion;

// The teacher's classroom panel, sliding over the board from a window edge, with three pages:
// the session (opening and closing the class, the students who joined with their status, roles
// and teams), the votes (editing, sending, results) and sending files. It talks to the teacher
// peer, which lives in its own thread, only through queued signals; what it shows is what the
// peer reported.
class TeacherForm : public CustomWidget, public VoteEditor
{
    Q_OBJECT

public:
    // The caption style of a panel button: alignment, colour and first pixel size.
    enum IconTextType { RoleButton = 1, ClassButton = 2, VoteButton = 3, SelectButton = 4 };
    // Columns of the student tree; the peer id is in the hidden one, the team number in the one
    // headed "ID".
    enum Column { NameColumn = 0, StatusColumn = 1, IdColumn = 2, TeamColumn = 3, SendFileColumn = 4 };
    static constexpr int AddressRole = Qt::UserRole + 4;
    // The class password field takes at most this many characters.
    static constexpr int PasswordLength = 4;

    explicit TeacherForm(QWidget *parent = nullptr);
    ~TeacherForm() override;

    void setTeacher(Teacher *teacher);
    void setClassCredentials(QString name, QString password);
    // Fills the teacher name field, which also renames the teacher peer.
    void setTeacherName(const QString &name);
    QString teacherName() const;
    bool isClassOpen() const { return m_classOpen; }
    QTreeWidget *studentTree() const { return m_studentTree; }
    static QString roleDisplayText(int role);
    // The file-exchange panel of the send-file page; until one is given the page and the
    // send-file column stay out of sight.
    void setFileExchangePanel(QWidget *panel);
    // Opens the panel on the page that holds the file-exchange panel.
    void showSendFilePage();
    CustomWidget *voteButton() const { return m_voteButton; }
    CustomWidget *sendFileButton() const { return m_sendFileButton; }
    // The icon of a student row's send-file column, at the panel's scale.
    QPixmap sendFileIcon() const { return m_sendFileIcon; }

    // The vote being edited, and the page vote object it belongs to.
    void setVote(const Vote &vote);
    Vote vote() const { return m_vote; }
    void setVoteObjectId(const QString &id);
    bool isVoteRunning() const { return m_voteRunning; }
    QList<TeacherVoteQuestion *> questionEditors() const;
    void addQuestions(int count);
    QString statusText() const;

    // VoteEditor
    QString voteObjectId() const override { return m_voteObjectId; }
    void clearVoteObject() override;
    void openVoteObject(BObject *object) override;
    void storeVote(BObject *object) const override;

    // The fitted caption of a panel button; a type outside 1 to 4 leaves the button unchanged.
    static void fitButtonText(CustomWidget *button, const QString &text, int type);
    // "..." and the last ten characters of an interface name longer than 13.
    static QString shortInterfaceName(const QString &name);

signals:
    void openClass(QString name, QString password);
    void closeClass();
    void teacherNameChange(QString newName);
    void studentChangeRole(Tamsel::Role role, QString id);
    void onSaveChangesBeforeStudentPromote();
    void saveUndoStateBeforeStudentPromoted();
    void restoreUndoStateAfterStudentPromoted();
    void setTeacherRole(Tamsel::Role role);
    void createStudentTeam(int teamIndex, QStringList members);
    void disbandStudentTeam(int teamIndex);
    void sendFileToPeer(UiFileInfo filePeerInfo);
    void startVote(Vote vote);
    void endVote(bool silent = false);
    void clearVoteAnswers();
    void voteEditingFinished(bool accepted);
    void setVoteXml(QString vote);
    void blockPaintingUi(bool block);

public slots:
    void setSessionButton(QWidget *button);
    void showWidget(bool showLower = false);
    void hideWidget();
    void setCloseModeForUi();
    void on_openClassPushButton_clicked();
    void on_closeClassPushButton_clicked();
    void updateScale();
    void showVoteTab();
    // The main window saved the document before a promotion.
    void continueStudentPresentAfterSave();

protected slots:
    void peerChanged(PeerData data, QHostAddress address);
    void peerRemoved(QString peerId);
    void classClosed();

    // Roles and teams (teacherform_roles.cpp)
    void on_watchPushButton_clicked();
    void on_presentPushButton_clicked();
    void on_collaboratePushButton_clicked();
    void on_workAlonePushButton_clicked();
    void on_allWatchPushButton_clicked();
    void on_allWorkAlonePushButton_clicked();
    void on_createTeamPushButton_clicked();
    void on_disbandTeamPushButton_clicked();
    void on_studentTreeWidget_itemClicked(QTreeWidgetItem *item, int column);
    void onSelectionChanged();
    void studentPresent(bool collaborate = false);
    void continueOnPresent(bool result);
    void continueOnCollaborate(bool result);
    void continueWorkAlone(bool result);
    void continueAllWorkAlone(bool result);

    // Votes (teacherform_vote.cpp, teacherform_voteresults.cpp)
    void buttonVoteClicked();
    void on_voteSendPushButton_clicked();
    void on_voteStopPushButton_clicked();
    void on_voteSavePushButton_clicked();
    void on_voteLoadPushButton_clicked();
    void on_voteClearPushButton_clicked();
    void continueClear(bool result);
    void continueVoteSave(bool result);
    void doSaveVotes(bool saveAnswers);
    void on_questionCountPushButton_clicked();
    void populateVoteResults();
    void studentSelectAllPushButtonClicked();
    void studentSelectNonePushButtonClicked();
    void questionSelectAllPushButtonClicked();
    void questionSelectNonePushButtonClicked();
    void on_studentListWidget_itemSelectionChanged();
    void on_questionListWidget_itemSelectionChanged();
    void on_nameLineEdit_editingFinished();
    void on_timeoutLineEdit_editingFinished();
    void uiToVote();
    void voteParsed(Vote vote);
    void votingFinished(Vote vote);
    void voteReceived(QString peerId, QString peerName, QString quizId, QStringList answers);
    void onVoteStateChanged(bool isRunning);

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private slots:
    void onClassNameTextChanged(QString text);
    void on_teacherNameLineEdit_textChanged(QString text);
    void onReadyToPresent(QString peerId, bool ready);
    void onNeedHelp(QString peerId, bool needHelp);
    // The count of connections refused since the class opened, under the student list.
    void onConnectionsRefused(int count);
    void clicked(QModelIndex index);
    void buttonSessionClicked();
    void buttonSendFileClicked();
    void onShowAnimationEnded();
    void buttonSessionGeometryChanged(QRect rect);

private:
    // The form (teacherform_form.cpp)
    void buildForm();
    QWidget *buildSessionPage();
    QWidget *buildVotePage();
    QWidget *buildSendFilePage();
    CustomWidget *buildTitle(const QString &name, const QString &labelName, const QString &text,
                             const QString &hideName, QLabel **label, CustomWidget **hide);
    CustomWidget *makeButton(const QString &name, int side);
    void applyPanelStyle();
    void initVotePage();
    void retranslateForm();
    void configureWidget(CustomWidget *w, const QString &icon, const QString &iconActive, const QString &tip,
                         const QString &text, IconTextType type);
    void configureWidget(CustomWidget *w, const QString &icon, const QString &tip, const QString &text,
                         IconTextType type);
    void connectForm();
    void showLocalAddresses();
    void showPage(QWidget *page, CustomWidget *button);

    // The student rows (teacherform_students.cpp)
    QTreeWidgetItem *findStudentItem(const QString &id) const;
    void updateStudentStatus(const QString &id, const QString &roleText);
    void markRow(QTreeWidgetItem *item, const QString &mark, const QBrush &brush);
    QList<QTreeWidgetItem *> allRows() const;

    // Roles and teams (teacherform_roles.cpp)
    void studentRoleChangeRequest(Tamsel::Role role, const QList<QTreeWidgetItem *> &rows);
    void studentRoleChangeRequest(Tamsel::Role role, QTreeWidgetItem *row);
    void setAllStudentsRole(Tamsel::Role role);
    bool isAnyStudentPresenting() const;
    // The role a row's student was last given, without the help or ready mark.
    QString roleTextOf(const QTreeWidgetItem *row) const;
    int nextTeamIndex() const;
    void updateRoleButtons();
    bool promotionNeedsSafeguard(bool collaborate) const;
    void promoteStudent(bool collaborate);

    // Votes (teacherform_vote.cpp, teacherform_voteresults.cpp)
    void updateVoteButtons();
    void voteToUi();
    void fillResultLists();
    QWidget *newResultHolder(QScrollArea *area, const QString &name);
    void addAnswerEntry(QWidget *holder, const QString &question, const QStringList &peerFilter);
    QString askVoteFileName(bool save);

    QSize m_hintSize{-1, -1};
    QSize m_shownSize{-1, -1};
    QString m_readyToPresentText;
    QString m_needsHelpText;
    bool m_collaborationActive = false;
    // The promotion waiting for the main window's save was asked for by Collaborate.
    bool m_collaborateAfterSave = false;
    bool m_firstShow = true;
    QBrush m_defaultForeground;
    QHash<QString, QString> m_roleTextById;
    QHash<QString, bool> m_needHelpById;
    bool m_classOpen = false;
    QPixmap m_sendFileIcon;
    QPixmap m_sendFileActiveIcon;
    QPointer<CustomWidget> m_sessionButton;
    CustomWidget *m_sendFileButton = nullptr;
    QMap<CustomWidget *, IconTextType> m_iconTextTypes;
    bool m_voteRunning = false;
    Vote m_vote;
    QString m_voteObjectId;
    CustomWidget *m_voteButton = nullptr;
    QPointer<QWidget> m_studentResultsHolder;
    QPointer<QWidget> m_questionResultsHolder;
    // While the editor is filled from a vote, its own edits must not rebuild the vote.
    bool m_fillingEditor = false;
    QPointer<QWidget> m_fileExchangePanel;

    // The form's widgets
    QStackedWidget *m_stackedWidget = nullptr;
    QWidget *m_pageSession = nullptr;
    QWidget *m_pageVote = nullptr;
    QWidget *m_pageSendFile = nullptr;
    CustomWidget *m_titleSession = nullptr;
    CustomWidget *m_titleVote = nullptr;
    CustomWidget *m_titleSendFile = nullptr;
    QLabel *m_labelTitle = nullptr;
    QLabel *m_labelTitle2 = nullptr;
    QLabel *m_labelTitle3 = nullptr;
    CustomWidget *m_buttonHide1 = nullptr;
    CustomWidget *m_buttonHide2 = nullptr;
    CustomWidget *m_buttonHide3 = nullptr;
    CustomWidget *m_widgetSession = nullptr;
    CustomWidget *m_teacherNameWidget = nullptr;
    CustomWidget *m_classNameWidget = nullptr;
    CustomWidget *m_classPasswordWidget = nullptr;
    QLabel *m_teacherNameLabel = nullptr;
    QLabel *m_classNameLabel = nullptr;
    QLabel *m_classPasswordLabel = nullptr;
    CustomLineEdit *m_teacherNameLineEdit = nullptr;
    CustomLineEdit *m_classNameLineEdit = nullptr;
    CustomLineEdit *m_classPasswordEdit = nullptr;
    CustomWidget *m_openClassPushButton = nullptr;
    CustomWidget *m_closeClassPushButton = nullptr;
    CustomWidget *m_presentPushButton = nullptr;
    CustomWidget *m_watchPushButton = nullptr;
    CustomWidget *m_allWatchPushButton = nullptr;
    CustomWidget *m_allWorkAlonePushButton = nullptr;
    CustomWidget *m_workAlonePushButton = nullptr;
    CustomWidget *m_collaboratePushButton = nullptr;
    CustomWidget *m_createTeamPushButton = nullptr;
    CustomWidget *m_disbandTeamPushButton = nullptr;
    QTreeWidget *m_studentTree = nullptr;
    QLabel *m_teacherIp = nullptr;
    QLabel *m_teacherId = nullptr;
    QLabel *m_statusLabel = nullptr;
    QVBoxLayout *m_sendFileLayout = nullptr;

    CustomWidget *m_voteLoadPushButton = nullptr;
    CustomWidget *m_voteSavePushButton = nullptr;
    CustomWidget *m_voteSendPushButton = nullptr;
    CustomWidget *m_voteClearPushButton = nullptr;
    CustomWidget *m_voteStopPushButton = nullptr;
    QLayout *m_voteButtonsLayout = nullptr;
    QTabWidget *m_voteTabWidget = nullptr;
    QWidget *m_tabSettings = nullptr;
    QWidget *m_tabResultsByQuestion = nullptr;
    QWidget *m_tabResultsByStudent = nullptr;
    QLabel *m_nameLabel = nullptr;
    CustomLineEdit *m_nameLineEdit = nullptr;
    QLabel *m_timeoutLabel = nullptr;
    CustomLineEdit *m_timeoutLineEdit = nullptr;
    QLabel *m_secondsLabel = nullptr;
    CustomWidget *m_questionCountPushButton = nullptr;
    QScrollArea *m_questionsBox = nullptr;
    QWidget *m_questionHolder = nullptr;
    QVBoxLayout *m_questionHolderLayout = nullptr;
    QWidget *m_widgetStudentButtons = nullptr;
    QWidget *m_widgetQuestionButtons = nullptr;
    CustomWidget *m_questionSelectAllPushButton = nullptr;
    CustomWidget *m_questionSelectNonePushButton = nullptr;
    CustomWidget *m_studentSelectAllPushButton = nullptr;
    CustomWidget *m_studentSelectNonePushButton = nullptr;
    QListWidget *m_questionListWidget = nullptr;
    QListWidget *m_studentListWidget = nullptr;
    QScrollArea *m_questionScrollArea = nullptr;
    QScrollArea *m_studentScrollArea = nullptr;
};
