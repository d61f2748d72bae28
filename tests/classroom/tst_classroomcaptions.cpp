// Every caption of the classroom panels is read whole: the teacher panel's role and class buttons'
// captions and the vote page's tabs fit the width they are drawn in, in the font they are drawn
// with, at the normal scale of a 1366 x 768 laptop or a 1920 x 1080 board and at a larger one; the
// vote page's title is a word a teacher reads; the student panel's list titles are whole.
#include "classroom/panels/studentform.h"
#include "classroom/panels/teacherform.h"

#include "app/settings/settings.h"
#include "isolatedfolders.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QHostAddress>
#include <QLabel>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyleOptionTab>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QtTest>

#include <cmath>

namespace {

// The caption label a button draws its text in.
QLabel *captionOf(CustomWidget *button)
{
    const auto labels = button->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly);
    for (QLabel *label : labels) {
        if (label->text() == button->text())
            return label;
    }
    return nullptr;
}

// The relative luminance of a colour and the contrast ratio of two, as readability guidelines
// measure them (4.5 and more reads well).
double luminance(QRgb pixel)
{
    const auto channel = [](int value) {
        const double c = value / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(pixel)) + 0.7152 * channel(qGreen(pixel)) + 0.0722 * channel(qBlue(pixel));
}

double contrast(QRgb a, QRgb b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

int widestLine(const QFontMetrics &metrics, const QString &text)
{
    int widest = 0;
    for (const QString &line : text.split(QLatin1Char('\n')))
        widest = qMax(widest, metrics.horizontalAdvance(line));
    return widest;
}

} // namespace

class TstClassroomCaptions : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { initProgramSettings(); }
    void cleanup()
    {
        Settings::instance()->setUiScale(1.0);
        Settings::instance()->setScaleRatio(1.0);
    }
    void buttonCaptionsAreWhole_data();
    void buttonCaptionsAreWhole();
    void tabCaptionsAreWhole_data();
    void tabCaptionsAreWhole();
    void votePageIsTitledVote();
    void studentListTitlesAreWhole_data();
    void studentListTitlesAreWhole();
    void studentPanelTextStandsOut_data();
    void studentPanelTextStandsOut();
};

void TstClassroomCaptions::buttonCaptionsAreWhole_data()
{
    QTest::addColumn<double>("scale");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<double>("share");
    for (double scale : {1.0, 1.5}) {
        const QString at = scale == 1.0 ? QStringLiteral("at the normal scale") : QStringLiteral("at 1.5");
        const QList<QPair<QString, QString>> buttons{
            {"presentPushButton", "Present"},       {"watchPushButton", "Watch"},
            {"allWatchPushButton", "All Watching"}, {"allWorkAlonePushButton", "All Working"},
            {"workAlonePushButton", "One Working"}, {"collaboratePushButton", "Collaborate"},
            {"openClassPushButton", "Start"},       {"closeClassPushButton", "Stop"}};
        for (const auto &button : buttons) {
            QTest::addRow("%s reads %s", qPrintable(button.second), qPrintable(at))
                << scale << button.first << button.second << (button.first.contains("Class") ? 0.28 : 0.18);
        }
    }
}

void TstClassroomCaptions::buttonCaptionsAreWhole()
{
    QFETCH(double, scale);
    QFETCH(QString, button);
    QFETCH(QString, caption);
    QFETCH(double, share);
    Settings::instance()->setUiScale(scale);
    Settings::instance()->setScaleRatio(scale);
    QWidget window;
    window.resize(1366, 768);
    // The panel takes the scale as it is built, as in the program.
    auto *form = new TeacherForm(&window);
    form->show();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    auto *widget = form->findChild<CustomWidget *>(button);
    QVERIFY(widget);
    QCOMPARE(widget->text(), caption);
    QLabel *label = captionOf(widget);
    QVERIFY(label);
    const QFontMetrics metrics(label->font());
    const int advance = widestLine(metrics, caption);
    QVERIFY2(advance <= label->contentsRect().width(),
             qPrintable(QStringLiteral("%1 > %2").arg(advance).arg(label->contentsRect().width())));
    QVERIFY(label->geometry().right() < widget->width());
    // A caption is not shrunk to fit: it keeps its share of the button's height, ten pixels and
    // more at the normal scale.
    const int pixels = QFontInfo(label->font()).pixelSize();
    QVERIFY2(pixels >= int(share * widget->height()) && pixels >= 10,
             qPrintable(QStringLiteral("%1 px in %2").arg(pixels).arg(widget->height())));
    // The widened buttons still stand inside the panel.
    const QRect inPanel(widget->mapTo(form, QPoint()), widget->size());
    QVERIFY2(
        form->rect().contains(inPanel),
        qPrintable(QStringLiteral("%1 right %2 of %3").arg(button).arg(inPanel.right()).arg(form->width())));
}

void TstClassroomCaptions::tabCaptionsAreWhole_data()
{
    QTest::addColumn<double>("scale");
    QTest::newRow("at the normal scale") << 1.0;
    QTest::newRow("at a larger scale") << 1.5;
}

void TstClassroomCaptions::tabCaptionsAreWhole()
{
    QFETCH(double, scale);
    Settings::instance()->setUiScale(scale);
    QWidget window;
    window.resize(1920, 1080);
    // The panel takes the scale as it is built, as in the program.
    auto *form = new TeacherForm(&window);
    form->show();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *pages = form->findChild<QStackedWidget *>(QStringLiteral("stackedWidget"));
    QVERIFY(pages);
    pages->setCurrentIndex(1);
    auto *tabs = form->findChild<QTabWidget *>(QStringLiteral("voteTabWidget"));
    QVERIFY(tabs);
    QTRY_VERIFY(tabs->tabBar()->isVisible());
    QTabBar *bar = tabs->tabBar();
    const QStringList expected{"Vote Settings", "Results by question", "Results by student"};
    QCOMPARE(bar->count(), expected.size());
    const QFontMetrics metrics(bar->font());
    for (int i = 0; i < bar->count(); ++i) {
        QCOMPARE(bar->tabText(i), expected.at(i));
        // The room the style gives the text inside the tab.
        QStyleOptionTab option;
        option.initFrom(bar);
        option.rect = bar->tabRect(i);
        option.text = bar->tabText(i);
        option.shape = bar->shape();
        const QRect textRect = bar->style()->subElementRect(QStyle::SE_TabBarTabText, &option, bar);
        const int advance = metrics.horizontalAdvance(expected.at(i));
        QVERIFY2(
            advance <= textRect.width(),
            qPrintable(QStringLiteral("%1: %2 > %3").arg(expected.at(i)).arg(advance).arg(textRect.width())));
        QVERIFY2(bar->rect().contains(bar->tabRect(i)), qPrintable(expected.at(i)));
    }
    QVERIFY(QFontInfo(bar->font()).pixelSize() >= int(12 * scale));
}

void TstClassroomCaptions::votePageIsTitledVote()
{
    TeacherForm form;
    auto *title = form.findChild<QLabel *>(QStringLiteral("labelTitle2"));
    QVERIFY(title);
    QCOMPARE(title->text(), QStringLiteral("Vote"));
}

void TstClassroomCaptions::studentListTitlesAreWhole_data()
{
    QTest::addColumn<double>("scale");
    QTest::newRow("at the normal scale") << 1.0;
    QTest::newRow("at a larger scale") << 1.5;
}

void TstClassroomCaptions::studentListTitlesAreWhole()
{
    QFETCH(double, scale);
    Settings::instance()->setUiScale(scale);
    StudentForm form;
    // As in the program, which has a file exchange.
    form.setFileExchangeAvailable(true);
    form.updateScale();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // A class heard of, and one typed in by address that has not answered yet.
    PeerData heard(QStringLiteral("t1"));
    heard.setClassName(QStringLiteral("5A"));
    heard.setName(QStringLiteral("Tess"));
    heard.setType(Tamsel::Teacher);
    form.peerChanged(heard, QHostAddress());
    PeerData typed(QStringLiteral("t2"));
    typed.setManuallyAdded(true);
    form.peerChanged(typed, QHostAddress(QStringLiteral("127.0.0.2")));
    auto *list = form.findChild<QTreeWidget *>(QStringLiteral("classTreeWidget"));
    QVERIFY(list);
    QHeaderView *header = list->header();
    const QFontMetrics metrics(header->font());
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    for (int column : {int(StudentForm::StatusColumn), int(StudentForm::SessionColumn),
                       int(StudentForm::TeacherColumn), int(StudentForm::SendFileColumn)}) {
        const QString title = list->headerItem()->text(column);
        QVERIFY(!title.isEmpty());
        const int advance = metrics.horizontalAdvance(title);
        QTRY_VERIFY2(
            header->sectionSize(column) >= advance + 2 * margin,
            qPrintable(
                QStringLiteral("%1: %2 < %3").arg(title).arg(header->sectionSize(column)).arg(advance)));
    }
    // Every column is in sight: the Send File column, which a student clicks, is not scrolled off.
    QTRY_VERIFY2(header->length() <= list->viewport()->width(),
                 qPrintable(QStringLiteral("%1 > %2").arg(header->length()).arg(list->viewport()->width())));
    QVERIFY(!list->horizontalScrollBar()->isVisible());
}

void TstClassroomCaptions::studentPanelTextStandsOut_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("the title") << "Student Panel";
    QTest::newRow("the student's name") << "Student name";
    QTest::newRow("the class password") << "Class password";
}

// The panel's texts stand out from its dark background as a student reads them from a seat.
void TstClassroomCaptions::studentPanelTextStandsOut()
{
    QFETCH(QString, text);
    StudentForm form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QLabel *label = nullptr;
    for (QLabel *each : form.findChildren<QLabel *>()) {
        if (each->text() == text)
            label = each;
    }
    QVERIFY(label);
    const QImage shot = form.grab().toImage();
    const QRect area(label->mapTo(&form, QPoint()), label->size());
    // The panel's background just left of the text.
    const QRgb behind = shot.pixel(qMax(0, area.left() - 2), area.center().y());
    double best = 1.0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            best = qMax(best, contrast(shot.pixel(x, y), behind));
    }
    QVERIFY2(best >= 4.5, qPrintable(QString::number(best)));
}

QTEST_MAIN(TstClassroomCaptions)
#include "tst_classroomcaptions.moc"
