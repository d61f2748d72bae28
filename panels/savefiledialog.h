#pragma once

#include <QFileDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

// The program's own "Save File" dialog: the toolkit's widget-based file dialog (never the
// platform's) with a password row for the native format, a "Save notes" check box when the
// document has board-in-board notes, a default suffix from the chosen filter and the standard
// places in its sidebar. It saves nothing itself.
class SaveFileDialog : public QFileDialog
{
    Q_OBJECT

public:
    explicit SaveFileDialog(QWidget *parent = nullptr);

    void setSuffixFromFilter(const QString &filter);
    // "Interactive White Board (*.sorvel)" gives "sorvel".
    static QString suffixOfFilter(const QString &filter);
    void setPasswordAllowed(bool allowed) { m_passwordAllowed = allowed; }
    // The typed password while the password row is shown, else empty.
    QString password() const;
    void applyNotesChoice();
    void addSidebarPlaces();

public slots:
    void addPasswordEdit();
    void addNotesCheckBox();
    void fileTypeChanged(const QString &type);

protected:
    void showEvent(QShowEvent *event) override;

private:
    QComboBox *typeList();

    QLineEdit *m_passwordEdit = nullptr;
    QLabel *m_passwordLabel = nullptr;
    QCheckBox *m_notesCheckBox = nullptr;
    bool m_passwordAllowed = true;
    bool m_passwordShown = false;
};
