#pragma once

#include "programdriver.h"
#include "twocomputers.h"

#include <QList>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <memory>

// The computers of a lesson: the teacher's and the students', each a network namespace of its own.
// The teacher's namespace holds a bridge that every student's cable ends on, so that heartbeats,
// multicast and broadcast included, reach every student and nothing else. The names carry the
// test's pid.
class LessonNetwork
{
public:
    explicit LessonNetwork(int students);
    ~LessonNetwork();

    bool create();
    // The student's end of its cable goes down or up again.
    bool cutStudent(int index);
    bool mendStudent(int index);

    QString teacher;
    QStringList students;
    static QString teacherAddress() { return QStringLiteral("10.219.1.1"); }

private:
    bool student(int index);

    QString m_tag;
};

// A lesson of the real program on several computers, each with a screen of its own: a 1920 x 1080
// whiteboard for the teacher, 1366 x 768 laptops for the students. The teacher opens class 5A
// (password 1234) as Tess; each student joins from its panel under its own name.
class Lesson
{
public:
    Lesson(const QString &program, const QStringList &studentNames);
    static QSize teacherScreenSize() { return QSize(1920, 1080); }
    static QSize studentScreenSize() { return QSize(1366, 768); }

    // The computers and the screens; empty, or why this machine cannot have them (a reason to skip).
    QString prepare();
    // Settings the program reads at its next start on that computer ("group/key" for a group).
    bool setTeacherSetting(const QString &key, const QVariant &value);
    // The teacher's program, with the class of its command line open unless told otherwise.
    bool startTeacher(bool openClass = true);
    // The student's program joined to the class; its panel's window is then known.
    bool joinStudent(int index);
    // The student's panel asks to join (the program may first ask about the board).
    bool pressJoin(int index);

    ProgramDriver &teacher() { return m_teacher; }
    ProgramDriver &student(int index) { return *m_students.at(index); }
    int studentCount() const { return m_students.size(); }
    QString studentName(int index) const { return m_names.at(index); }
    QString board() const { return m_board; }
    QString panel(int index) const { return m_panels.at(index); }
    LessonNetwork &network() { return m_net; }

private:
    QString m_program;
    QStringList m_names;
    LessonNetwork m_net;
    SecondScreen m_teacherScreen;
    QList<std::shared_ptr<SecondScreen>> m_studentScreens;
    ProgramDriver m_teacher;
    QList<std::shared_ptr<ProgramDriver>> m_students;
    QString m_board;
    QStringList m_panels;
};
