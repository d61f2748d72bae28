#pragma once

#include <QKeyEvent>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

class Key;
class Keyboard;

// The keys a widget received, as key code and text, in order.
class KeyRecorder : public QObject
{
    Q_OBJECT
public:
    explicit KeyRecorder(QObject *watched);
    QList<QPair<int, QString>> keys;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

namespace KeyboardFixture {
// The key of that kind (and, for character keys, that code).
Key *key(Keyboard *keyboard, int kind, int code = -1);
Key *character(Keyboard *keyboard, char code);
// Shift, caps lock and the layout back to how a start leaves them.
void reset(Keyboard *keyboard);
// A click on each key that types the text (letters, digits and the US punctuation), with
// shift latched on and off around the characters that need it.
bool type(Keyboard *keyboard, const QString &text);
} // namespace KeyboardFixture
