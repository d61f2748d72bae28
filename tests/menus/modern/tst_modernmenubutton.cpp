/*
 * Builds single buttons and position checkers without a menu around them and compares their sizes,
 * fonts and signals with worked-out numbers. A button takes its dimensions from the strip's height
 * or from a given width, and the captions setting chooses between a square and a taller form. That
 * setting and the scale belong to the whole program, so cleanup restores both after each test and
 * data row.
 */
#include "app/settings/settings.h"
#include "isolatedfolders.h"
#include "menus/modern/menupositioncheckerwidget.h"
#include "menus/modern/modernmenubutton.h"

#include <QGridLayout>
#include <QLabel>
#include <QtTest>

// The modern menu's button sizing and caption fitting, and the position checker's arrows.
class TstModernMenuButton : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Runs even after a failed check, so a test that returns early still leaves the defaults for
    // the next.
    void cleanup();
    void sizeByHeight_data();
    void sizeByHeight();
    void sizeByWidth_data();
    void sizeByWidth();
    void longCaptionIsElided();
    void clickOnCaptionEmitsNothing();
    void checkerArrows_data();
    void checkerArrows();
    void checkerFollowsScale();
};

void TstModernMenuButton::initTestCase()
{
    initProgramSettings();
}

void TstModernMenuButton::cleanup()
{
    Settings::instance()->setModernButtonsDescription(true);
    Settings::instance()->setUiScale(1.0);
}

void TstModernMenuButton::sizeByHeight_data()
{
    QTest::addColumn<bool>("captions");
    QTest::addColumn<int>("strip");
    QTest::addColumn<QSize>("button");
    QTest::addColumn<QSize>("icon");
    QTest::addColumn<int>("pixelSize");

    // With captions off the font is not compared, and -1 merely fills the column.
    QTest::newRow("captions off: the icon fills the square")
        << false << 60 << QSize(60, 60) << QSize(60, 60) << -1;
    // Fractions are cut off: 0.77 * 60 = 46.2 gives an icon of 46, and 0.19 * 60 = 11.4 a font of
    // 11. In the strip of 77, 59.29 gives 59 and 14.63 gives 14.
    QTest::newRow("captions on: icon of 77 percent, caption of 19 percent")
        << true << 60 << QSize(46, 60) << QSize(46, 46) << 11;
    QTest::newRow("captions on in a strip of 77") << true << 77 << QSize(59, 77) << QSize(59, 59) << 14;
}

void TstModernMenuButton::sizeByHeight()
{
    QFETCH(bool, captions);
    QFETCH(int, strip);
    QFETCH(QSize, button);
    QFETCH(QSize, icon);
    QFETCH(int, pixelSize);
    Settings::instance()->setModernButtonsDescription(captions);
    ModernMenuButton widget;
    widget.setIconAndText(strip, QStringLiteral("menu_pens"), QStringLiteral("Pens"));
    QCOMPARE(widget.size(), button);
    QCOMPARE(widget.iconWidget()->size(), icon);
    // The button is not shown in this test, so isVisible would be false either way; isVisibleTo
    // tells whether the label would appear together with the button.
    QCOMPARE(widget.captionLabel()->isVisibleTo(&widget), captions);
    if (captions) {
        QCOMPARE(widget.captionLabel()->font().pixelSize(), pixelSize);
        QCOMPARE(widget.captionLabel()->text(), QStringLiteral("Pens"));
        // The caption begins slightly inside the icon's square: for an icon of 46, 0.95 * 46 =
        // 43.7 puts its top at 43, three rows above the icon's lower edge.
        QCOMPARE(widget.captionLabel()->geometry().top(), int(0.95 * icon.height()));
        // White on the dark strip, from the theme entry.
        QCOMPARE(widget.captionLabel()->styleSheet(), labelColorSheet(QColor(255, 255, 255)));
    }
    QVERIFY(!widget.iconWidget()->icon().isNull());
}

void TstModernMenuButton::sizeByWidth_data()
{
    QTest::addColumn<bool>("captions");
    QTest::addColumn<QSize>("button");

    // 50 * 1.23 = 61.5, cut to 61; the icon stays 50 square and the rest is the caption's.
    QTest::newRow("captions on: 123 percent high") << true << QSize(50, 61);
    QTest::newRow("captions off: square") << false << QSize(50, 50);
}

void TstModernMenuButton::sizeByWidth()
{
    QFETCH(bool, captions);
    QFETCH(QSize, button);
    Settings::instance()->setModernButtonsDescription(captions);
    ModernMenuButton widget;
    // Sized by height first, so the call below has to replace an existing size of 46 x 60 or 60 x
    // 60.
    widget.setIconAndText(60, QStringLiteral("menu_pens"), QStringLiteral("Pens"));
    widget.setSizeByWidth(50);
    QCOMPARE(widget.size(), button);
    QCOMPARE(widget.iconWidget()->size(), QSize(50, 50));
    // A later resize event of its own sizing does not undo it.
    widget.show();
    QCoreApplication::processEvents();
    QCOMPARE(widget.size(), button);
}

void TstModernMenuButton::longCaptionIsElided()
{
    const QString caption = QStringLiteral("A caption far too long for any button");
    ModernMenuButton widget;
    widget.setIconAndText(60, QStringLiteral("menu_pens"), caption);
    QLabel *label = widget.captionLabel();
    // A short caption gets 11 pixels in a strip of 60. This one is first reduced to 8 and, still
    // too wide for the button's 46, shortened with an ellipsis (0x2026).
    QCOMPARE(label->font().pixelSize(), 8);
    QVERIFY(label->text().endsWith(QChar(0x2026)));
    QVERIFY(QFontMetrics(label->font()).horizontalAdvance(label->text()) <= 46);
    // The full wording survives in the tooltip and in caption(), so callers should not read it
    // back from the label.
    QCOMPARE(label->toolTip(), caption);
    QCOMPARE(widget.caption(), caption);
}

void TstModernMenuButton::clickOnCaptionEmitsNothing()
{
    ModernMenuButton widget;
    widget.setIconAndText(60, QStringLiteral("menu_pens"), QStringLiteral("Pens"));
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    // One spy watches both clicks: the count stays 0 after the caption and reaches 1 after the
    // icon, which shows that the spy itself works.
    QSignalSpy clicked(&widget, &ModernMenuButton::buttonClicked);
    QTest::mouseClick(widget.captionLabel(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QCOMPARE(clicked.count(), 0);
    QTest::mouseClick(widget.iconWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    QCOMPARE(clicked.count(), 1);
}

void TstModernMenuButton::checkerArrows_data()
{
    QTest::addColumn<int>("arrow");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");

    QTest::newRow("top arrow in the middle of the first row") << int(MMP_TOP) << 0 << 1;
    QTest::newRow("left arrow at the start of the middle row") << int(MMP_LEFT) << 1 << 0;
    QTest::newRow("right arrow at the end of the middle row") << int(MMP_RIGHT) << 1 << 2;
    QTest::newRow("bottom arrow in the middle of the last row") << int(MMP_BOTTOM) << 2 << 1;
}

void TstModernMenuButton::checkerArrows()
{
    QFETCH(int, arrow);
    QFETCH(int, row);
    QFETCH(int, column);
    MenuPositionCheckerWidget checker;
    checker.show();
    QVERIFY(QTest::qWaitForWindowExposed(&checker));
    CustomWidget *widget = checker.arrow(ModernMenuPos(arrow));
    QVERIFY(widget);
    QVERIFY(!widget->icon().isNull());
    auto *grid = qobject_cast<QGridLayout *>(checker.layout());
    // The arrows occupy the middles of the sides of a grid of three rows and three columns, each
    // towards the edge it stands for.
    QCOMPARE(grid->itemAtPosition(row, column)->widget(), widget);
    QSignalSpy requests(&checker, &MenuPositionCheckerWidget::moveMenuRequest);
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
    QCOMPARE(requests.count(), 1);
    // The signal carries the edge itself, which the spy stores as a QVariant. A single click both
    // sends the request and closes the checker.
    QCOMPARE(requests.first().first().value<ModernMenuPos>(), ModernMenuPos(arrow));
    QTRY_VERIFY(!checker.isVisible());
}

void TstModernMenuButton::checkerFollowsScale()
{
    MenuPositionCheckerWidget checker;
    QCOMPARE(checker.size(), QSize(140, 140));
    Settings::instance()->setUiScale(1.5);
    // The checker is built at 1.0 and must resize when the signal arrives: 140 * 1.5 = 210.
    emit Settings::instance()->scaleUpdateRequest();
    QCOMPARE(checker.size(), QSize(210, 210));
    QVERIFY(checker.isAutoHide());
}

QTEST_MAIN(TstModernMenuButton)
#include "tst_modernmenubutton.moc"
