// The tool pop-ups laid out for each menu edge and UI scale: a row along a bottom or top menu,
// a column beside a left or right one, and the colour row, the pixmap choosers and the preset
// dialogs placed against the pop-up.
#include "app/settings/settings.h"
#include "isolatedfolders.h"
#include "panels/tooldialogs/customtexturedialog.h"
#include "panels/tooldialogs/customtoolcheckerbutton.h"
#include "panels/tooldialogs/customtoolsizewidget.h"
#include "panels/tooldialogs/moderndialogcolorbox.h"
#include "panels/tooldialogs/moderndialogcolorline.h"
#include "panels/tooldialogs/moderndialogmultitool.h"
#include "panels/tooldialogs/moderndialogpen.h"
#include "panels/tooldialogs/moderndialogsize.h"

#include <QLabel>
#include <QtTest>

class TstToolDialogLayout : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void edgesAndScales_data();
    void edgesAndScales();
    void columnTurnsBackIntoRow();
    void colourBoxStaysInsideOnTheLeft();
    void shortStripFoldsIntoLines_data();
    void shortStripFoldsIntoLines();
    void captionsKeepApart_data();
    void captionsKeepApart();
};

void TstToolDialogLayout::initTestCase()
{
    initProgramSettings();
}

void TstToolDialogLayout::cleanup()
{
    Settings::instance()->setUiScale(1.0);
    Settings::instance()->setLinedToolColors(true);
}

void TstToolDialogLayout::edgesAndScales_data()
{
    QTest::addColumn<int>("edge");
    QTest::addColumn<double>("scale");
    QTest::addColumn<QRect>("popup");
    QTest::addColumn<QRect>("colorRow");
    QTest::addColumn<QRect>("chooser");
    QTest::addColumn<QSize>("slider");
    QTest::addColumn<QSize>("familyBar");
    QTest::addColumn<QPoint>("sizeDialog"); // -1 where the coordinate follows the slider
    // The pop-up is the strip the menu hands it in a 1600 x 1200 window; the menu is 77 thick.
    QTest::newRow("bottom at scale 1")
        << 0 << 1.0 << QRect(0, 1063, 1600, 60) << QRect(0, 1028, 1600, 35) << QRect(0, 1013, 1600, 50)
        << QSize(150, 50) << QSize(141, 48) << QPoint(-1, 1063 - 240);
    QTest::newRow("top at scale 1") << 1 << 1.0 << QRect(0, 77, 1600, 60) << QRect(0, 137, 1600, 35)
                                    << QRect(0, 137, 1600, 50) << QSize(150, 50) << QSize(141, 48)
                                    << QPoint(-1, 137);
    QTest::newRow("left at scale 1") << 2 << 1.0 << QRect(77, 0, 83, 1200) << QRect(160, 0, 35, 1200)
                                     << QRect(160, 0, 50, 1200) << QSize(73, 150) << QSize(40, 120)
                                     << QPoint(160, -1);
    QTest::newRow("right at scale 1")
        << 3 << 1.0 << QRect(1440, 0, 83, 1200) << QRect(1405, 0, 35, 1200) << QRect(1390, 0, 50, 1200)
        << QSize(73, 150) << QSize(40, 120) << QPoint(1440 - 120, -1);
    QTest::newRow("bottom at scale 1.5")
        << 0 << 1.5 << QRect(0, 995, 1600, 90) << QRect(0, 942, 1600, 52) << QRect(0, 920, 1600, 75)
        << QSize(225, 75) << QSize(213, 72) << QPoint(-1, 995 - 360);
    QTest::newRow("top at scale 1.5")
        << 1 << 1.5 << QRect(0, 115, 1600, 90) << QRect(0, 205, 1600, 52) << QRect(0, 205, 1600, 75)
        << QSize(225, 75) << QSize(213, 72) << QPoint(-1, 205);
    // T = 60, B = 48, S = 6: 3 * 48 + 2 * 6 + 24.
    QTest::newRow("left at scale 1.5")
        << 2 << 1.5 << QRect(115, 0, 124, 1200) << QRect(239, 0, 52, 1200) << QRect(239, 0, 75, 1200)
        << QSize(109, 225) << QSize(60, 180) << QPoint(239, -1);
    QTest::newRow("right at scale 1.5")
        << 3 << 1.5 << QRect(1361, 0, 124, 1200) << QRect(1308, 0, 52, 1200) << QRect(1286, 0, 75, 1200)
        << QSize(109, 225) << QSize(60, 180) << QPoint(1361 - 180, -1);
}

void TstToolDialogLayout::edgesAndScales()
{
    QFETCH(int, edge);
    QFETCH(double, scale);
    QFETCH(QRect, popup);
    QFETCH(QRect, colorRow);
    QFETCH(QRect, chooser);
    QFETCH(QSize, slider);
    QFETCH(QSize, familyBar);
    QFETCH(QPoint, sizeDialog);
    Settings::instance()->setUiScale(scale);
    QWidget window;
    window.resize(1600, 1200);
    ModernDialogPen pen(&window, true);
    ModernDialogMultiTool multi(&window, true);
    for (CustomToolDialog *dialog :
         {static_cast<CustomToolDialog *>(&pen), static_cast<CustomToolDialog *>(&multi)}) {
        dialog->setMenuPosition(edge);
        dialog->arrangeForMenuPosition();
        dialog->setDialogGeometry(popup);
    }
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    pen.show();
    QTRY_VERIFY(pen.colorLine()->isVisible());

    QCOMPARE(pen.geometry(), popup);
    QCOMPARE(pen.colorLine()->geometry(), colorRow);
    QCOMPARE(pen.magicDialog()->geometry(), chooser);
    QCOMPARE(pen.sizeWidget()->size(), slider);
    QCOMPARE(pen.transparencyWidget()->size(), slider);
    QCOMPARE(multi.checkerButton()->size(), familyBar);
    QCOMPARE(pen.sizeWidget()->isHorizontal(), edge < 2);

    // The tool buttons follow each other along the strip and stand inside it.
    const bool column = edge >= 2;
    QList<CustomWidget *> buttons;
    for (CustomWidget *button : pen.buttons()) {
        if (!button->isHidden())
            buttons.append(button);
    }
    QCOMPARE(buttons.size(), 8);
    for (int i = 1; i < buttons.size(); ++i) {
        const QRect before = buttons.at(i - 1)->geometry();
        const QRect now = buttons.at(i)->geometry();
        if (column) {
            QCOMPARE(now.x(), before.x());
            QCOMPARE(now.top(), before.bottom() + 1);
        } else {
            QCOMPARE(now.y(), before.y());
            QCOMPARE(now.left(), before.right() + 1);
        }
        QVERIFY(pen.rect().contains(now));
    }
    const QRect sliderRect = pen.sizeWidget()->geometry();
    QVERIFY(pen.rect().contains(sliderRect));

    emit pen.sizeWidget()->iconButton()->clicked();
    QTRY_VERIFY(pen.sizeDialog()->isVisible());
    const QRect dialog = pen.sizeDialog()->geometry();
    if (sizeDialog.x() >= 0)
        QCOMPARE(dialog.x(), sizeDialog.x());
    else
        QCOMPARE(dialog.x(), int(sliderRect.center().x() - dialog.width() * 0.5));
    if (sizeDialog.y() >= 0)
        QCOMPARE(dialog.y(), sizeDialog.y());
    else
        QCOMPARE(dialog.y(), std::min(sliderRect.bottom(), popup.height()) - dialog.height());
    QCOMPARE(pen.sizeDialog()->backgroundFlipY(), edge == 1);
}

void TstToolDialogLayout::columnTurnsBackIntoRow()
{
    QWidget window;
    window.resize(1280, 1024);
    ModernDialogPen pen(&window, true);
    pen.setMenuPosition(3);
    pen.arrangeForMenuPosition();
    pen.setMenuPosition(0);
    pen.arrangeForMenuPosition();
    pen.setDialogGeometry(QRect(0, 887, 1280, 60));
    window.show();
    pen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(pen.sizeWidget()->size(), QSize(150, 50));
    QVERIFY(pen.sizeWidget()->isHorizontal());
    const QList<CustomWidget *> buttons = pen.buttons();
    QTRY_COMPARE(buttons.at(1)->y(), buttons.at(0)->y());
    QVERIFY(buttons.at(1)->x() > buttons.at(0)->x());
    // The colour row turned with it: its swatches stand in one row again.
    const QList<QWidget *> swatches = pen.colorLine()->swatches();
    QCOMPARE(swatches.at(0)->y(), swatches.at(1)->y());
}

void TstToolDialogLayout::colourBoxStaysInsideOnTheLeft()
{
    Settings::instance()->setLinedToolColors(false);
    QWidget window;
    window.resize(1280, 1024);
    ModernDialogPen pen(&window, true);
    pen.setDialogGeometry(QRect(-200, 887, 1480, 60));
    window.show();
    pen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Pushed against the left window edge, the line colour button's box would start left of 0.
    CustomWidget *button = pen.paramButtonOf(CustomToolDialog::TP_LINE_COLOR);
    QVERIFY(button && !button->isHidden());
    button->move(-150, button->y());
    const QRect box = pen.subDialogGeometry(button, pen.colorBox());
    QCOMPARE(box.left(), 0);
    QCOMPARE(box.size(), pen.colorBox()->size());
}

void TstToolDialogLayout::shortStripFoldsIntoLines_data()
{
    QTest::addColumn<int>("edge");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("thickness");
    // The shapes need 1,390 pixels at scale 1: one line on a wide screen, two on 1024 pixels.
    QTest::newRow("bottom of a wide screen: one line") << 0 << 1600 << 1 << 60;
    QTest::newRow("bottom of a 1024-pixel screen: two lines") << 0 << 1024 << 2 << 110;
    QTest::newRow("beside a menu on the left of a 768-line screen: two columns") << 2 << 768 << 2 << 156;
}

// Where the strip is shorter than its items, the items fold into more lines: each whole, inside
// the pop-up, none on another.
void TstToolDialogLayout::shortStripFoldsIntoLines()
{
    QFETCH(int, edge);
    QFETCH(int, length);
    QFETCH(int, lines);
    QFETCH(int, thickness);
    QWidget window;
    window.resize(1600, 1200);
    ModernDialogMultiTool multi(&window, true);
    multi.setMenuPosition(edge);
    multi.arrangeForMenuPosition();
    QCOMPARE(multi.linesFor(length), lines);
    QCOMPARE(multi.dockedThickness(length), thickness);
    const bool column = edge >= 2;
    multi.setDialogGeometry(column ? QRect(77, 0, thickness, length)
                                   : QRect(0, 1200 - 77 - thickness, length, thickness));
    window.show();
    multi.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QList<QWidget *> shown;
    for (QWidget *item : multi.findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (item->isVisible() && (item->inherits("CustomToolSizeWidget") || item == multi.checkerButton() ||
                                  multi.buttons().contains(static_cast<CustomWidget *>(item))))
            shown.append(item);
    }
    QVERIFY(shown.size() > 12);
    QTRY_VERIFY(multi.rect().contains(shown.last()->geometry()));
    for (int i = 0; i < shown.size(); ++i) {
        QVERIFY2(multi.rect().contains(shown.at(i)->geometry()), qPrintable(QString::number(i)));
        for (int j = i + 1; j < shown.size(); ++j)
            QVERIFY2(!shown.at(i)->geometry().intersects(shown.at(j)->geometry()),
                     qPrintable(QStringLiteral("%1 and %2").arg(i).arg(j)));
    }
}

void TstToolDialogLayout::captionsKeepApart_data()
{
    QTest::addColumn<double>("scale");
    QTest::addColumn<int>("length");
    QTest::newRow("at scale 1") << 1.0 << 1600;
    QTest::newRow("at scale 1.5") << 1.5 << 1600;
    QTest::newRow("on a 1024-pixel screen") << 1.0 << 1024;
    QTest::newRow("on a 4K screen at scale 2") << 2.0 << 3840;
}

// The solids' captions as shown along a bottom menu: each within its button with room on both
// sides, so that no two run together ("Three PyramidFour Pyramid"). The strip is handed as the
// menu hands it, as many lines thick as the shapes shown first need; where the solids need more
// lines than one, a caption keeps apart from its neighbours in its own line.
void TstToolDialogLayout::captionsKeepApart()
{
    QFETCH(double, scale);
    QFETCH(int, length);
    Settings::instance()->setUiScale(scale);
    QWidget window;
    window.resize(length, 1200);
    ModernDialogMultiTool multi(&window, true);
    multi.setMenuPosition(0);
    multi.arrangeForMenuPosition();
    const int thickness = multi.dockedThickness(length);
    multi.setDialogGeometry(QRect(0, 1200 - 77 - thickness, length, thickness));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    multi.show();
    multi.changeType(ToolSelection::T_COMPLEX_SHAPE);
    QTRY_VERIFY(multi.solidButtons().first()->isVisible());
    // The strip holds the solids' lines as it is: the pop-up lays them out without another one.
    QVERIFY(multi.dockedThickness(length) <= thickness);
    const QList<QWidget *> solids = multi.solidButtons();
    QRect before;
    int right = -1;
    for (int i = 0; i < solids.size(); ++i) {
        auto *button = qobject_cast<CustomWidget *>(solids.at(i));
        QVERIFY(button);
        auto *label = button->findChild<QLabel *>();
        QVERIFY(label);
        const int width = QFontMetrics(label->font()).horizontalAdvance(button->text());
        const QRect box = button->geometry();
        QVERIFY2(multi.rect().contains(box), qPrintable(button->text()));
        for (int j = 0; j < i; ++j)
            QVERIFY2(!box.intersects(solids.at(j)->geometry()), qPrintable(button->text()));
        // The next line starts again at its left end.
        if (before.isValid() && box.top() != before.top()) {
            QVERIFY2(box.top() > before.bottom(), qPrintable(button->text()));
            right = -1;
        }
        const int left = box.center().x() - width / 2;
        QVERIFY2(left > box.left(), qPrintable(button->text()));
        QVERIFY2(left > right + 4, qPrintable(button->text()));
        right = left + width;
        QVERIFY2(right < box.right(), qPrintable(button->text()));
        before = box;
    }
}

QTEST_MAIN(TstToolDialogLayout)
#include "tst_tooldialoglayout.moc"
