#pragma once

#include "widgets/customwidget.h"

#include <functional>

class CustomDialogHeader;
class QLabel;

// The "Theme" page of the settings dialog, also the board's free-standing theme panel (Ctrl+T):
// loads a theme file of the theme store's form, or goes back to the built-in theme.
class ThemeWidget : public CustomWidget
{
    Q_OBJECT

public:
    explicit ThemeWidget(QWidget *parent = nullptr);

    CustomDialogHeader *header() const { return m_header; }
    QLabel *description() const { return m_description; }
    // Where "Load theme" asks for the file; a file dialog unless a test says otherwise. An empty
    // answer is a cancelled dialog.
    using FileQuestion = std::function<QString(QWidget *parent)>;
    void setFileQuestion(const FileQuestion &ask) { m_askFile = ask; }

private slots:
    void updateScale();
    void loadTheme();
    void resetTheme();

private:
    CustomDialogHeader *m_header = nullptr;
    QLabel *m_description = nullptr;
    CustomWidget *m_load = nullptr;
    CustomWidget *m_reset = nullptr;
    FileQuestion m_askFile;
};
