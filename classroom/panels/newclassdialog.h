#pragma once

#include "widgets/customwidget.h"

class CustomDialogHeader;
class CustomLineEdit;

// Reaching a teacher whose heartbeats do not arrive: the student types the teacher computer's
// address and the class's teacher id, and the student panel lists that teacher.
class NewClassDialog : public CustomWidget
{
    Q_OBJECT

public:
    explicit NewClassDialog(QWidget *parent = nullptr);

    void showDialog();
    CustomLineEdit *teacherIpEdit() const { return m_teacherIp; }
    CustomLineEdit *teacherIdEdit() const { return m_teacherId; }

signals:
    void addNewClass(QString ip, QString teacherId);

public slots:
    void addNewTeacher();
    void closeWidget();
    void updateScale();

private:
    void buildForm();

    CustomDialogHeader *m_header = nullptr;
    CustomLineEdit *m_teacherIp = nullptr;
    CustomLineEdit *m_teacherId = nullptr;
    CustomWidget *m_buttonCancel = nullptr;
    CustomWidget *m_buttonOk = nullptr;
};
