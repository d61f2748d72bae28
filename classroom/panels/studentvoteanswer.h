#pragma once

#include "widgets/customwidget.h"

#include <QStringList>

class QFrame;
class QLabel;
class QLineEdit;
class QRadioButton;
class QStackedWidget;
class QVBoxLayout;

// One question of a running vote on the student's side: the question, and either a free-text
// field (an open question) or one radio button per possible answer.
class StudentVoteAnswer : public CustomWidget
{
    Q_OBJECT

public:
    explicit StudentVoteAnswer(QWidget *parent = nullptr);

    void setQuestion(const QString &text);
    QString question() const;
    // The separator line under the row is left out for the last question.
    void setLastItem(bool last);
    void setAnswers(const QStringList &possibleAnswers);
    // The selected possible answer (null when none is selected), or the typed text.
    QString answer() const;
    bool isOpenQuestion() const;
    QLineEdit *assessedAnswer() const { return m_assessedAnswer; }
    QList<QRadioButton *> radioButtons() const;

public slots:
    void updateScale();

private:
    void buildForm();
    QFont answerFont() const;

    QLabel *m_questionLabel = nullptr;
    QStackedWidget *m_stackedWidget = nullptr;
    QLineEdit *m_assessedAnswer = nullptr;
    QWidget *m_multiChoicePage = nullptr;
    QVBoxLayout *m_multiChoiceLayout = nullptr;
    QFrame *m_line = nullptr;
};
