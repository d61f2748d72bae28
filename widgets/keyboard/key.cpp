/*
 * Turns presses on one on-screen key into key events or requests for a new state. A click on a
 * character, Backspace, Enter or Space key emits a new QKeyEvent, while Shift and CapsLock ask for
 * a state and wait for the keyboard to hand it back through the slots. A long press, timed here
 * for the mouse and taken from the tooltip event for touch, offers alternative letters and makes
 * the click that follows type nothing.
 */
#include "widgets/keyboard/key.h"

#include <QKeyEvent>
#include <QTouchDevice>

namespace {
// Goes through UCS-4, so a code point above U+FFFF becomes a surrogate pair; 0 stands for no
// character and gives an empty string.
QString codePointText(uint code)
{
    return code ? QString::fromUcs4(&code, 1) : QString();
}
} // namespace

Key::Key(int kind, int keyCode, QWidget *parent) : CustomWidget(parent), m_kind(kind), m_keyCode(keyCode)
{
    setFocusPolicy(Qt::NoFocus);
    // The key times its own long press; the kit's would swallow the click after a long hold.
    setLongPressEnabled(false);
    m_longPressTimer.setSingleShot(true);
    m_longPressTimer.setInterval(400);
    m_inputKind = QTouchDevice::devices().isEmpty() ? Mouse : Touch;
    setBackgroundColors(QColor(0xf4, 0xf6, 0xf8), QColor(0x9f, 0xd8, 0xff));
    setBackgroundColorHover(QColor(0xe2, 0xe8, 0xf0));
    setTextColor(QColor(0x1e, 0x20, 0x25));
    connect(this, &CustomWidget::clicked, this, &Key::keyClicked);
    connect(this, &CustomWidget::pressed, this, &Key::pressed);
    connect(&m_longPressTimer, &QTimer::timeout, this, &Key::longPress);
    switch (kind) {
    case Backspace:
        setIconPaths(QStringLiteral(":/icons/icons/backspace.png"), QString(), Qt::KeepAspectRatio);
        break;
    case Enter:
        setText(QStringLiteral("ENTER"));
        break;
    case CapsLock:
        setText(QStringLiteral("CAP"));
        break;
    case Shift:
        setText(QStringLiteral("SHIFT"));
        break;
    case Language:
        setText(KeyMap::languageName(KeyMap::English));
        break;
    default:
        break;
    }
    relabel();
}

QString Key::character() const
{
    if (m_kind != Character)
        return QString();
    return codePointText(KeyMap::instance()->character(m_language, uint(m_keyCode), m_shift, m_capsLock));
}

void Key::relabel()
{
    if (m_kind == Character)
        setText(character());
    // The latches show whether they are on.
    if (m_kind == Shift)
        setChecked(m_shift);
    else if (m_kind == CapsLock)
        setChecked(m_capsLock);
}

// The event is allocated here and handed over with the signal: the receiver must post or delete
// it, and a second receiver would share the same pointer.
void Key::emitKey(int key, const QString &text)
{
    QTimer::singleShot(200, this, &Key::setNormalTheme);
    emit keyPressed(new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, text, false, 1));
}

void Key::keyClicked()
{
    m_longPressTimer.stop();
    switch (m_kind) {
    case Character:
        // Set by longPress() once alternatives were offered. Held for 600 ms, a key with
        // alternatives fires at 400 and its click is swallowed here; one without alternatives
        // still types its letter.
        if (m_longPressConsumed) {
            m_longPressConsumed = false;
            return;
        }
        emitKey(m_keyCode, character());
        break;
    case Backspace:
        emitKey(Qt::Key_Backspace, QString());
        break;
    case Enter:
        emitKey(Qt::Key_Enter, QString());
        break;
    case Space:
        emitKey(Qt::Key_Space, QStringLiteral(" "));
        break;
    case CapsLock:
        // Only a request: m_capsLock changes when the keyboard's signal comes back through
        // capsLockClicked(), so the keys switch together.
        emit capslockActive(!m_capsLock);
        break;
    case Shift:
        emit shiftActive(!m_shift);
        break;
    default:
        break;
    }
}

void Key::shiftClicked(bool isClicked)
{
    m_shift = isClicked;
    relabel();
}

void Key::capsLockClicked(bool isClicked)
{
    m_capsLock = isClicked;
    relabel();
}

void Key::signTypeChanged(KeyMap::KeyLang type)
{
    if (m_kind != Character)
        return;
    m_language = type;
    relabel();
}

void Key::pressed()
{
    // A long press that ended off the key left its mark: this press starts afresh, so its
    // click types.
    m_longPressConsumed = false;
    // While the kind is undecided, the first press counts as touch and starts no timer.
    if (m_inputKind == Undecided) {
        m_inputKind = Touch;
        emit itsTouchScreen();
        return;
    }
    if (m_inputKind == Mouse && m_kind == Character)
        m_longPressTimer.start();
}

void Key::longPress()
{
    m_longPressTimer.stop();
    const QList<uint> codes =
        KeyMap::instance()->alternatives(m_language, uint(m_keyCode), m_shift, m_capsLock);
    if (codes.isEmpty())
        return;
    m_longPressConsumed = true;
    emit showAlternativeRequest(codes);
}

bool Key::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        if (m_inputKind == Undecided) {
            m_inputKind = Touch;
            emit itsTouchScreen();
        }
        // pressed() starts its timer for the mouse alone, so on touch the tooltip event stands in
        // for the long press.
        if (m_inputKind == Touch)
            longPress();
        return true;
    }
    return CustomWidget::event(event);
}
