#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

// The on-screen keyboard of the program: dialogs register their text fields here, and a request
// for the keyboard opens the system's touch keyboard. Created on first use, lives until exit.
class Keyboard : public QObject
{
    Q_OBJECT
public:
    static Keyboard *instance();

    // Registers a dialog (or one input field): its editable line and text edits are watched, and
    // the dialog itself too when filterWidgetToo is true.
    void addToMonitor(QWidget *widget, bool filterWidgetToo);
    void removeFromMonitor(QWidget *widget);
    bool isMonitored(const QWidget *widget) const;
    static QList<QWidget *> editableInputs(QWidget *widget);
    bool isSystemKeyboardVisible() const;
    // The widget whose window gets the typing back after the touch keyboard opened.
    void setIconWidget(QWidget *widget) { m_iconWidget = widget; }

public slots:
    void keyboardIconClicked();
    void hideKeyboard();
    void closeWidget();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit Keyboard(QObject *parent = nullptr);

    QList<QPointer<QWidget>> m_monitored;
    QPointer<QWidget> m_iconWidget;
    // The focus that returns to a field after the keyboard opened must not ask for it again.
    bool m_skipNextFocusIn = false;
};
