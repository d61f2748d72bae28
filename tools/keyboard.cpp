/*
 * Keeps a list of registered widgets and installs itself as event filter on the editable fields
 * found inside them. The filter lets events through and only tracks one flag: a click on the
 * keyboard icon sets it, and the next focus gained by a watched object clears it. Showing and
 * hiding the touch keyboard is left to the Platform functions.
 */
#include "tools/keyboard.h"

#include "app/platform/touchkeyboard.h"

#include <QApplication>
#include <QDebug>
#include <QEvent>
#include <QLineEdit>
#include <QTextEdit>

// Needs an existing QApplication, which becomes the parent and deletes the keyboard at its own
// end; no call may follow that.
Keyboard *Keyboard::instance()
{
    static Keyboard *keyboard = new Keyboard(qApp);
    return keyboard;
}

Keyboard::Keyboard(QObject *parent) : QObject(parent) {}

// Searches the descendants at every depth but not the widget itself, so a lone line edit gives an
// empty list, as null does.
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
        // The pointer of a deleted widget reads null, so its entry cannot match a live widget.
        if (watched == widget)
            return true;
    }
    return false;
}

void Keyboard::addToMonitor(QWidget *widget, bool filterWidgetToo)
{
    if (!widget)
        return;
    if (widget->thread() != thread())
        qDebug() << "Warning: added widget and monitor object not in same thread!";
    if (widget->windowModality() != Qt::NonModal)
        qDebug() << "Warning: added modal widget OSK won't work properly!";
    // A second call stops here, so fields added to a dialog after its registration are not picked
    // up by registering it again.
    if (isMonitored(widget)) {
        qDebug() << "Info: KM widget already monitored";
        return;
    }
    m_monitored.append(widget);
    const QList<QWidget *> inputs = editableInputs(widget);
    if (inputs.isEmpty()) {
        // A single field has no fields inside it and gets the filter directly.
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
    // Runs backwards, so that a removal does not shift entries still to be visited.
    for (int i = m_monitored.size() - 1; i >= 0; --i) {
        if (m_monitored.at(i) == widget)
            m_monitored.removeAt(i);
    }
}

bool Keyboard::eventFilter(QObject *watched, QEvent *event)
{
    // The keyboard icon beside a focused field comes with the keyboard window; until then a
    // focus only uses up the skip that an opened touch keyboard left.
    if (event->type() == QEvent::FocusIn && m_skipNextFocusIn)
        m_skipNextFocusIn = false;
    return QObject::eventFilter(watched, event);
}

bool Keyboard::isSystemKeyboardVisible() const
{
    return Platform::isTouchKeyboardVisible();
}

void Keyboard::keyboardIconClicked()
{
    if (isSystemKeyboardVisible())
        qDebug() << "OSK icon clicked, osk already executed.";
    else
        Platform::openTouchKeyboard();
    // Set before the window is activated, because the focus this brings back to a field is the one
    // to be skipped.
    m_skipNextFocusIn = true;
    if (m_iconWidget)
        m_iconWidget->activateWindow();
}

void Keyboard::hideKeyboard()
{
    Platform::closeTouchKeyboard();
}

// Empties the list of monitored widgets; no widget is closed or hidden here.
void Keyboard::closeWidget()
{
    for (const QPointer<QWidget> &widget : qAsConst(m_monitored)) {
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
}
