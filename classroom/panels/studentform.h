#pragma once

#include "board/tamsel.h"
#include "classroom/peerdata.h"
#include "classroom/uifileinfo.h"
#include "classroom/vote.h"
#include "widgets/customwidget.h"

#include <QHostAddress>
#include <QModelIndex>
#include <QPixmap>
#include <QPointer>
#include <QStringList>

class CustomLineEdit;
class NewClassDialog;
class QLabel;
class QTreeWidget;
class QTreeWidgetItem;
class Student;
class StudentVoteDialog;

// The student's window onto the classroom: the classes heard on the network, joining one with
// its password, the state of the connection, leaving, the help and presenting flags, votes and
// files for the teacher. It does no networking: everything goes to and comes from the student
// peer through queued signals. Its parts: studentform_class.cpp (the list, joining, leaving)
// and studentform_orders.cpp (flags, roles, votes, files, manual entries).
class StudentForm : public CustomWidget
{
    Q_OBJECT

public:
    static constexpr int PasswordLength = 4;
    // The class list's columns; the teacher's address lies in column 5 under AddressRole.
    enum Column { StatusColumn = 0, SessionColumn = 1, TeacherColumn = 2, IdColumn = 3, SendFileColumn = 4 };
    static constexpr int AddressColumn = 5;
    static constexpr int AddressRole = Qt::UserRole + 5;

    explicit StudentForm(QWidget *parent = nullptr);

    void setStudent(Student *student);
    QTreeWidget *classTree() const { return m_classTree; }
    QString status() const;
    // The panel's own record of a class being joined or joined.
    bool isInClass() const { return !m_teacherId.isEmpty(); }
    QString teacherId() const { return m_teacherId; }
    StudentVoteDialog *voteDialog() const;
    NewClassDialog *newClassDialog() const;
    CustomWidget *button(const QString &objectName) const;
    CustomLineEdit *passwordEdit() const { return m_classPassworLineEdit; }
    CustomLineEdit *nameEdit() const { return m_studentNameLineEdit; }
    // The file-exchange button and the send-file column do nothing without a file exchange:
    // they stay out of sight until one is wired to showFileExchange and sendFileToPeer.
    void setFileExchangeAvailable(bool available);

signals:
    void joinClass(QString classId, QString classPassword);
    void joinClassWithIp(QString classIp, QString teacherId, QString classPassword);
    void leaveClass();
    void studentNameChange(QString newName);
    void voteAnswers(QStringList answers);
    void sendReadyToPresentRequest(bool checked);
    void sendNeedHelpRequest(bool checked);
    void studentInClass(bool inClass, QString className);
    void isDocumentSaved();
    void sendFileToPeer(UiFileInfo filePeerInfo);
    void showNotes();

public slots:
    void setClassLeft();
    void setClassJoined(QString classId);
    void setConnectingToClass();
    void showWidget(bool showLower);
    void onClassJoinRejected(QString reason = QString());
    void onClassJoinAllowed();
    void setReadyButtonVisible(bool visible);
    void peerChanged(PeerData data, QHostAddress address);
    void peerRemoved(QString peerId);
    void peerRemoved(QStringList peerId);
    void on_joinClassPushButton_clicked();
    void on_leaveClassPushButton_clicked();
    void performClassLeave(bool doLeave);
    void on_studentNameLineEdit_textChanged(QString text);
    void roleChanged(Tamsel::Role role);
    void voteStarted(QString teacherId, QString teacherName, Vote vote);
    void voteEndedByTeacher(QString peerId, QString voteId);
    void voteFinished(bool result);
    void onWrongPassword();
    void readyToPresentRequest(bool checked);
    void needHelpRequest(bool checked);
    void clicked(QModelIndex index);
    void showSendFileDialog();
    void on_classTreeWidget_doubleClicked(QModelIndex index);
    void connectByIp();
    void addNewClass(QString ip, QString id);
    void onErrorNotification(QString title, QString message);
    void updateScale();
    // The connection to the class broke: the student is told, and one answer joins it again as
    // soon as its teacher is heard.
    void onConnectionLost(QString teacherId, QString className);
    void continueRejoin(bool result);

private:
    void fitListHeader();
    void buildForm();
    void buildList();
    void buildButtons();
    CustomWidget *addButton(const QString &name, const QString &icon, const QString &toolTip, bool round,
                            bool checkable);
    QTreeWidgetItem *findClassItem(const QString &id) const;
    void dropVoteDialog();
    static QString watchingAgainText(Tamsel::Role previous);
    void rejoinWhenHeard();
    // The message with texts from other computers inside: shown as text, never as markup.
    static void postWithPeerText(const QString &text);

    QString m_teacherId;
    // The role the teacher last gave: what the next role ends is said with it.
    Tamsel::Role m_role = Tamsel::Normal;
    // The class whose connection broke, and whether the student asked to join it again.
    QString m_rejoinTeacherId;
    bool m_rejoinWanted = false;
    CustomWidget *m_header = nullptr;
    QLabel *m_titleLabel = nullptr;
    CustomWidget *m_buttonClose = nullptr;
    QLabel *m_studentNameLabel = nullptr;
    CustomLineEdit *m_studentNameLineEdit = nullptr;
    QLabel *m_classPasswordLabel = nullptr;
    CustomLineEdit *m_classPassworLineEdit = nullptr;
    QLabel *m_availableClassesLabel = nullptr;
    QLabel *m_classStatusLabel = nullptr;
    QTreeWidget *m_classTree = nullptr;
    CustomWidget *m_joinClassPushButton = nullptr;
    CustomWidget *m_leaveClassPushButton = nullptr;
    CustomWidget *m_needHelpPushButton = nullptr;
    CustomWidget *m_sendFileButton = nullptr;
    CustomWidget *m_readyToPresentPushButton = nullptr;
    CustomWidget *m_notes = nullptr;
    CustomWidget *m_connectByIp = nullptr;
    QList<CustomWidget *> m_rowButtons;
    QPointer<StudentVoteDialog> m_voteDialog;
    QPointer<NewClassDialog> m_newClassDialog;
    QPixmap m_sendFileIcon;
};
