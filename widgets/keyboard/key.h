#pragma once

#include "widgets/customwidget.h"
#include "widgets/keyboard/keymap.h"

#include <QList>
#include <QTimer>

class QKeyEvent;

// One key of the on-screen keyboard. A character key keeps the code of its place on a US
// keyboard whatever the layout, and shows and types what the layout gives for it.
class Key : public CustomWidget
{
    Q_OBJECT
public:
    enum Kind { Character = 0, Backspace = 1, Enter = 2, Space = 3, CapsLock = 4, Shift = 5, Language = 7 };
    enum InputKind { Undecided = 0, Mouse = 1, Touch = 2 };

    Key(int kind, int keyCode, QWidget *parent = nullptr);

    int kind() const { return m_kind; }
    int keyCode() const { return m_keyCode; }
    bool isShiftActive() const { return m_shift; }
    bool isCapsLockActive() const { return m_capsLock; }
    KeyMap::KeyLang language() const { return m_language; }
    int inputKind() const { return m_inputKind; }
    void setInputKind(int kind) { m_inputKind = kind; }
    bool isLongPressConsumed() const { return m_longPressConsumed; }
    // What the key types now (character keys; empty for the others).
    QString character() const;

signals:
    void capslockActive(bool active);
    void shiftActive(bool active);
    void keyPressed(QKeyEvent *event);
    void showAlternativeRequest(QList<uint> codes);
    void itsTouchScreen();

public slots:
    void keyClicked();
    void shiftClicked(bool isClicked);
    void capsLockClicked(bool isClicked);
    void signTypeChanged(KeyMap::KeyLang type);
    void pressed();
    void longPress();
    void setNormalTheme() {}

protected:
    bool event(QEvent *event) override;

private:
    void relabel();
    void emitKey(int key, const QString &text);

    int m_kind;
    int m_keyCode;
    bool m_shift = false;
    bool m_capsLock = false;
    KeyMap::KeyLang m_language = KeyMap::English;
    QTimer m_longPressTimer;
    bool m_longPressConsumed = false;
    int m_inputKind = Mouse;
};
