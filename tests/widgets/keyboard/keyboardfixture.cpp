/*
 * Finds keys of the on-screen keyboard and clicks them as a user would, and notes which key
 * presses reach a widget. type() picks a key for each character through character() and key(),
 * then sends mouse clicks to it. A recorder put on the receiving widget can show what those clicks
 * produced.
 */
#include "keyboardfixture.h"

#include "widgets/keyboard/key.h"
#include "widgets/keyboard/keyboard.h"

#include <QTest>

KeyRecorder::KeyRecorder(QObject *watched) : QObject(watched)
{
    watched->installEventFilter(this);
}

bool KeyRecorder::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        keys.append({key->key(), key->text()});
    }
    // The press is noted but not consumed: the base class returns false, so the watched widget
    // still gets it.
    return QObject::eventFilter(watched, event);
}

namespace KeyboardFixture {

Key *key(Keyboard *keyboard, int kind, int code)
{
    for (Key *candidate : keyboard->keys()) {
        // A negative code matches any key of the kind, so the first one in the keyboard's order is
        // returned.
        if (candidate->kind() == kind && (code < 0 || candidate->keyCode() == code))
            return candidate;
    }
    return nullptr;
}

Key *character(Keyboard *keyboard, char code)
{
    return key(keyboard, Key::Character, code);
}

void reset(Keyboard *keyboard)
{
    emit keyboard->shiftActive(false);
    emit keyboard->capslockActive(false);
    keyboard->keyboardSignsChanged(KeyMap::languageName(KeyMap::English));
}

bool type(Keyboard *keyboard, const QString &text)
{
    // The US layout's shifted characters and the keys they are on.
    const QString shifted = QStringLiteral("~!@#$%^&*()_+{}|:\"<>?");
    const QString plain = QStringLiteral("`1234567890-=[]\\;',./");
    Key *shift = key(keyboard, Key::Shift);
    for (const QChar c : text) {
        Key *target = nullptr;
        bool needsShift = false;
        if (c == QLatin1Char(' ')) {
            target = key(keyboard, Key::Space);
        } else if (c.isLetter()) {
            // Letter keys are looked up by their capital, so 'a' and 'A' both find the key with
            // code 'A'; only the shift click differs.
            target = character(keyboard, c.toUpper().toLatin1());
            needsShift = c.isUpper();
        } else if (shifted.contains(c)) {
            // The two strings pair up by index: '@' is at index 2 of the shifted ones, and index 2
            // of the plain ones is '2'. An edit to one string must keep the other aligned.
            target = character(keyboard, plain.at(shifted.indexOf(c)).toLatin1());
            needsShift = true;
        } else {
            target = character(keyboard, c.toLatin1());
        }
        // Characters before the one without a key have already been clicked when this returns
        // false.
        if (!target || !shift)
            return false;
        if (needsShift)
            QTest::mouseClick(shift, Qt::LeftButton);
        QTest::mouseClick(target, Qt::LeftButton);
        if (needsShift)
            QTest::mouseClick(shift, Qt::LeftButton);
    }
    return true;
}

} // namespace KeyboardFixture
