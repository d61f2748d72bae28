#pragma once

#include <QStringList>
#include <QWidget>

class CustomWidget;
class QLabel;
class QLineEdit;
class QListWidget;

// The settings dialog's "Remote" page: the display controllers allowed to drive the board. A new
// controller is let in only once the teacher has agreed, and its address is then listed here;
// the teacher may also add an address or subnet, or take one off. Applied with the dialog's OK.
class RemoteControlPage : public QWidget
{
    Q_OBJECT

public:
    explicit RemoteControlPage(QWidget *parent = nullptr);

    void loadSettings();
    void applySettings();
    QStringList entries() const;

    QListWidget *list() const { return m_list; }
    QLineEdit *entryField() const { return m_entry; }
    CustomWidget *addButton() const { return m_add; }
    CustomWidget *removeButton() const { return m_remove; }
    QLabel *errorLabel() const { return m_error; }

    // An address ("192.168.1.20") or a subnet ("192.168.1.0/24"), as the list keeps it; empty
    // when the text is neither.
    static QString normalisedEntry(const QString &text);

public slots:
    void addEntry();
    void removeEntry();

private:
    QListWidget *m_list = nullptr;
    QLineEdit *m_entry = nullptr;
    CustomWidget *m_add = nullptr;
    CustomWidget *m_remove = nullptr;
    QLabel *m_error = nullptr;
};
