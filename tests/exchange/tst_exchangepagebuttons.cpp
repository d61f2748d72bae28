// The file exchange's page buttons show their whole captions in the teacher panel and in the
// window of their own, at the smallest, the usual and the largest UI scale the settings allow,
// and the row stays inside the panel.
#include "app/settings/settings.h"
#include "classroom/panels/teacherform.h"
#include "exchange/window/fileexchangewidget.h"
#include "isolatedfolders.h"
#include "widgets/customwidget.h"

#include <QFontMetrics>
#include <QtTest>

// Runs one exchange widget through two places, five scales and five buttons, and checks that each
// caption fits its button and each button lies inside its frame. The host, the panel and the
// exchange are made once and shared by the data rows, so a row starts from whatever scale and
// place the row before it left. Each row therefore sets its own scale first, then its place, and
// only then measures. The measuring polls, because the layout may settle only after events have
// run. The last step puts the scale back to 1.0.
class TstExchangePageButtons : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void captionIsWhole_data();
    void captionIsWhole();

private:
    static void applyScale(double scale);
    void place(bool inPanel);

    // The test object is built after QTEST_MAIN has made the application, so a widget can be a
    // plain member here.
    QWidget m_host;
    TeacherForm *m_panel = nullptr;
    FileExchangeWidget *m_exchange = nullptr;
};

void TstExchangePageButtons::initTestCase()
{
    initProgramSettings();
    // The program's window: the panel slides out over it.
    m_host.setAttribute(Qt::WA_DontShowOnScreen);
    m_host.resize(1920, 1080);
    m_host.show();
    m_panel = new TeacherForm(&m_host);
    m_panel->hide();
    m_exchange = FileExchangeWidget::instance(&m_host);
    // The window's first show is behind it, as in the program before the user changes the scale.
    place(true);
    QTRY_VERIFY_WITH_TIMEOUT(m_exchange->isVisible(), 10000);
}

void TstExchangePageButtons::cleanupTestCase()
{
    // The settings object is shared, so the scale of the last row is not left behind in it.
    applyScale(1.0);
}

void TstExchangePageButtons::applyScale(double scale)
{
    Settings *settings = Settings::instance();
    // The ratio is new scale over old, so it has to be worked out before setUiScale() replaces the
    // old one. Going from 1.5 to 2.0 gives about 1.33; after the next line the same division would
    // use the new scale.
    settings->setScaleRatio(scale / settings->uiScale());
    settings->setUiScale(scale);
    emit settings->scaleUpdateRequest();
}

void TstExchangePageButtons::place(bool inPanel)
{
    if (inPanel) {
        m_exchange->embedInto(m_panel);
        m_panel->setFileExchangePanel(m_exchange);
        m_panel->showWidget(false);
        m_panel->showSendFilePage();
    } else {
        // The same widget moves back and forth: a null parent takes it out of the panel, and it is
        // then shown by itself.
        m_panel->hide();
        m_exchange->embedInto(nullptr);
        m_exchange->show();
    }
}

void TstExchangePageButtons::captionIsWhole_data()
{
    QTest::addColumn<bool>("inPanel");
    QTest::addColumn<double>("scale");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("caption");
    const QList<QPair<QString, QString>> buttons{
        {QStringLiteral("pB_DropBoxLogin"), QStringLiteral("Drop Box")},
        {QStringLiteral("pB_DropBoxFiles"), QStringLiteral("Remote Files")},
        {QStringLiteral("pB_Queue"), QStringLiteral("Queue")},
        {QStringLiteral("pB_SendFileToPeer"), QStringLiteral("Send File")},
        {QStringLiteral("pB_History"), QStringLiteral("History")}};
    const QList<double> scales{Settings::MinUiScale, 1.0, 1.5, 2.0, Settings::MaxUiScale};
    // Two places, five scales and five buttons make 50 rows. The panel rows come first, so in a
    // full run the exchange leaves the panel once.
    for (bool inPanel : {true, false}) {
        for (double scale : scales) {
            for (const auto &button : buttons) {
                const QString name = QStringLiteral("%1, scale %2, %3")
                                         .arg(inPanel ? QStringLiteral("panel") : QStringLiteral("window"))
                                         .arg(scale)
                                         .arg(button.second);
                QTest::newRow(qPrintable(name)) << inPanel << scale << button.first << button.second;
            }
        }
    }
}

void TstExchangePageButtons::captionIsWhole()
{
    QFETCH(bool, inPanel);
    QFETCH(double, scale);
    QFETCH(QString, button);
    QFETCH(QString, caption);
    applyScale(scale);
    place(inPanel);
    auto *kit = m_exchange->findChild<CustomWidget *>(button);
    QVERIFY(kit);
    QCOMPARE(kit->text(), caption);
    // The frame is what must hold the whole button. The cast gives both branches one pointer type,
    // as the panel and the exchange are different classes.
    QWidget *frame = inPanel ? static_cast<QWidget *>(m_panel) : m_exchange;
    QTRY_VERIFY_WITH_TIMEOUT(frame->isVisible() && kit->isVisible(), 10000);

    // Worked out afresh on each call, so that a retry sees the size the layout has reached by
    // then.
    const auto room = [kit] { return kit->contentsRect().marginsRemoved(kit->textMargins()); };
    // Whole, and not shrunk to nothing: a size near the scale's own text.
    const auto fits = [kit, room, scale] {
        const QFontMetrics metrics(kit->textFont());
        // The last condition sets a floor for the text: 13 px at scale 1.5, since int(13.5) drops
        // the half, and 18 px at 2.0. A font sized in points reports -1 here and fails.
        return metrics.horizontalAdvance(kit->text()) <= room().width() &&
               metrics.height() <= room().height() && kit->textFont().pixelSize() >= int(9 * scale);
    };
    QTRY_VERIFY2_WITH_TIMEOUT(fits(),
                              qPrintable(QStringLiteral("%1 px text at %2 px in %3 px")
                                             .arg(QFontMetrics(kit->textFont()).horizontalAdvance(caption))
                                             .arg(kit->textFont().pixelSize())
                                             .arg(room().width())),
                              10000);
    // The button is not cut by the panel or the window either.
    const QRect at(kit->mapTo(frame, QPoint(0, 0)), kit->size());
    // A button that touches the frame's edge still counts as inside; one pixel over fails. The
    // position was mapped into the frame's own coordinates, which works only while the frame is an
    // ancestor of the button.
    QVERIFY2(frame->rect().contains(at), qPrintable(QStringLiteral("(%1, %2 %3x%4) outside %5x%6")
                                                        .arg(at.x())
                                                        .arg(at.y())
                                                        .arg(at.width())
                                                        .arg(at.height())
                                                        .arg(frame->width())
                                                        .arg(frame->height())));
}

QTEST_MAIN(TstExchangePageButtons)
#include "tst_exchangepagebuttons.moc"
