// Keyboard: the dialogs whose text fields offer the keyboard, and the keyboard icon beside them.
#include "widgets/keyboard/keyboard.h"

#include "app/settings/settings.h"
#include "widgets/keyboard/keyboardicon.h"

#include <QApplication>
#include <QDebug>
#include <QEvent>
#include <QLineEdit>
#include <QTextEdit>

// Searches the descendants at any depth, but not the widget itself. Line edits come first, then
// text edits, and whatever is read-only at the time of the call is left out. Null gives an empty
// list.
QList<QWidget *> Keyboard::editableInputs(QWidget *widget)
{
    QList<QWidget *> inputs;
    if (!widget)
        return inputs;
    for (QLineEdit *edit : widget->findChildren<QLineEdit *>()) {
        if (!edit->isReadOnly())
            inputs.append(edit);
    }
    for (QTextEdit *edit : widget->findChildren<QTextEdit *>()) {
        if (!edit->isReadOnly())
            inputs.append(edit);
    }
    return inputs;
}

bool Keyboard::isMonitored(const QWidget *widget) const
{
    for (const QPointer<QWidget> &watched : m_monitored) {
        if (watched == widget)
            return true;
    }
    return false;
}

// Registers a dialog and filters the events of the fields it holds now; fields created later are
// not picked up. The first two warnings do not stop the registration, while a second registration
// ends early. A widget without fields is filtered itself if it is a line or text edit.
void Keyboard::addToMonitor(QWidget *widget, bool filterWidgetToo)
{
    if (!widget)
        return;
    if (widget->thread() != thread())
        qDebug() << "Warning: added widget and monitor object not in same thread!";
    if (widget->windowModality() != Qt::NonModal)
        qDebug() << "Warning: added modal widget OSK won't work properly!";
    if (isMonitored(widget)) {
        qDebug() << "Info: KM widget already monitored";
        return;
    }
    // Registered even when no input is found below, so a later call for the same widget still
    // counts as a repeat.
    m_monitored.append(widget);
    const QList<QWidget *> inputs = editableInputs(widget);
    if (inputs.isEmpty()) {
        if (qobject_cast<QLineEdit *>(widget) || qobject_cast<QTextEdit *>(widget)) {
            qDebug() << "Info: KM added to monitor:" << widget;
            widget->installEventFilter(this);
        } else {
            qDebug() << "Info: KM unsupported input widget";
        }
    }
    for (QWidget *input : inputs) {
        qDebug() << "Info: KM added to monitor:" << input;
        input->installEventFilter(this);
    }
    if (filterWidgetToo)
        widget->installEventFilter(this);
}

void Keyboard::removeFromMonitor(QWidget *widget)
{
    if (!isMonitored(widget)) {
        qDebug() << "Info: KM removing widget that is not monitored";
        return;
    }
    const QList<QWidget *> inputs = editableInputs(widget);
    if (inputs.isEmpty())
        qDebug() << "Info: KM  Widget dont have LineWdit child widgets";
    for (QWidget *input : inputs)
        input->removeEventFilter(this);
    widget->removeEventFilter(this);
    // Runs backwards because removeAt() shifts the later entries down.
    for (int i = m_monitored.size() - 1; i >= 0; --i) {
        if (m_monitored.at(i) == widget)
            m_monitored.removeAt(i);
    }
}

// Shows, moves and hides the icon as the filtered widgets gain focus, lose it, change or go away.
// It consumes nothing itself: each event goes on to the base class, whose answer is returned.
bool Keyboard::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::FocusIn:
        // Good for one event: the flag is cleared as it is used, so the next focus offers the
        // keyboard again.
        if (m_skipNextFocusIn) {
            m_skipNextFocusIn = false;
            break;
        }
        if (auto *widget = qobject_cast<QWidget *>(watched)) {
            // A dialog registered with its own filter can receive focus as well; the icon is for
            // the fields inside it.
            if (!isMonitored(widget))
                showKeyboardIconFor(widget);
        }
        break;
    case QEvent::FocusOut:
        // When the icon itself has taken the focus it must stay, or it would vanish before its
        // click arrives.
        if (isIconVisible() && QApplication::focusWidget() != m_keyboardIcon)
            m_keyboardIcon->hide();
        break;
    case QEvent::Hide:
        // A dialog that goes while its field holds the focus tells no focus change where no
        // other window takes the activation; its icon goes with it.
        if (isIconVisible() && m_iconWidget && watched->isWidgetType() &&
            (watched == m_iconWidget || static_cast<QWidget *>(watched)->isAncestorOf(m_iconWidget)))
            m_keyboardIcon->hide();
        break;
    case QEvent::MouseMove:
    case QEvent::Resize:
        // Keeps the icon beside its field when the layout shifts under it.
        if (isIconVisible() && m_iconWidget)
            updateKeyboardIconPos(m_iconWidget);
        break;
    default:
        break;
    }
    return CustomWidget::eventFilter(watched, event);
}

// The widget's rectangle on the screen: its position mapped through its parent (or itself
// when it has none), with its size.
QRect Keyboard::globalRect(const QWidget *widget) const
{
    const QWidget *through = widget->parentWidget();
    const QPoint topLeft = through ? through->mapToGlobal(widget->pos()) : widget->mapToGlobal(QPoint(0, 0));
    return QRect(topLeft, widget->size());
}

// Acts on the user's keyboard mode: by default the icon appears unless the system keyboard is
// already up, the always mode opens the keyboard without asking, and the never mode does nothing.
void Keyboard::showKeyboardIconFor(QWidget *widget)
{
    const Settings::KeyboardMode mode = Settings::instance()->keyboardMode();
    qDebug() << "-- show keyboard icon, mode:" << mode << "widget:" << widget;
    switch (mode) {
    case Settings::DEFAULT:
        if (!isSystemKeyboardVisible()) {
            m_keyboardIcon->showKeyboardIcon(globalRect(widget));
            // Remembered so that eventFilter() can move the icon with this field and hide it when
            // the field goes.
            m_iconWidget = widget;
        }
        break;
    case Settings::ALWYAS_SHOW:
        keyboardIconClicked();
        break;
    case Settings::NEVER_SHOW:
        break;
    default:
        qDebug() << "Error, unsuported keyboard mode.";
        break;
    }
}

bool Keyboard::isIconVisible() const
{
    return m_keyboardIcon && m_keyboardIcon->isVisible();
}

QRect Keyboard::keyboardIconGeometry() const
{
    return isIconVisible() ? m_keyboardIcon->geometry() : QRect();
}

void Keyboard::updateKeyboardIconPos(const QWidget *widget)
{
    if (!widget)
        return;
    // A top-level widget is turned away, so the icon stays where it was.
    if (!widget->parentWidget()) {
        qDebug() << "Info: KM Parent widget null!";
        return;
    }
    m_keyboardIcon->moveBeside(globalRect(widget));
}

void Keyboard::updateKeyboardIconPos()
{
    // The typing target goes first; the field the icon was shown for is used only when there is no
    // target.
    const QWidget *widget = m_target ? m_target.data() : m_iconWidget.data();
    if (!widget || !widget->parentWidget())
        return;
    m_keyboardIcon->moveBeside(globalRect(widget));
}

// Offers the keyboard for the current target, reached from focusChanged() when a line edit takes
// the focus. In the default mode it chooses between showing the icon and opening the keyboard at
// once, depending on the field and the room beside it.
void Keyboard::showKeyboard()
{
    switch (Settings::instance()->keyboardMode()) {
    case Settings::DEFAULT: {
        // Called without a target, it falls back on the focused widget, which may also be null;
        // the checks below allow for that.
        if (!m_target)
            m_target = QApplication::focusWidget();
        const bool visible = isSystemKeyboardVisible();
        if (m_target && m_target->parentWidget()) {
            QWidget *parent = m_target->parentWidget();
            qDebug() << "Keyboard::showKeyboard" << m_target->metaObject()->className()
                     << parent->metaObject()->className() << "is keyboard visible:" << visible;
            // The name field of a file dialog, the program's own save dialog among them.
            if (qstrcmp(m_target->metaObject()->className(), "QLineEdit") == 0 &&
                parent->inherits("QFileDialog")) {
                if (visible)
                    return;
                keyboardIconClicked();
                // Opening the keyboard can take the activation from the dialog, so it is given
                // back.
                parent->activateWindow();
                return;
            }
        }
        // With either the system keyboard or the icon already showing there is nothing to add.
        if (!visible && !isIconVisible()) {
            // Beside a widget as tall as the screen (the board) an icon would only cover it: the
            // keyboard the icon stands for opens at once.
            const QRect screen = Settings::instance()->currentScreenGeometry();
            if (m_target && m_target->parentWidget() &&
                KeyboardIcon::fitsBeside(globalRect(m_target), m_keyboardIcon->size(), screen)) {
                // Set before the icon is shown. On the other branch no icon appears, and a target
                // that is missing or has no parent widget also ends there.
                m_iconWidget = m_target.data();
                m_keyboardIcon->showKeyboardIcon(globalRect(m_target));
            } else {
                keyboardIconClicked();
            }
        }
        break;
    }
    case Settings::ALWYAS_SHOW:
        keyboardIconClicked();
        break;
    case Settings::NEVER_SHOW:
        break;
    default:
        qDebug() << "Error, unsuported keyboard mode.";
        break;
    }
}

// Ends the monitoring: takes the filters off, empties the register and closes what is on show.
// Dialogs must be registered again with addToMonitor() before their fields offer the keyboard once
// more.
void Keyboard::closeWidget()
{
    for (const QPointer<QWidget> &widget : qAsConst(m_monitored)) {
        // The register holds QPointers, so a dialog destroyed without being removed reads as null
        // here; its filters went with it.
        if (!widget) {
            qDebug() << "Info: KM widget already deleted";
            continue;
        }
        for (QLineEdit *edit : widget->findChildren<QLineEdit *>()) {
            qDebug() << "Info: KM removed for:" << edit;
            edit->removeEventFilter(this);
        }
        widget->removeEventFilter(this);
    }
    m_monitored.clear();
    if (isIconVisible())
        m_keyboardIcon->close();
    // Closing hides the window, and hideEvent() then stops following the focus.
    if (isVisible())
        close();
}
