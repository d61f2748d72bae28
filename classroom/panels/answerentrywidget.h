#pragma once

#include <QFrame>
#include <QHash>
#include <QString>
#include <QStringList>

class Chart;
class QGraphicsScene;
class QGraphicsView;
class QLabel;
class QStackedWidget;

// The results of one vote question: for an open question each distinct answer under the names
// of the students who gave it, for a multiple-choice question a pie chart of how many chose
// each answer. The groups are those of Vote::peersByAnswer.
class AnswerEntryWidget : public QFrame
{
    Q_OBJECT

public:
    explicit AnswerEntryWidget(QWidget *parent = nullptr);

    void setQuestion(const QString &text);
    QString question() const;
    void showTextAnswers(const QHash<QString, QStringList> &groups, const QHash<QString, QString> &peerNames);
    void showChartAnswers(const QHash<QString, QStringList> &groups);

    // What is shown: the text page's rich text, the chart page's chart (null before one).
    QString answerText() const;
    bool isShowingChart() const;
    Chart *chart() const;
    QGraphicsView *chartView() const { return m_chartGraphicsView; }

public slots:
    void updateScale();

private:
    void buildForm();
    QString answerCaption(const QString &answer) const;

    QLabel *m_questionLabel = nullptr;
    QStackedWidget *m_stackedWidget = nullptr;
    QWidget *m_textAnswer = nullptr;
    QWidget *m_chartAnswer = nullptr;
    QLabel *m_textLabel = nullptr;
    QGraphicsView *m_chartGraphicsView = nullptr;
    QGraphicsScene *m_scene = nullptr;
};
