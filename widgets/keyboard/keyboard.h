#pragma once

#include "widgets/customwidget.h"
#include "widgets/keyboard/keymap.h"

#include <QList>
#include <QPointer>

class CustomDialogHeader;
class Key;
class KeyboardIcon;
class ListWidget;
class QHBoxLayout;
class QKeyEvent;
class QVBoxLayout;

// The program's on-screen keyboard, one for the whole process: its own keyboard window (five
// rows of keys, three layouts, long-press letters) that types into the focused widget; the
// register of dialogs whose text fields offer the keyboard icon; and the system's touch
// keyboard, opened from that icon where the system has one.
class Keyboard : public CustomWidget
{
    Q_OBJECT
public:
    // The singleton, made on the first call with that parent, or the host when none is given.
    static Keyboard *instance(QWidget *parent = nullptr);
    // The keyboard's rows of keys cost the start a while: the main window names itself the host
    // and the keyboard is made when a field, dialog or tool first needs it.
    static void setHost(QWidget *host);
    // The keyboard when it was made, without making it.
    static Keyboard *existing();
    ~Keyboard() override;

    // Input monitoring.
    void addToMonitor(QWidget *widget, bool filterWidgetToo);
    void removeFromMonitor(QWidget *widget);
    bool isMonitored(const QWidget *widget) const;
    static QList<QWidget *> editableInputs(QWidget *widget);
    void showKeyboardIconFor(QWidget *widget);
    bool isIconVisible() const;
    QRect keyboardIconGeometry() const;
    KeyboardIcon *keyboardIcon() const { return m_keyboardIcon; }
    // The system's touch keyboard.
    bool isSystemKeyboardVisible() const;
    // The widget whose window gets the typing back after the touch keyboard opened.
    void setIconWidget(QWidget *widget) { m_iconWidget = widget; }
    QWidget *iconWidget() const { return m_iconWidget; }

    // The keyboard window.
    QList<Key *> keys() const { return m_keys; }
    Key *languageKey() const { return m_languageKey; }
    ListWidget *languageList() const { return m_languageList; }
    ListWidget *alternativesRow() const { return m_alternativesRow; }
    QWidget *target() const { return m_target; }
    bool hasPendingEvent() const { return m_pending; }
    int inputKind() const { return m_inputKind; }
    double sizeFactor() const { return m_sizeFactor; }

signals:
    void capslockActive(bool active);
    void shiftActive(bool active);
    void signsTypeChanged(KeyMap::KeyLang type);

public slots:
    void keyPressed(QKeyEvent *e);
    void focusChanged(QWidget *old, QWidget *now);
    void keyboardSignsChanged(QString name);
    void keyboardSignsClicked();
    void keyboardSignsFocusOut();
    void showAlternative(QList<uint> codes);
    void connectFocusChanged();
    void setAsTouchScreen();
    void keyboardStarted();
    void showKeyboard();
    void updateKeyboardIconPos(const QWidget *widget);
    void updateKeyboardIconPos();
    void closeWidget();
    void keyboardIconClicked();
    void hideKeyboard();

protected:
    bool event(QEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    explicit Keyboard(QWidget *parent);
    void placeOnScreen();
    void buildKeyArea();
    Key *addKey(QHBoxLayout *row, int kind, int keyCode);
    void wireKeys();
    void buildLanguageList();
    void keepPending(QKeyEvent *e);
    // Where the system has no touch keyboard, the program's own takes its place.
    void showKeyboardWindow();
    void followModalDialog();
    QRect globalRect(const QWidget *widget) const;

    QVBoxLayout *m_mainLayout = nullptr;
    CustomDialogHeader *m_header = nullptr;
    CustomWidget *m_keyArea = nullptr;
    QList<QHBoxLayout *> m_rows;
    QPointer<QWidget> m_target;
    QPointer<QWidget> m_rememberedTarget;
    // The field a row of alternatives was opened for.
    QPointer<QWidget> m_alternativesTarget;
    QPointer<QWidget> m_iconWidget;
    Key *m_languageKey = nullptr;
    ListWidget *m_languageList = nullptr;
    ListWidget *m_alternativesRow = nullptr;
    QList<QPointer<QWidget>> m_monitored;
    KeyboardIcon *m_keyboardIcon = nullptr;
    double m_sizeFactor = 1.0;
    int m_inputKind = 0;
    QList<Key *> m_keys;
    QKeyEvent *m_pendingEvent = nullptr;
    bool m_pending = false;
    bool m_headerDrag = false;
    // The focus that returns to a field after the keyboard opened must not ask for it again.
    bool m_skipNextFocusIn = false;
    bool m_focusConnected = false;
};
