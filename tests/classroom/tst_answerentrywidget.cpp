// The results of one vote question: an open question's answers under the names of the students
// who gave them, escaped; a multiple-choice question's counts as a pie chart with its legend.
#include "classroom/panels/answerentrywidget.h"

#include "isolatedfolders.h"
#include "objects/chart/chart.h"
#include "objects/chart/chartitem.h"

#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QLabel>
#include <QTextDocument>
#include <QtTest>

using Groups = QHash<QString, QStringList>;
using Names = QHash<QString, QString>;

namespace {
// The text a reader sees in the rich text.
QString plain(const QString &richText)
{
    // Going through a document decodes escaped characters and turns paragraph and line breaks into
    // newlines, so expected texts can be written as a reader sees them.
    QTextDocument document;
    document.setHtml(richText);
    return document.toPlainText();
}

QStringList legendTexts(const Chart &chart)
{
    QStringList texts;
    for (QGraphicsProxyWidget *proxy : chart.legendItems()) {
        // Legend entries that are not labels, and labels without text, are left out, so only the
        // wording is compared.
        if (auto *label = qobject_cast<QLabel *>(proxy->widget())) {
            if (!label->text().isEmpty())
                texts.append(label->text());
        }
    }
    return texts;
}
} // namespace

// Qt Test runs textAnswers and chartAnswers once for each row of the _data slot of the same name.
// Each run builds a widget of its own, so no result depends on an earlier row.
class TstAnswerEntryWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { initProgramSettings(); }
    void textAnswers_data();
    void textAnswers();
    void chartAnswers_data();
    void chartAnswers();
    void secondChartReplacesTheFirst();
    void questionIsPlainText();
};

// Each row gives answers mapped to student ids, the names for those ids, the pieces of text that
// must appear and the pieces that must not.
void TstAnswerEntryWidget::textAnswers_data()
{
    QTest::addColumn<Groups>("groups");
    QTest::addColumn<Names>("names");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("absent");
    // The third name contains markup on purpose, so that escaping is tested for names as well as
    // for answers.
    const Names names{{"s1", "Ann"}, {"s2", "Bob"}, {"s3", "<b>Cy</b>"}};
    QTest::newRow("students with the same answer share its group")
        << Groups{{"Blue", {"s1", "s2"}}} << names << QStringList{"Ann, Bob\nBlue"} << QStringList{};
    QTest::newRow("an empty answer reads as not given")
        << Groups{{"", {"s2"}}} << names << QStringList{"Bob\nNo answer has been given"} << QStringList{};
    QTest::newRow("markup in a name or an answer is shown as typed")
        << Groups{{"<i>x</i> & y", {"s3"}}} << names << QStringList{"<b>Cy</b>\n<i>x</i> & y"}
        << QStringList{};
    // The absent text "Ann, Bob" would appear if the two groups were merged under one heading.
    QTest::newRow("every group is shown") << Groups{{"Red", {"s1"}}, {"Green", {"s2"}}} << names
                                          << QStringList{"Ann\nRed", "Bob\nGreen"} << QStringList{"Ann, Bob"};
}

void TstAnswerEntryWidget::textAnswers()
{
    QFETCH(Groups, groups);
    QFETCH(Names, names);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, absent);
    AnswerEntryWidget entry;
    entry.showTextAnswers(groups, names);
    QVERIFY(!entry.isShowingChart());
    // The wording is checked as the reader sees it; the last two checks read the rich text itself,
    // where unescaped markup would still show as tags.
    const QString text = plain(entry.answerText());
    // Pieces are searched for instead of comparing the whole text, because a QHash gives its
    // groups in no fixed order.
    for (const QString &part : shown)
        QVERIFY2(text.contains(part), qPrintable(text));
    for (const QString &part : absent)
        QVERIFY2(!text.contains(part), qPrintable(text));
    // Raw markup from a student never reaches the label unescaped.
    QVERIFY(!entry.answerText().contains(QStringLiteral("<b>Cy")));
    QVERIFY(!entry.answerText().contains(QStringLiteral("<i>x")));
}

// Labels and values are paired by position: in the first row "Yes" belongs to 3, the number of
// students who chose it, and "No" to 1.
void TstAnswerEntryWidget::chartAnswers_data()
{
    QTest::addColumn<Groups>("groups");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QList<double>>("values");
    QTest::newRow("three for yes and one for no")
        << Groups{{"Yes", {"a", "b", "c"}}, {"No", {"d"}}} << QStringList{"Yes", "No"} << QList<double>{3, 1};
    // With a single group its one sector has to make up the full circle by itself.
    QTest::newRow("one answer only takes the whole pie")
        << Groups{{"Maybe", {"a", "b"}}} << QStringList{"Maybe"} << QList<double>{2};
    QTest::newRow("an empty answer is labelled as not given")
        << Groups{{"", {"a"}}, {"No", {"b"}}} << QStringList{"No answer has been given", "No"}
        << QList<double>{1, 1};
    QTest::newRow("markup in an answer stays text in the legend")
        << Groups{{"<b>bold</b>", {"a"}}} << QStringList{"<b>bold</b>"} << QList<double>{1};
}

void TstAnswerEntryWidget::chartAnswers()
{
    QFETCH(Groups, groups);
    QFETCH(QStringList, labels);
    QFETCH(QList<double>, values);
    AnswerEntryWidget entry;
    entry.showChartAnswers(groups);
    QVERIFY(entry.isShowingChart());
    Chart *chart = entry.chart();
    QVERIFY(chart);
    const ChartData data = chart->chartData();
    QCOMPARE(data.chartType, int(ChartData::Pie));
    // Equal sizes, together with finding each distinct expected label below, rule out any extra
    // label.
    QCOMPARE(data.labels.size(), labels.size());
    for (int i = 0; i < labels.size(); ++i) {
        // The chart may list its labels in another order than the row does, so the value is looked
        // up at the label's own place.
        const int at = data.labels.indexOf(labels.at(i));
        QVERIFY2(at >= 0, qPrintable(data.labels.join('|')));
        QCOMPARE(data.values.at(at), values.at(i));
    }
    // The legend shows every label as plain text.
    const QStringList legend = legendTexts(*chart);
    for (const QString &label : labels)
        QVERIFY2(legend.contains(label), qPrintable(legend.join('|')));
    for (QGraphicsProxyWidget *proxy : chart->legendItems()) {
        // Labels with empty text are checked here too, unlike in legendTexts().
        if (auto *label = qobject_cast<QLabel *>(proxy->widget()))
            QCOMPARE(label->textFormat(), Qt::PlainText);
    }
    // The pie's sectors follow the counts and fill the circle.
    const auto sectors = ChartItem::pieSectors(data.values);
    QCOMPARE(sectors.size(), values.size());
    int sweep = 0;
    for (int i = 0; i < sectors.size(); ++i) {
        // The second number of a sector is its sweep, in sixteenths of a degree. The sign only
        // gives the direction, so sizes are compared without it.
        sweep += sectors.at(i).second;
        // Larger counts take larger sectors.
        for (int j = 0; j < sectors.size(); ++j) {
            // Only strictly larger counts are compared; equal ones, as in the row with 1 and 1,
            // set no condition on each other.
            if (data.values.at(i) > data.values.at(j))
                QVERIFY(qAbs(sectors.at(i).second) > qAbs(sectors.at(j).second));
        }
    }
    // A full circle is 360 * 16 = 5760. Rounding may cost one unit per sector, so two sectors may
    // add up to anything from 5758 to 5762. For counts 3 and 1 the exact shares are 4320 and 1440.
    QVERIFY2(qAbs(qAbs(sweep) - 360 * 16) <= sectors.size(), qPrintable(QString::number(sweep)));
}

void TstAnswerEntryWidget::secondChartReplacesTheFirst()
{
    AnswerEntryWidget entry;
    entry.showChartAnswers({{"Yes", {"a"}}});
    entry.showChartAnswers({{"No", {"a", "b"}}});
    int charts = 0;
    // The scene is searched because chart() returns just one chart and would not reveal an old one
    // left behind. The items are plain QGraphicsItem pointers, so the cast has to be dynamic_cast.
    for (QGraphicsItem *item : entry.chartView()->scene()->items()) {
        if (dynamic_cast<Chart *>(item))
            ++charts;
    }
    QCOMPARE(charts, 1);
    QCOMPARE(entry.chart()->chartData().labels, QStringList{"No"});
    // Switching the same widget to text answers must also end the chart display.
    entry.showTextAnswers({{"Yes", {"a"}}}, {{"a", "Ann"}});
    QVERIFY(!entry.isShowingChart());
}

void TstAnswerEntryWidget::questionIsPlainText()
{
    AnswerEntryWidget entry;
    entry.setQuestion(QStringLiteral("<b>Soup</b>?"));
    // The question comes back exactly as set, markup included; it is the label's plain text format
    // that keeps it from being rendered as bold.
    QCOMPARE(entry.question(), QStringLiteral("<b>Soup</b>?"));
    QCOMPARE(entry.findChild<QLabel *>(QStringLiteral("questionLabel"))->textFormat(), Qt::PlainText);
}

QTEST_MAIN(TstAnswerEntryWidget)
#include "tst_answerentrywidget.moc"
