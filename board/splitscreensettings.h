#pragma once

#include "widgets/customwidget.h"

class QComboBox;
class QPushButton;

// The small modal form in which the teacher chooses how the split screen is laid out: full
// screen (frameless halves over the whole screen) or window mode (framed halves as tall as the
// main window). It writes the setting splitScreenViewMode and deletes itself when it closes.
class SplitScreenSettings : public CustomWidget
{
    Q_OBJECT
public:
    explicit SplitScreenSettings(QWidget *parent = nullptr);
    ~SplitScreenSettings() override;

    void showWithCurrentMode();

    QComboBox *modeBox() const;
    QPushButton *applyButton() const;
    QPushButton *cancelButton() const;

public slots:
    void updateSettings();

protected:
    // The kit leaves Ctrl+W to non-modal widgets; this modal form closes on it too.
    void keyPressEvent(QKeyEvent *event) override;

private:
    struct Form;
    Form *_form;
};
