// Every caption of the classic bar is read whole: in the font it is drawn with, its text fits the
// width its label is given, at the UI scale of a 1366 x 768 laptop and of a 1920 x 1080 board.
#include "classicfixture.h"

#include "app/settings/settings.h"
#include "isolatedfolders.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QtTest>

// Builds the classic bar at three combinations of window size and UI scale and measures each
// caption against the label that draws it. The data function supplies the rows, and
// everyCaptionIsWhole runs once for each, setting the scale before its fixture is built. The scale
// lives in the shared Settings instance, so cleanup puts it back to 1.0 after each run, even one
// that stopped at a failed check. The last test covers the one item whose caption differs from its
// name.
class TstClassicCaptions : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { initProgramSettings(); }
    void cleanup() { Settings::instance()->setUiScale(1.0); }
    void everyCaptionIsWhole_data();
    void everyCaptionIsWhole();
    void theMakerItemReadsMenu();
};

void TstClassicCaptions::everyCaptionIsWhole_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<double>("scale");
    QTest::newRow("a laptop of 1366 x 768") << 1366 << 768 << 1.0;
    QTest::newRow("a board of 1920 x 1080") << 1920 << 1080 << 1.0;
    QTest::newRow("a board of 1920 x 1080 at a larger scale") << 1920 << 1080 << 1.5;
}

void TstClassicCaptions::everyCaptionIsWhole()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(double, scale);
    Settings::instance()->setUiScale(scale);
    ClassicFixture fixture(width, height);
    fixture.bar->updateScale();
    fixture.bar->updateMenu();
    fixture.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fixture.window));
    QCoreApplication::processEvents();

    QList<CustomWidget *> items = fixture.bar->mainItems();
    items << fixture.bar->moreItem() << fixture.item(QStringLiteral("Kestrovi"))
          << fixture.item(QStringLiteral("Switch"));
    for (const QString &group : {"File", "Zoom", "Pens", "Shape", "3D Shape", "Eraser", "Insert",
                                 "Scratch Card", "Math Tools", "Others", "Text"}) {
        // Only direct children are tiles. A deeper search would also return the icon widget inside
        // a tile, which is a CustomWidget too but holds no caption.
        items << fixture.bar->popup(group)->findChildren<CustomWidget *>(QString(),
                                                                         Qt::FindDirectChildrenOnly);
    }
    for (CustomWidget *item : items) {
        const QString name = item->property("name").toString();
        auto *caption = item->findChild<QLabel *>();
        QVERIFY2(caption, qPrintable(name));
        const QString text = caption->text();
        // An elided caption ends in the character U+2026, so finding it means the text was cut
        // before it reached the label.
        QVERIFY2(!text.contains(QChar(0x2026)) && !text.isEmpty(), qPrintable(name + ": " + text));
        if (name != QLatin1String("Kestrovi"))
            QCOMPARE(text, name);
        const int advance = QFontMetrics(caption->font()).horizontalAdvance(text);
        QVERIFY2(advance <= caption->contentsRect().width(),
                 qPrintable(QStringLiteral("%1: %2 > %3").arg(name).arg(advance).arg(caption->width())));
        // A label could be wide enough for its text and still be clipped by a narrower item, so
        // the item's width is checked as well.
        QVERIFY2(caption->width() <= item->width(), qPrintable(name));
        // Read from a few steps away: not shrunk below 12 pixels at the normal scale.
        QVERIFY2(QFontInfo(caption->font()).pixelSize() >= int(12 * scale), qPrintable(name));
    }

    // The items laid out in the bar stand inside it, none over another.
    int right = -1;
    for (CustomWidget *item : fixture.bar->mainItems() + QList<CustomWidget *>{fixture.bar->moreItem()}) {
        // Items left over from the row can have another parent, and their x would then not be a
        // position in the bar.
        if (!item->isVisibleTo(fixture.bar) || item->parentWidget() != fixture.bar)
            continue;
        QVERIFY2(item->x() > right,
                 qPrintable(item->objectName() + QString(" %1 %2").arg(item->x()).arg(right)));
        // QRect::right() is the last column covered: an item at x 0 that is 50 wide gives 49, so
        // the next may start at 50. Starting from -1 lets the first item stand at 0.
        right = item->geometry().right();
    }
    QVERIFY(right < fixture.item(QStringLiteral("Kestrovi"))->x());
    QVERIFY(fixture.item(QStringLiteral("Switch"))->geometry().right() < fixture.bar->width());
}

void TstClassicCaptions::theMakerItemReadsMenu()
{
    ClassicFixture fixture(1366, 768);
    CustomWidget *maker = fixture.item(QStringLiteral("Kestrovi"));
    QVERIFY(maker);
    QCOMPARE(maker->findChild<QLabel *>()->text(), QStringLiteral("Menu"));
    QCOMPARE(maker->toolTip(), QStringLiteral("Kestrovi"));
    // The property keeps the name while the label says "Menu", which is why everyCaptionIsWhole
    // leaves this item out of its comparison of text and name.
    QCOMPARE(maker->property("name").toString(), QStringLiteral("Kestrovi"));
}

QTEST_MAIN(TstClassicCaptions)
#include "tst_classiccaptions.moc"
