#pragma once

#include "app/settings/settings.h"
#include "classroom/panels/teacherform.h"
#include "classroom/teacher.h"
#include "fakestudents.h"

#include <QStringList>

class QTreeWidgetItem;

// A teacher panel with an open class, its real teacher peer and the fake students who joined it
// on real connections to the class port.
struct TeacherClass
{
    Teacher teacher{QStringLiteral("2.1.0.1901")};
    TeacherForm panel;
    FakeStudents students{QHostAddress(QHostAddress::LocalHost), Settings::instance()->tcpPort()};
    // The names of the students joined by join(), in joining order.
    QStringList names;

    // Once per test program: the settings, the classroom ports and the signal types; true when
    // the program runs in a network namespace of its own.
    static bool prepare();

    TeacherClass();
    ~TeacherClass();

    bool opened();
    // Joins the students and waits until the panel shows every one of them.
    bool join(const QStringList &newNames);
    static QString idOf(const QString &name);
    QTreeWidgetItem *row(const QString &name) const;
    QString status(const QString &name) const;
    FakePeer *student(int index) const { return students.at(index); }
    // The student at the index sends a header action ("needHelp", "leave", ...).
    void send(int index, const QString &action);
    // Selects exactly these rows by clicking them, as the teacher does.
    void select(const QStringList &chosen);
    // Presses the panel's button as a click does; false when it is missing or disabled.
    bool press(const QString &button);
};

// The texts of the notices on screen.
QStringList noticeTexts();
