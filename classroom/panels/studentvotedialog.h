#pragma once

#include "classroom/vote.h"
#include "widgets/customwidget.h"

#include <QDateTime>
#include <QSize>
#include <QStringList>
#include <QTimer>

class QLabel;
class QScrollArea;
class ResizeWidget;
class StudentVoteAnswer;

// The student's window of a running vote: who started it, the seconds left, one row per
// question. It ends once per vote, by OK, by closing after a question, or by running out of
// time, and reports it with finished(accepted); the answers are then ready in answers().
class StudentVoteDialog : public CustomWidget
{
    Q_OBJECT

public:
    explicit StudentVoteDialog(QWidget *parent = nullptr);

    void setTeacherName(const QString &name);
    void setVote(const Vote &vote);
    void startCountdown();
    QStringList answers() const { return m_answers; }
    Vote vote() const { return m_vote; }
    bool isCountingDown() const { return m_countdown.isActive(); }
    QString timeLeftText() const;
    QString description() const;
    QList<StudentVoteAnswer *> answerRows() const;

signals:
    void finished(bool accepted);

public slots:
    void updateScale();
    void showWidget(bool showLower);
    void continueCloseEvent(bool result);
    void hideVoteWidget();

protected slots:
    void onTimerPing();

protected:
    // The window system's close request is ignored: the vote ends only by its own ways.
    void closeEvent(QCloseEvent *event) override;

private slots:
    void buttonOkClicked();
    void buttonCancelClicked();

private:
    void buildForm();
    void buildAnswerRows();
    // Ends the vote once: a second end of the same vote (a time-out after OK, a vote already
    // over when it arrived) reports nothing.
    void finish(bool accepted, bool hide);

    QStringList m_answers;
    CustomWidget *m_header = nullptr;
    QLabel *m_labelHeader = nullptr;
    CustomWidget *m_buttonClose = nullptr;
    QLabel *m_descriptionLabel = nullptr;
    QLabel *m_timeLeftDescriptionLabel = nullptr;
    QLabel *m_timeLeftLabel = nullptr;
    QLabel *m_labelSec = nullptr;
    QScrollArea *m_answersScrollArea = nullptr;
    CustomWidget *m_buttonOk = nullptr;
    CustomWidget *m_buttonCancel = nullptr;
    QWidget *m_resizeCorner = nullptr;
    ResizeWidget *m_buttonResize = nullptr;
    QTimer m_countdown;
    QDateTime m_deadline;
    Vote m_vote;
    bool m_firstShow = true;
    bool m_ended = true;
    QSize m_preferredSize = QSize(-1, -1);
};
