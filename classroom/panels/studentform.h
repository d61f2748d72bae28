#pragma once

#include "classroom/peerdata.h"
#include "classroom/tamsel.h"
#include "widgets/customwidget.h"

#include <QHostAddress>
#include <QStringList>

class CustomLineEdit;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class Student;

// The student's window onto the classroom: the classes heard on the network, joining one with
// its password, the state of the connection and leaving.
class StudentForm : public CustomWidget
{
    Q_OBJECT

public:
    static constexpr int PasswordLength = 4;

    explicit StudentForm(QWidget *parent = nullptr);

    void setStudent(Student *student);
    QTreeWidget *classTree() const { return m_classTree; }
    QString status() const;

signals:
    void joinClass(QString classId, QString classPassword);
    void joinClassWithIp(QString classIp, QString teacherId, QString classPassword);
    void leaveClass();
    void studentNameChange(QString newName);
    void studentInClass(bool inClass, QString className);
    void isDocumentSaved();

public slots:
    void setClassLeft();
    void setClassJoined(QString classId);
    void setConnectingToClass();
    void onClassJoinRejected(QString reason = QString());
    void onClassJoinAllowed();
    void peerChanged(PeerData data, QHostAddress address);
    void peerRemoved(QString peerId);
    void on_joinClassPushButton_clicked();
    void on_leaveClassPushButton_clicked();
    void performClassLeave(bool doLeave);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildForm();
    QTreeWidgetItem *findClassItem(const QString &id) const;

    QString m_teacherId;
    CustomLineEdit *m_studentNameLineEdit = nullptr;
    CustomLineEdit *m_classPasswordLineEdit = nullptr;
    QLabel *m_classStatusLabel = nullptr;
    QTreeWidget *m_classTree = nullptr;
    QPushButton *m_joinClassPushButton = nullptr;
    QPushButton *m_leaveClassPushButton = nullptr;
};
