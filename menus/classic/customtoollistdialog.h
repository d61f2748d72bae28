#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedWidget;

// Edits the list of external applications that the External Apps pop-ups and the session tools
// panel offer: a program picked with a file dialog, its name, parameters, working folder and
// remark. Closing writes the list to the settings, saves settings.data and emits itemsChanged().
class CustomToolListDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CustomToolListDialog(QWidget *parent = nullptr);

    void showOnScreen();
    QListWidget *listWidget() const { return m_list; }

signals:
    void itemsChanged();

public slots:
    void newItem();
    void openFile();
    // The file dialog's answer; an empty path changes nothing.
    void takeProgramFile(const QString &path);
    void addItem();
    void newItemCancel();
    void removeItem();
    void moveUp();
    void moveDown();
    void closeDialog();

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void buildForm();
    void retranslate();
    void fillList();
    void storeList();
    void moveSelected(int step);

    QLabel *m_title = nullptr;
    QStackedWidget *m_pages = nullptr;
    QListWidget *m_list = nullptr;
    QFrame *m_buttons = nullptr;
    QPushButton *m_new = nullptr;
    QPushButton *m_remove = nullptr;
    QPushButton *m_moveUp = nullptr;
    QPushButton *m_moveDown = nullptr;
    QPushButton *m_close = nullptr;
    QLabel *m_pathLabel = nullptr;
    QLabel *m_icon = nullptr;
    QLineEdit *m_path = nullptr;
    QPushButton *m_open = nullptr;
    QLabel *m_nameLabel = nullptr;
    QLineEdit *m_name = nullptr;
    QLabel *m_parameterLabel = nullptr;
    QLineEdit *m_parameter = nullptr;
    QLabel *m_workPathLabel = nullptr;
    QLineEdit *m_workPath = nullptr;
    QLabel *m_remarkLabel = nullptr;
    QLineEdit *m_remark = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
};
