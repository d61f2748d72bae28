#pragma once

#include "widgets/customwidget.h"

#include <QStringList>

class CustomLineEdit;
class QFormLayout;
class QFrame;
class QLabel;
class QRadioButton;

// One question of a vote in the teacher panel's editor: its text, its type ("Multi-choice" or
// "Assessed") and, for a multiple-choice question, two or more answers. A new editor asks a
// multiple-choice question with the answers "Yes" and "No".
class TeacherVoteQuestion : public CustomWidget
{
    Q_OBJECT

public:
    explicit TeacherVoteQuestion(QWidget *parent = nullptr);

    QString questionText() const;
    void setQuestionText(const QString &text);
    // Multi-choice: every answer field in creation order, empty ones included; Assessed: none.
    QStringList answers() const;
    bool isComplete() const;
    bool isMultipleChoice() const;
    // None or one: an open ("Assessed") question; two or more: multiple choice, with rows added
    // until every answer has one. Rows beyond the answers keep their texts.
    void setAnswers(const QStringList &answers);
    // The last editor of the panel's list shows no separator below it.
    void setLastItem(bool last);
    int answerRowCount() const;
    // Taken out of the list by its close button, and deleted soon.
    bool isRemoved() const { return m_removed; }

public slots:
    void on_plusPushButton_clicked();
    void on_minusPushButton_clicked();
    void on_assessedRadioButton_clicked();
    void on_multiChoiceRadioButton_clicked();
    void on_closePushButton_clicked();
    void updateScale();

signals:
    void editingFinished();

private slots:
    void on_questionLineEdit_editingFinished();
    void on_answerLineEdit1_editingFinished();
    void on_answerLineEdit2_editingFinished();
    void updateButtonText(CustomWidget *button);

private:
    void buildForm();
    void addAnswerRow(int number, const QString &text);
    QList<QLabel *> answerLabels() const;
    QList<CustomLineEdit *> answerEdits() const;
    CustomWidget *makeButton(const QString &name, const QString &icon, const QString &tip, int side);

    QLabel *m_questionLabel = nullptr;
    CustomLineEdit *m_questionLineEdit = nullptr;
    CustomWidget *m_closePushButton = nullptr;
    QLabel *m_typeLabel = nullptr;
    QRadioButton *m_multiChoiceRadioButton = nullptr;
    QRadioButton *m_assessedRadioButton = nullptr;
    QFrame *m_frame = nullptr;
    QFormLayout *m_frameLayout = nullptr;
    CustomWidget *m_plusPushButton = nullptr;
    CustomWidget *m_minusPushButton = nullptr;
    QFrame *m_line = nullptr;
    bool m_removed = false;
};
