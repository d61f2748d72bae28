#pragma once

#include "widgets/customwidget.h"

#include <QMap>

class QVBoxLayout;

// The start menu of the modern style: a column of file and program commands under a title row,
// with an arrow tab pointing at the Home button. The commands are not run here: each emits the
// settings' command signal that the main window answers.
class ModernDialogHome : public CustomWidget
{
    Q_OBJECT

public:
    explicit ModernDialogHome(QWidget *parent = nullptr);

    void setArrowAtBottom(bool atBottom);
    void adjustToContents();
    void lockButtons();
    void unlockButtons();

    CustomWidget *formWidget(const QString &objectName) const;
    CustomWidget *saveAsPanel() const { return m_saveAsPanel; }
    QList<CustomWidget *> saveAsButtons() const { return m_saveAsButtons; }
    CustomWidget *messageIndicator() const { return m_messageIndicator; }

public slots:
    void newDocument();
    void openDocument();
    void save();
    void saveAs();
    void saveAsPicture();
    void saveAsIwb();
    void saveAsPdf();
    void saveAsPptx();
    void print();
    void settings();
    void messages();
    void studentPanel();
    void about();
    void saveAsWidgetFocusOut(QPoint p);
    void updateScale();

private:
    void buildForm();
    void applyLooks();
    void connectCommands(bool on);
    void createSaveAsPanel();
    // The first steps of every command: the start menu and its side panel go.
    void closeForCommand();

    QMap<QString, CustomWidget *> m_form;
    QList<CustomWidget *> m_commandButtons;
    QVBoxLayout *m_buttonsLayout = nullptr;
    CustomWidget *m_saveAsPanel = nullptr;
    QList<CustomWidget *> m_saveAsButtons;
    CustomWidget *m_messageIndicator = nullptr;
};
