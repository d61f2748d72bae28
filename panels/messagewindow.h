#pragma once

#include "widgets/customwidget.h"

class CustomDialogHeader;
class QLabel;
class QTextBrowser;
class QTimer;

// A small modal window with a message text and an optional icon, shown for a fixed time or, with
// a time of 0, until the user closes it with the header's close button.
class MessageWindow : public CustomWidget
{
    Q_OBJECT

public:
    explicit MessageWindow(QWidget *parent = nullptr);

    void setMessage(const QString &text, int time, int pointSize);
    void setIcon(const QPixmap &icon);
    void setTitle(const QString &title);
    void setHeaderVisible(bool visible);
    void reparent(QWidget *parent);
    void showMessage();

    int displayTime() const { return m_time; }
    CustomDialogHeader *header() const { return m_header; }
    QLabel *iconLabel() const { return m_icon; }
    QTextBrowser *messageView() const { return m_message; }
    QTimer *closeTimer() const { return m_closeTimer; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildForm();
    void applyWindowSettings();

    CustomDialogHeader *m_header = nullptr;
    QLabel *m_icon = nullptr;
    QTextBrowser *m_message = nullptr;
    QTimer *m_closeTimer = nullptr;
    int m_time = 10000;
};
