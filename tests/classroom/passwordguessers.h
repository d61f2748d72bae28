#pragma once

#include <QString>

class Teacher;

// Guessers of a class password: connections from several computers of the class, each trying
// one four-digit password ("0000", "0001", ... in turn) and, once answered, the next on a new
// connection. The teacher's join answers must follow the clock given; whenever no answer is
// due, the run moves it on to the next one, so that days of waiting pass in seconds.
struct GuessingRun
{
    int answered = 0;
    // On the class's clock: when the right password was let in (-1: never), and the time per
    // guess once the first third of the guesses is past.
    qint64 rightAtMs = -1;
    qint64 msPerGuess = 0;
    QString error;
};

GuessingRun guessPasswords(Teacher &teacher, qint64 &clockMs, int guesses, int computers, int connections);
