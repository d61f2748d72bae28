// The current page's background made the default for new pages: the settings keep it, a new
// board page takes it, and turning the default off forgets it even while the page keeps its own.
#include "boardfixture.h"

#include "app/settings/settings.h"
#include "board/viewcontroller.h"
#include "document/bpage.h"
#include "document/pagebackground.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// A background that differs from the default in each checked part. The 8 x 8 picture is filled
// with one colour, so any pixel of it identifies the picture.
PageBackground striped()
{
    PageBackground background;
    background.color = QColor(20, 90, 160);
    QPixmap stripes(8, 8);
    stripes.fill(QColor(250, 240, 200));
    background.pixmap = stripes;
    background.pixmapPath = QStringLiteral("stripes.png");
    background.placement = qint16(BgType::CENTER);
    return background;
}

// Decodes what the settings hold now, so the tests compare backgrounds and not encoded text.
PageBackground stored()
{
    PageBackground background;
    background.fromBase64(Settings::instance()->defaultBackground());
    return background;
}

} // namespace

class TstDefaultBackground : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void pageBackgroundBecomesTheDefault_data();
    void pageBackgroundBecomesTheDefault();
    void newPageTakesTheDefault();
    void noPageLeavesTheDefault();
};

void TstDefaultBackground::initTestCase()
{
    initProgramSettings();
}

void TstDefaultBackground::init()
{
    // The settings are shared by the tests, so both the flag and the stored background are put
    // back; resetting one would let the other leak into the next test.
    Settings::instance()->setHasDefaultBg(false);
    Settings::instance()->setDefaultBackground(PageBackground().toBase64());
}

void TstDefaultBackground::pageBackgroundBecomesTheDefault_data()
{
    QTest::addColumn<bool>("save");
    QTest::newRow("keeping the page's background stores colour, picture and placement") << true;
    QTest::newRow("turning the default off forgets it though the page keeps its own") << false;
}

void TstDefaultBackground::pageBackgroundBecomesTheDefault()
{
    QFETCH(bool, save);
    Board board;
    board.page()->setBackground(striped());
    // A default stored earlier: turning it off must clear it.
    Settings::instance()->setHasDefaultBg(true);
    Settings::instance()->setDefaultBackground(striped().toBase64());

    // The settings only announce the wish; the controller answers by storing the current page's
    // background or, for false, an empty one.
    emit Settings::instance()->updateDefaultBackground(save);

    QCOMPARE(Settings::instance()->hasDefaultBg(), save);
    const PageBackground kept = stored();
    const PageBackground expected = save ? striped() : PageBackground();
    QCOMPARE(kept.color, expected.color);
    QCOMPARE(kept.pixmapPath, expected.pixmapPath);
    QCOMPARE(kept.placement, expected.placement);
    // Size is enough to tell the cases apart: 8 x 8 when the picture was kept, 0 x 0 when it was
    // forgotten.
    QCOMPARE(kept.pixmap.size(), expected.pixmap.size());
    // The page itself keeps its background either way.
    QCOMPARE(board.page()->background().color, striped().color);
}

void TstDefaultBackground::newPageTakesTheDefault()
{
    {
        // The first board is gone before the second is built, so the background can only have come
        // through the settings.
        Board first;
        first.page()->setBackground(striped());
        emit Settings::instance()->updateDefaultBackground(true);
    }
    Board next;
    // A new board does not take the default by itself; applyDefaultBackground() does that, and
    // this line shows the difference before the call.
    QVERIFY(next.page()->background().color != striped().color);
    next.controller->applyDefaultBackground();
    const PageBackground taken = next.page()->background();
    QCOMPARE(taken.color, striped().color);
    QCOMPARE(taken.pixmapPath, striped().pixmapPath);
    QCOMPARE(taken.placement, striped().placement);
    // Checks the picture's content, as a matching path alone would not prove that the pixels were
    // stored too.
    QCOMPARE(taken.pixmap.toImage().pixelColor(3, 3), QColor(250, 240, 200));
}

void TstDefaultBackground::noPageLeavesTheDefault()
{
    Board board;
    board.page()->setBackground(striped());
    // Without a page there is no background to read, so even a request to save must leave the flag
    // off and the stored colour invalid.
    board.controller->setPage(nullptr);
    emit Settings::instance()->updateDefaultBackground(true);
    QVERIFY(!Settings::instance()->hasDefaultBg());
    QVERIFY(!stored().color.isValid());
}

QTEST_MAIN(TstDefaultBackground)
#include "tst_defaultbackground.moc"
