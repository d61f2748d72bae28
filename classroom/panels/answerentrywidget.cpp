/*
 * Fills one of two stacked pages with the results of a question and brings that page to the front.
 * The form is built once in the constructor; each later show call replaces the content of its own
 * page and leaves the other page's content as it was. Both pages take the same groups, an answer
 * mapped to the ids of those who gave it, and share one caption for an empty answer. The graphics
 * scene is made with the first chart and reused afterwards.
 */
#include "classroom/panels/answerentrywidget.h"

#include "app/settings/settings.h"
#include "objects/chart/chart.h"
#include "widgets/widgetscaling.h"

#include <QDebug>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {
const QSize ChartViewSize(565, 330);
} // namespace

AnswerEntryWidget::AnswerEntryWidget(QWidget *parent) : QFrame(parent)
{
    buildForm();
    // The chart view stays hidden until showChartAnswers shows it; showTextAnswers hides it again.
    m_chartGraphicsView->hide();
    scaleWidgetTree(this, Settings::instance()->scaleRatio());
    connect(Settings::instance(), &Settings::scaleUpdateRequest, this, &AnswerEntryWidget::updateScale);
}

void AnswerEntryWidget::buildForm()
{
    setObjectName(QStringLiteral("AnswerEntryWidget"));
    setWindowTitle(tr("Answer"));
    resize(400, 254);
    auto *top = new QVBoxLayout(this);
    top->setContentsMargins(1, 1, 1, 1);
    auto *row = new QHBoxLayout;
    auto *label = new QLabel(tr("Question:"), this);
    label->setObjectName(QStringLiteral("label"));
    label->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    m_questionLabel = new QLabel(this);
    m_questionLabel->setObjectName(QStringLiteral("questionLabel"));
    m_questionLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_questionLabel->setWordWrap(true);
    // The teacher's question as typed, never read as markup.
    m_questionLabel->setTextFormat(Qt::PlainText);
    row->addWidget(label);
    row->addWidget(m_questionLabel);
    top->addLayout(row);
    auto *line = new QFrame(this);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    top->addWidget(line);

    m_stackedWidget = new QStackedWidget(this);
    m_stackedWidget->setObjectName(QStringLiteral("stackedWidget"));
    // Both pages are created without a parent, since addWidget below hands them to the stack. The
    // text page is added first and is therefore the current one at the start.
    m_textAnswer = new QWidget;
    m_textAnswer->setObjectName(QStringLiteral("textAnswer"));
    auto *textLayout = new QVBoxLayout(m_textAnswer);
    textLayout->setContentsMargins(1, 1, 1, 1);
    m_textLabel = new QLabel(m_textAnswer);
    m_textLabel->setObjectName(QStringLiteral("textLabel"));
    m_textLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_textLabel->setWordWrap(true);
    // The tags that showTextAnswers writes must be interpreted here, which is why each name and
    // caption has to be escaped there.
    m_textLabel->setTextFormat(Qt::RichText);
    textLayout->addWidget(m_textLabel);
    m_chartAnswer = new QWidget;
    m_chartAnswer->setObjectName(QStringLiteral("chartAnswer"));
    auto *chartLayout = new QVBoxLayout(m_chartAnswer);
    chartLayout->setContentsMargins(1, 1, 1, 1);
    m_chartGraphicsView = new QGraphicsView(m_chartAnswer);
    m_chartGraphicsView->setObjectName(QStringLiteral("chartGraphicsView"));
    chartLayout->addWidget(m_chartGraphicsView);
    m_stackedWidget->addWidget(m_textAnswer);
    m_stackedWidget->addWidget(m_chartAnswer);
    top->addWidget(m_stackedWidget);
}

void AnswerEntryWidget::setQuestion(const QString &text)
{
    m_questionLabel->setText(text);
}

QString AnswerEntryWidget::question() const
{
    return m_questionLabel->text();
}

QString AnswerEntryWidget::answerCaption(const QString &answer) const
{
    return answer.isEmpty() ? tr("No answer has been given") : answer;
}

// Names and answers come from the students: escaped before they go into the rich text.
void AnswerEntryWidget::showTextAnswers(const QHash<QString, QStringList> &groups,
                                        const QHash<QString, QString> &peerNames)
{
    qDebug() << "Answers count:" << groups.size() << "for question:" << m_questionLabel->text();
    m_chartGraphicsView->hide();
    m_textLabel->clear();
    m_stackedWidget->setCurrentWidget(m_textAnswer);
    QString text;
    // A QHash has no fixed order, so the answers may appear in a different order from one run to
    // the next.
    for (auto group = groups.constBegin(); group != groups.constEnd(); ++group) {
        QStringList names;
        // An id that peerNames does not know gives an empty name but still takes its place between
        // the commas.
        for (const QString &id : group.value())
            names.append(peerNames.value(id).toHtmlEscaped());
        // The answer "a<b" from peers N1 and N2 becomes "<strong>N1, N2</strong><br />a&lt;b<br
        // /><br />". The caption is chosen before escaping, so its translated text is escaped as
        // well.
        text += QStringLiteral("<strong>") + names.join(QStringLiteral(", ")) +
                QStringLiteral("</strong><br />") + answerCaption(group.key()).toHtmlEscaped() +
                QStringLiteral("<br /><br />");
    }
    m_textLabel->setText(text);
}

void AnswerEntryWidget::showChartAnswers(const QHash<QString, QStringList> &groups)
{
    m_chartGraphicsView->show();
    m_stackedWidget->setCurrentWidget(m_chartAnswer);
    ChartData data;
    data.title = QString();
    data.chartType = ChartData::Pie;
    data.color = Qt::transparent;
    for (auto group = groups.constBegin(); group != groups.constEnd(); ++group) {
        // Labels and values must grow together, as they are matched by position: three ids under
        // "A" and one under "B" give the value 3 for A and 1 for B.
        data.labels.append(answerCaption(group.key()));
        data.values.append(double(group.value().size()));
    }
    auto *chart =
        new Chart(QRectF(0, 0, m_chartGraphicsView->width(), m_chartGraphicsView->height()), data, QString());
    // Clearing the scene deletes the previous chart, so a pointer obtained from chart() must not
    // be kept across calls. The scene owns the new chart once it is added.
    if (m_scene) {
        m_scene->clear();
    } else {
        m_scene = new QGraphicsScene(this);
        m_chartGraphicsView->setScene(m_scene);
    }
    m_scene->addItem(chart);
    m_chartGraphicsView->setFixedSize(ChartViewSize);
    m_scene->setSceneRect(0, 0, m_chartGraphicsView->width() - 2, m_chartGraphicsView->height() - 2);
    // The chart was constructed with the view's size before it was fixed, so it is resized to the
    // final 565 by 330 before it is refreshed.
    chart->resize(m_chartGraphicsView->width(), m_chartGraphicsView->height());
    chart->refresh();
}

QString AnswerEntryWidget::answerText() const
{
    return m_textLabel->text();
}

bool AnswerEntryWidget::isShowingChart() const
{
    return m_stackedWidget->currentWidget() == m_chartAnswer;
}

Chart *AnswerEntryWidget::chart() const
{
    if (!m_scene)
        return nullptr;
    // The scene hands out plain graphics items, so the cast picks out the chart. After a switch to
    // the text page the last chart is still found, because the scene is kept.
    for (QGraphicsItem *item : m_scene->items()) {
        if (auto *chart = dynamic_cast<Chart *>(item))
            return chart;
    }
    return nullptr;
}

void AnswerEntryWidget::updateScale()
{
    scaleWidgetTree(this, Settings::instance()->scaleRatio());
}
