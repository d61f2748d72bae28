#pragma once

#include "widgets/customwidget.h"

#include <memory>

class BScreen;
class CustomDialogHeader;
class CustomLineEdit;
class QLabel;

// The black screen's small dialog: it asks for the message, and its OK button covers the current
// screen with black and the message in red letters.
class BlackScreen : public CustomWidget
{
    Q_OBJECT
public:
    explicit BlackScreen(QWidget *parent = nullptr);
    ~BlackScreen() override;

    void showSettings();
    CustomLineEdit *messageField() const { return m_message; }
    CustomWidget *okButton() const { return m_ok; }
    CustomWidget *cancelButton() const { return m_cancel; }
    CustomDialogHeader *header() const { return m_header; }
    // Null before the first OK.
    BScreen *blackWindow() const { return m_screen.get(); }

public slots:
    void showBlackScreen();
    void updateScale();

private:
    CustomDialogHeader *m_header = nullptr;
    QLabel *m_label = nullptr;
    CustomLineEdit *m_message = nullptr;
    CustomWidget *m_ok = nullptr;
    CustomWidget *m_cancel = nullptr;
    // A window of its own, so it can cover any screen; deleted with the dialog.
    std::unique_ptr<BScreen> m_screen;
};
