#pragma once

#include <QProcess>
#include <QSize>
#include <QString>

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
