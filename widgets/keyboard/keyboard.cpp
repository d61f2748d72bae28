/*
 * Builds the keyboard window and carries its keys to the field being typed in. A key's event
 * arrives in keyPressed(), which posts it to the focused widget or, when there is none that can
 * take it, keeps it until focusChanged() reports one. The typing target is shared by both and is
 * saved separately before the language list or the row of alternatives opens, because those can
 * take the focus. The focus is followed from connectFocusChanged() until the window is hidden.
 */
#include "widgets/keyboard/keyboard.h"

#include "app/platform/touchkeyboard.h"
#include "app/settings/settings.h"
#include "widgets/customdialogheader.h"
#include "widgets/keyboard/key.h"
#include "widgets/keyboard/keyboardicon.h"
#include "widgets/keyboard/listwidget.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDebug>
#include <QKeyEvent>
#include <QTouchDevice>
#include <QWindow>

namespace {
// A QPointer turns null when the keyboard is destroyed, for instance with its parent, so
// instance() then makes a new one instead of returning a dangling pointer.
QPointer<Keyboard> &theKeyboard()
{
    static QPointer<Keyboard> keyboard;
    return keyboard;
}

// The rows of character keys, by the code of their place on a US keyboard.
const char *const kRowKeys[] = {"`1234567890-=", "QWERTYUIOP[]\\", "ASDFGHJKL;'", "ZXCVBNM,./"};

QPointer<QWidget> &theHost()
{
    static QPointer<QWidget> host;
    return host;
}

// Focus on one of these is no place to type, so keys wait. The class name is compared exactly: a
// subclass with its own Q_OBJECT does not match.
bool isHoldingClass(const QWidget *widget)
{
    const QByteArray name = widget->metaObject()->className();
    return name == "Keyboard" || name == "QScrollArea";
}
} // namespace

Keyboard *Keyboard::instance(QWidget *parent)
{
    QPointer<Keyboard> &keyboard = theKeyboard();
    // The parent counts only for the call that creates the keyboard; later calls get the existing
    // one whatever they pass.
    if (!keyboard)
        keyboard = new Keyboard(parent ? parent : theHost().data());
    return keyboard;
}

void Keyboard::setHost(QWidget *host)
{
    theHost() = host;
}

Keyboard *Keyboard::existing()
{
    return theKeyboard();
}

Keyboard::Keyboard(QWidget *parent) : CustomWidget(parent)
{
    setObjectName(QStringLiteral("onScreenKeyboard"));
    setWindowTitle(tr("On-Screen Keyboard"));
    setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setFocusPolicy(Qt::NoFocus);
    setBackgroundColor(QColor(0x2b, 0x2e, 0x35));

    m_header = new CustomDialogHeader(this);
    m_header->setMaximumHeight(40);
    m_header->setTitle(QString());
    // Needs the header, whose title it sets, but comes before the keys exist: addKey() hands the
    // resulting input kind to each of them.
    if (!QTouchDevice::devices().isEmpty())
        setAsTouchScreen();
    else
        m_inputKind = Key::Mouse;

    const QRect screen = Settings::instance()->currentScreenGeometry();
    // Shrinks on screens lower than 1080 pixels and never enlarges. A height of 720 gives 0.667
    // and a window of 626 by 253; an empty screen rectangle keeps the factor at 1.
    if (screen.height() > 0)
        m_sizeFactor = qMin(1.0, screen.height() / 1080.0);
    setFixedSize(int(940 * m_sizeFactor), int(380 * m_sizeFactor));
    placeOnScreen();
    setMovable(true);

    // Takes the keyboard's parent, not the keyboard, so that it can show while the keyboard window
    // is hidden. It must exist before wireKeys(), which connects it.
    m_keyboardIcon = new KeyboardIcon(parent);
    m_keyboardIcon->hide();

    buildKeyArea();
    wireKeys();
    buildLanguageList();
}

Keyboard::~Keyboard()
{
    Platform::closeTouchKeyboard();
    // Only an event still waiting is deleted here; one that was posted belongs to Qt's event
    // queue.
    delete m_pendingEvent;
}

// Centres the window near the bottom edge. On a 1920 by 1080 screen at the origin the centre is
// 959, so x = 489 and y = 680; with a height of 380 that leaves 20 pixels below.
void Keyboard::placeOnScreen()
{
    const QRect screen = Settings::instance()->currentScreenGeometry();
    const int centreX = (screen.left() + screen.right()) / 2;
    move(int(centreX - 470 * m_sizeFactor), int(screen.top() + screen.height() - 400 * m_sizeFactor));
}

void Keyboard::buildKeyArea()
{
    const double f = m_sizeFactor;
    m_mainLayout = new QVBoxLayout(this);
    m_mainLayout->setContentsMargins(0, 0, 0, 0);
    m_mainLayout->setSpacing(0);
    m_keyArea = new CustomWidget(this);
    m_mainLayout->addWidget(m_header);
    m_mainLayout->addWidget(m_keyArea);
    auto *area = new QVBoxLayout(m_keyArea);
    area->setSpacing(0);
    area->setContentsMargins(int(35 * f), int(30 * f), int(35 * f), int(20 * f));
    for (int i = 0; i < 5; ++i) {
        auto *row = new QHBoxLayout;
        row->setSpacing(int(10 * f));
        area->addLayout(row);
        m_rows.append(row);
    }
    auto characters = [this](int row, const char *codes) {
        // The characters double as Qt key codes: 'Q' is 81, the value of Qt::Key_Q. Letters must
        // therefore stay upper case in the row strings.
        for (const char *c = codes; *c; ++c)
            addKey(m_rows.at(row), Key::Character, *c);
    };
    // The order of the calls is the order of the keys from left to right.
    characters(0, kRowKeys[0]);
    addKey(m_rows.at(0), Key::Backspace, Qt::Key_Backspace);
    m_languageKey = addKey(m_rows.at(1), Key::Language, Qt::Key_unknown);
    characters(1, kRowKeys[1]);
    addKey(m_rows.at(2), Key::CapsLock, Qt::Key_CapsLock);
    characters(2, kRowKeys[2]);
    addKey(m_rows.at(2), Key::Enter, Qt::Key_Enter);
    addKey(m_rows.at(3), Key::Shift, Qt::Key_Shift);
    characters(3, kRowKeys[3]);
    addKey(m_rows.at(3), Key::Shift, Qt::Key_unknown);
    addKey(m_rows.at(4), Key::Space, Qt::Key_Space);
}

Key *Keyboard::addKey(QHBoxLayout *row, int kind, int keyCode)
{
    const double f = m_sizeFactor;
    const int k = int(50 * f);
    auto *key = new Key(kind, keyCode, m_keyArea);
    key->setInputKind(m_inputKind);
    switch (kind) {
    case Key::Character:
        key->setFixedSize(k, k);
        break;
    case Key::Language:
        key->setFixedSize(int(90 * f), k);
        break;
    case Key::Space:
        key->setFixedSize(int(400 * f), k);
        break;
    default:
        key->setMinimumSize(k, k);
        // These keys have a minimum width and practically no maximum, so they share what the fixed
        // character keys leave free in their row.
        key->setMaximumSize(999, k);
        break;
    }
    key->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Text never falls below 8 pixels: at a factor of 0.5 a character gets 11, while a word label
    // would get 6 and is raised to 8.
    key->setTextPixelSize(qMax(8, int((kind == Key::Character ? 22 : 13) * f)));
    row->addWidget(key, 0, kind == Key::Space ? Qt::AlignCenter : Qt::AlignVCenter);
    m_keys.append(key);
    return key;
}

// Joins the keys through the keyboard's own signals. A click on either Shift key is passed on as
// shiftActive, which reaches every key, so both Shift keys and the letters agree. The receiving
// slots only store the state and relabel, and emit nothing back, so the round trip ends there.
void Keyboard::wireKeys()
{
    for (Key *key : qAsConst(m_keys)) {
        if (key->kind() == Key::CapsLock)
            connect(key, &Key::capslockActive, this, &Keyboard::capslockActive);
        if (key->kind() == Key::Shift)
            connect(key, &Key::shiftActive, this, &Keyboard::shiftActive);
        connect(this, &Keyboard::capslockActive, key, &Key::capsLockClicked);
        connect(this, &Keyboard::shiftActive, key, &Key::shiftClicked);
        connect(this, &Keyboard::signsTypeChanged, key, &Key::signTypeChanged);
        connect(key, &Key::keyPressed, this, &Keyboard::keyPressed);
        connect(key, &Key::showAlternativeRequest, this, &Keyboard::showAlternative);
        connect(key, &Key::itsTouchScreen, this, &Keyboard::setAsTouchScreen);
    }
    connect(m_header, &CustomDialogHeader::hideWidgetRequest, this, &Keyboard::hideKeyboard);
    connect(m_keyboardIcon, &CustomWidget::clicked, this, &Keyboard::keyboardIconClicked);
    // The key must come from buildKeyArea(), which therefore runs first.
    connect(m_languageKey, &CustomWidget::clicked, this, &Keyboard::keyboardSignsClicked);
}

void Keyboard::buildLanguageList()
{
    m_languageList = new ListWidget(this);
    m_languageList->setCharacterMode(false);
    for (const QString &name : KeyMap::languageNames())
        m_languageList->addWidget(name);
    m_languageList->hide();
    // keyboardSignsClicked() emits this signal by hand, after it has saved the target.
    connect(m_languageKey, &CustomWidget::widgetChecked, m_languageList,
            QOverload<>::of(&ListWidget::showListWidget));
    connect(m_languageList, QOverload<QString>::of(&ListWidget::itemClicked), this,
            &Keyboard::keyboardSignsChanged);
    connect(m_languageList, &CustomWidget::focusOut, this, &Keyboard::keyboardSignsFocusOut);
}

void Keyboard::keyboardSignsClicked()
{
    // Saved before the list opens: the list may take the focus, and a focus change to nothing
    // clears m_target.
    m_rememberedTarget = m_target;
    emit m_languageKey->widgetChecked();
}

// Every key receives the layout, but only character keys act on it; the language key gets its new
// name here.
void Keyboard::keyboardSignsChanged(QString name)
{
    m_languageKey->setText(name);
    emit signsTypeChanged(KeyMap::languageFromName(name));
}

void Keyboard::keyboardSignsFocusOut()
{
    m_target = m_rememberedTarget;
    if (m_target)
        m_target->activateWindow();
}

void Keyboard::showAlternative(QList<uint> codes)
{
    // The row takes the focus when it opens; typing goes back to the field that had it, also
    // when no key was typed before.
    QWidget *focus = QApplication::focusWidget();
    if (!m_target && focus && focus->window() != this)
        m_target = focus;
    // Made on the first long press and then reused, which is why it is emptied before each
    // filling.
    if (!m_alternativesRow) {
        m_alternativesRow = new ListWidget(this);
        m_alternativesRow->setCharacterMode(true);
        connect(m_alternativesRow, &ListWidget::keyPressed, this, &Keyboard::keyPressed);
    }
    m_alternativesRow->clearWidget();
    for (uint code : qAsConst(codes))
        m_alternativesRow->addWidget(QString(), code);
    // Kept apart from m_target, which focusChanged() may clear while the row is open; keyPressed()
    // falls back on it.
    m_alternativesTarget = m_target;
    // sender() is the key that was held, so this slot gives a null key when called directly rather
    // than through the signal.
    m_alternativesRow->showListWidget(qobject_cast<Key *>(sender()));
    m_alternativesRow->repaint();
    if (m_target) {
        m_target->activateWindow();
        m_target->setFocus(Qt::OtherFocusReason);
    }
}

void Keyboard::keepPending(QKeyEvent *e)
{
    // One key waits at most: a newer one takes its place.
    if (m_pendingEvent != e)
        delete m_pendingEvent;
    m_pendingEvent = e;
    m_pending = true;
}

// Takes ownership of the event: it ends either in Qt's queue or in keepPending(). Nothing else may
// use the pointer after the call.
void Keyboard::keyPressed(QKeyEvent *e)
{
    if (!e)
        return;
    QWidget *focus = QApplication::focusWidget();
    // The row of alternatives may take the window focus as it opens, which clears the target: its
    // letter still goes to the field the row was opened for.
    if (m_alternativesRow && sender() == m_alternativesRow && m_alternativesTarget &&
        (!focus || focus->window() == m_alternativesRow->window()))
        focus = m_alternativesTarget;
    m_target = focus;
    // With no focused widget the key is held, and focusChanged() delivers it to the next widget
    // that can take it.
    if (!m_target) {
        keepPending(e);
        return;
    }
    if (m_alternativesRow)
        m_alternativesRow->hide();
    // Activation comes first, because a focus widget receives keyboard focus only in the active
    // window.
    m_target->activateWindow();
    m_target->setFocus(Qt::OtherFocusReason);
    if (isHoldingClass(m_target)) {
        keepPending(e);
        return;
    }
    // The queue deletes the event after delivery, and the field handles it only once control is
    // back in the event loop.
    QCoreApplication::postEvent(m_target, e);
}

// A dialog that waits modally for its answer blocks every other window of the program: the
// keyboard belongs to that dialog while it waits, so that its keys still reach the dialog.
void Keyboard::followModalDialog()
{
    // Null until the native window has been created; there is nothing to attach before that.
    QWindow *own = windowHandle();
    if (!own)
        return;
    QWidget *modal = QApplication::activeModalWidget();
    QWidget *owner = modal ? modal : (parentWidget() ? parentWidget()->window() : nullptr);
    QWindow *ownerWindow = owner ? owner->windowHandle() : nullptr;
    // A window must not become its own transient parent, and an unchanged parent is not set again.
    if (ownerWindow != own && own->transientParent() != ownerWindow)
        own->setTransientParent(ownerWindow);
}

// Keeps the target in step with the application's focus. The order of the checks matters: a lost
// focus clears the target, the pop-up lists leave it alone, a waiting key is delivered next, and
// only then may a line edit bring up the keyboard or its icon.
void Keyboard::focusChanged(QWidget *old, QWidget *now)
{
    qDebug() << "-- focusChanged old:" << old << "now" << now;
    followModalDialog();
    m_keyboardIcon->hide();
    // A waiting key survives this and goes to the widget that is focused next.
    if (!now) {
        m_target = nullptr;
        return;
    }
    const QByteArray name = now->metaObject()->className();
    if (name == "ListWidget")
        return;
    if (!isHoldingClass(now) && m_pending) {
        // Cleared before activateWindow(), so that a focus change raised by that call does not
        // deliver the key a second time.
        m_pending = false;
        m_target = now;
        now->activateWindow();
        QKeyEvent *e = m_pendingEvent;
        m_pendingEvent = nullptr;
        if (e)
            QCoreApplication::postEvent(now, e);
        return;
    }
    // Matches by part of the name, so both QLineEdit and a class called, say, SearchLineEdit
    // count.
    if (name.contains("LineEdit")) {
        m_target = now;
        m_iconWidget = now;
        instance()->showKeyboard();
        now->activateWindow();
        return;
    }
    m_target = now;
}

// Gives the focus back to the target and starts following it. Without the flag a second call would
// add a second connection, and each focus change would be handled twice.
void Keyboard::connectFocusChanged()
{
    if (m_target) {
        m_target->activateWindow();
        m_target->setFocus(Qt::OtherFocusReason);
    }
    if (m_focusConnected)
        return;
    m_focusConnected = true;
    connect(qApp, SIGNAL(focusChanged(QWidget *, QWidget *)), this, SLOT(focusChanged(QWidget *, QWidget *)));
}

void Keyboard::setAsTouchScreen()
{
    // Takes effect once, while the kind is undecided; a keyboard set to the mouse stays so.
    if (m_inputKind != Key::Undecided)
        return;
    m_inputKind = Key::Touch;
    m_header->setTitle(QStringLiteral("TOUCH"));
    for (Key *key : qAsConst(m_keys))
        key->setInputKind(Key::Touch);
}

void Keyboard::keyboardStarted()
{
    qDebug() << "--- Keyboard started";
    m_keyboardIcon->hide();
}

bool Keyboard::event(QEvent *event)
{
    // Activating the keyboard itself, for instance by a click on it, would take typing away from
    // the field, so activation is handed straight back.
    if (event->type() == QEvent::WindowActivate && m_target && m_target->window() != this)
        m_target->activateWindow();
    return CustomWidget::event(event);
}

// The focus is followed while the keyboard is up: put away, it must not offer itself beside
// every field that takes the focus.
void Keyboard::hideEvent(QHideEvent *event)
{
    CustomWidget::hideEvent(event);
    if (!m_focusConnected)
        return;
    // Reset together with the connection, or connectFocusChanged() would take the focus as still
    // followed and do nothing.
    m_focusConnected = false;
    disconnect(qApp, SIGNAL(focusChanged(QWidget *, QWidget *)), this,
               SLOT(focusChanged(QWidget *, QWidget *)));
}

void Keyboard::mousePressEvent(QMouseEvent *event)
{
    // Decided at the press and held until the release, so a drag begun on the header goes on when
    // the pointer leaves it, and one begun among the keys moves nothing.
    m_headerDrag = m_header->geometry().contains(event->pos());
    CustomWidget::mousePressEvent(event);
}

void Keyboard::mouseMoveEvent(QMouseEvent *event)
{
    if (m_headerDrag)
        CustomWidget::mouseMoveEvent(event);
}

void Keyboard::mouseReleaseEvent(QMouseEvent *event)
{
    m_headerDrag = false;
    CustomWidget::mouseReleaseEvent(event);
    // On a touch screen the field remembered when the language key was clicked gets its window
    // activated again.
    if (m_inputKind == Key::Touch && m_rememberedTarget)
        m_rememberedTarget->activateWindow();
}
