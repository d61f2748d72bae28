#pragma once

#include "widgets/customwidget.h"

#include <QPixmap>

#include <functional>

class CustomLineEdit;
class QGridLayout;
class QLabel;

// The External Apps page of the session tools panel: the teacher's shortcuts to other programs
// as icons with names, and an editor, opened by "Show", that adds, changes and deletes them. A
// click on a shortcut starts its program and hides the panel; with the editor open it loads the
// shortcut into the editor instead. The shortcuts live in the settings, written at once.
class SessionCustomTools : public CustomWidget
{
    Q_OBJECT
public:
    explicit SessionCustomTools(QWidget *parent = nullptr);

    // Where the program file comes from; a file dialog unless a test puts its own.
    void setFilePrompt(std::function<QString()> prompt) { m_filePrompt = std::move(prompt); }

    CustomWidget *showButton() const { return m_buttonShow; }
    QWidget *editor() const { return m_editor; }
    QWidget *list() const { return m_list; }
    CustomLineEdit *nameEdit() const { return m_name; }
    CustomLineEdit *pathEdit() const { return m_path; }
    CustomLineEdit *parametersEdit() const { return m_parameters; }
    CustomLineEdit *workPathEdit() const { return m_workPath; }
    CustomLineEdit *remarkEdit() const { return m_remark; }
    CustomWidget *iconPreview() const { return m_icon; }
    CustomWidget *saveButton() const { return m_buttonSave; }
    CustomWidget *deleteButton() const { return m_buttonDelete; }
    CustomWidget *chooseFileButton() const { return m_buttonChooseFile; }
    QLabel *messageLabel() const { return m_error; }
    // The icon button of the shortcut with this name, or null.
    CustomWidget *item(const QString &name) const;

signals:
    void hideWidgetRequest();
    void autoHideRequest(bool autoHide);

public slots:
    void buttonShowClicked();
    void loadShortcutItems();
    void addShortcutItem(const QString &name, const QPixmap &icon, const QString &description);
    void shortcutItemClicked();
    void openShortcutFile();
    void saveShortcutItem();
    void deleteShortcutItem();
    void updateScale();

private:
    void buildHeader();
    void buildEditor();
    CustomWidget *makeEditorButton(const QString &icon, const QString &text, int width, int pixels);
    void clearEditor();
    void fitListHeight();

    CustomWidget *m_header = nullptr;
    CustomWidget *m_buttonShow = nullptr;
    QWidget *m_content = nullptr;
    QWidget *m_editor = nullptr;
    CustomWidget *m_icon = nullptr;
    CustomWidget *m_buttonChooseFile = nullptr;
    CustomWidget *m_buttonDelete = nullptr;
    CustomWidget *m_buttonSave = nullptr;
    CustomLineEdit *m_name = nullptr;
    CustomLineEdit *m_path = nullptr;
    CustomLineEdit *m_parameters = nullptr;
    CustomLineEdit *m_workPath = nullptr;
    CustomLineEdit *m_remark = nullptr;
    QList<QLabel *> m_labels;
    QLabel *m_error = nullptr;
    QWidget *m_list = nullptr;
    QGridLayout *m_listGrid = nullptr;
    std::function<QString()> m_filePrompt;
};
