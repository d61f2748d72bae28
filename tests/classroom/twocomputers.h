#pragma once

#include "programdriver.h"

#include <QProcess>
#include <QSize>
#include <QString>
#include <QTemporaryDir>

// Two computers for a test of two copies of the program: two network namespaces joined by a veth
// pair, every route of each over the pair, so that heartbeats, multicast and broadcast included,
// reach only the other namespace. The names carry the test's pid.
class Namespaces
{
public:
    Namespaces();
    ~Namespaces();

    bool create();
    // The student's end of the cable goes down: nothing it sent last reaches the teacher.
    bool cutStudent();
    // Another computer on the teacher's side of the cable, at the address.
    bool addTeacherSideAddress(const QString &address);

    QString teacher;
    QString student;
    // The addresses of the two ends.
    static QString teacherAddress() { return QStringLiteral("10.219.0.1"); }
    static QString studentAddress() { return QStringLiteral("10.219.0.2"); }

private:
    static bool side(const QString &name, const QString &link, const QString &address);

    QString m_teacherLink;
    QString m_studentLink;
};

// An X server of its own for each copy, at the size of the screen it stands for.
class SecondScreen
{
public:
    ~SecondScreen();
    // Xvfb picks a free display itself and names it once it takes clients: choosing a number
    // here could race another test's server for it and end up on that test's screen.
    bool start(const QSize &size);
    QString display;

private:
    QProcess m_server;
};

// A window manager on a screen: it stacks, focuses and keeps windows on top as a desktop's does,
// so that what a user sees of the program's windows is what the test sees.
class WindowManager
{
public:
    ~WindowManager();
    // False when the machine has none; true once it manages the screen.
    bool start(const QString &display);

private:
    QTemporaryDir m_folder;
    QProcess m_manager;
};

// A class of two copies of the real program, each on a computer and a screen of its own: a
// 1920 x 1080 whiteboard for the teacher, a 1366 x 768 laptop for the student. The teacher opens
// class 5A (password 1234) from its command line as Tess; the student joins it from its panel.
class ClassOfTwo
{
public:
    // The program to start, the test's LUMORA_PROGRAM.
    explicit ClassOfTwo(const QString &program) : m_program(program) {}
    static QSize teacherScreenSize() { return QSize(1920, 1080); }
    static QSize studentScreenSize() { return QSize(1366, 768); }

    // The computers and the screens; empty, or why this machine cannot have them (a reason to skip).
    QString prepare();
    // The teacher's program with its class open; its board's window is then known.
    bool startTeacher();
    // The student's program joined to the class; its panel's window is then known.
    bool joinStudent();

    Namespaces net;
    SecondScreen teacherScreen;
    SecondScreen studentScreen;
    ProgramDriver teacher;
    ProgramDriver student;
    QString board;
    QString panel;

private:
    QString m_program;
};
