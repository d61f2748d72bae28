#pragma once

#include "classroom/peerdata.h"
#include "classroom/tamsel.h"
#include "widgets/customwidget.h"

#include <QBrush>
#include <QHash>
#include <QHostAddress>
#include <QPointer>

class CustomLineEdit;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class Teacher;

// The teacher's classroom panel, its session page: the teacher name, class name and password,
// opening and closing the class, and the tree of the students who joined.
class TeacherForm : public CustomWidget
{
    Q_OBJECT

public:
    // The class password field takes at most this many characters.
    static constexpr int PasswordLength = 4;

    explicit TeacherForm(QWidget *parent = nullptr);

    void setTeacher(Teacher *teacher);
    void setClassCredentials(QString name, QString password);
    // Fills the teacher name field, which also renames the teacher peer.
    void setTeacherName(const QString &name);
    bool isClassOpen() const { return m_classOpen; }
    QTreeWidget *studentTree() const { return m_studentTree; }
    static QString roleDisplayText(int role);

signals:
    void openClass(QString name, QString password);
    void closeClass();
    void teacherNameChange(QString newName);
    void onSaveChangesBeforeStudentPromote();
    void saveUndoStateBeforeStudentPromoted();
    void restoreUndoStateAfterStudentPromoted();
    void blockPaintingUi(bool block);

public slots:
    void setCloseModeForUi();
    void on_openClassPushButton_clicked();
    void on_closeClassPushButton_clicked();
    // The main window saved the document before a promotion.
    void continueStudentPresentAfterSave();

protected slots:
    void peerChanged(PeerData data, QHostAddress address);
    void peerRemoved(QString peerId);
    void classClosed();

private slots:
    void onReadyToPresent(QString peerId, bool ready);
    void onNeedHelp(QString peerId, bool needHelp);
    void onClassNameTextChanged(QString text);

private:
    void buildForm();
    QTreeWidgetItem *findStudentItem(const QString &id) const;
    void updateStudentStatus(const QString &id, const QString &roleText);
    void markRow(QTreeWidgetItem *item, const QString &mark, const QBrush &brush);

    CustomLineEdit *m_teacherNameLineEdit = nullptr;
    CustomLineEdit *m_classNameLineEdit = nullptr;
    CustomLineEdit *m_classPasswordEdit = nullptr;
    QPushButton *m_openClassPushButton = nullptr;
    QPushButton *m_closeClassPushButton = nullptr;
    QTreeWidget *m_studentTree = nullptr;
    QLabel *m_teacherId = nullptr;
    QLabel *m_statusLabel = nullptr;
    QString m_readyToPresentText;
    QString m_needsHelpText;
    QBrush m_defaultForeground;
    QHash<QString, QString> m_roleTextById;
    QHash<QString, bool> m_needHelpById;
    bool m_classOpen = false;
};
