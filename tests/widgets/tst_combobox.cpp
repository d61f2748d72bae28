/*
 * Checks a combo box together with its popup list: which row is current, which signals a change
 * emits, how out-of-range rows are treated, and how the popup is sized, placed and painted. Nearly
 * every case builds a fresh box inside a plain window, drives it through calls or simulated
 * clicks, then compares its label, list and signal spies. Spies count only what happens after they
 * are created, so their position relative to the first added item decides the expected counts.
 */
#include "kittestenv.h"

#include "app/settings/settings.h"
#include "widgets/customcombobox.h"
#include "widgets/customcomboboxlist.h"

#include <QFontDatabase>
#include <QLabel>
#include <QListWidget>
#include <QSignalSpy>
#include <QtTest>

// Qt Test runs each private slot as a test, except that a slot ending in _data fills the table for
// the slot of the same name, which then runs once per row.
class TstComboBox : public QObject
{
    Q_OBJECT

private slots:
    void firstItemBecomesCurrent();
    void selectingRows_data();
    void selectingRows();
    void indexRange();
    void maxVisibleItems_data();
    void maxVisibleItems();
    void popupSize();
    void fontMode();
    void takeAllItemsAndAddThemBack();
    void clickOpensAndCloses();
    void rendersWithThemeColours();
};

void TstComboBox::firstItemBecomesCurrent()
{
    QWidget window;
    CustomComboBox box(&window);
    // Both spies exist before the first item is added, because that addition is itself the change
    // being tested: row 0 becomes current and its text is announced once.
    QSignalSpy text(&box, &CustomComboBox::currentTextChanged);
    QSignalSpy index(&box, &CustomComboBox::currentIndexChanged);
    box.addItem(QStringLiteral("Red"), 1);
    QCOMPARE(text.count(), 1);
    QCOMPARE(text.first().first().toString(), QStringLiteral("Red"));
    QCOMPARE(index.first().first().toInt(), 0);
    // Later additions must leave the current row alone, so the text count stays at 1. These items
    // carry no user data, which is why row 1 yields an invalid variant below.
    box.addItems({QStringLiteral("Green"), QStringLiteral("Blue")});
    QCOMPARE(text.count(), 1);
    QCOMPARE(box.count(), 3);
    QCOMPARE(box.label()->text(), QStringLiteral("Red"));
    QCOMPARE(box.currentData().toInt(), 1);
    QVERIFY(!box.itemData(1).isValid());
}

void TstComboBox::selectingRows_data()
{
    // The argument column is a variant because it holds a text for two of the calls and a row
    // number for the third. Every case starts with three rows and row 0 current, so an expected
    // row of 0 with no signals means nothing changed.
    QTest::addColumn<QString>("how");
    QTest::addColumn<QVariant>("argument");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("emitted");
    QTest::newRow("setCurrentItem with a known text") << "item" << QVariant("Blue") << 2 << 1;
    QTest::newRow("setCurrentItem with an unknown text changes nothing")
        << "item" << QVariant("Pink") << 0 << 0;
    QTest::newRow("selectText with an unknown text clears the row")
        << "select" << QVariant("Pink") << -1 << 1;
    // With three rows, 3 is one past the last row and still counts as a request to clear the
    // selection, while 4 is ignored. Callers therefore can't treat all too-large indexes alike.
    QTest::newRow("setCurrentIndex with the row count clears the row") << "index" << QVariant(3) << -1 << 1;
    QTest::newRow("setCurrentIndex beyond the row count does nothing") << "index" << QVariant(4) << 0 << 0;
}

void TstComboBox::selectingRows()
{
    QFETCH(QString, how);
    QFETCH(QVariant, argument);
    QFETCH(int, row);
    QFETCH(int, emitted);
    QWidget window;
    CustomComboBox box(&window);
    box.addItems({QStringLiteral("Red"), QStringLiteral("Green"), QStringLiteral("Blue")});
    // The spies come after the items, otherwise the automatic selection of Red would be counted
    // and the rows expecting 0 signals would fail.
    QSignalSpy text(&box, &CustomComboBox::currentTextChanged);
    QSignalSpy index(&box, &CustomComboBox::currentIndexChanged);
    if (how == QLatin1String("item"))
        box.setCurrentItem(argument.toString());
    else if (how == QLatin1String("select"))
        box.selectText(argument.toString());
    else
        box.setCurrentIndex(argument.toInt());
    QCOMPARE(box.currentIndex(), row);
    QCOMPARE(index.count(), emitted);
    QCOMPARE(text.count(), emitted);
    // Without a signal there is no first entry to read. A cleared row (-1) must also empty the
    // label rather than leave the old text in it.
    if (emitted) {
        QCOMPARE(index.first().first().toInt(), row);
        QCOMPARE(box.label()->text(), row < 0 ? QString() : box.itemText(row));
    }
}

void TstComboBox::indexRange()
{
    QWidget window;
    CustomComboBox box(&window);
    box.addItems({QStringLiteral("a"), QStringLiteral("b")});
    CustomComboBoxList *list = box.list();
    // With two rows the valid indexes are 0 and 1, so 2 is the nearest invalid one. Reads there
    // must give null, an invalid variant or an empty text.
    QVERIFY(!list->isValidIndex(2));
    QVERIFY(!list->item(2));
    QVERIFY(!list->itemData(2).isValid());
    QVERIFY(list->itemText(2).isEmpty());
    // Writing to the missing row must be harmless and must not add a row. The same value is then
    // stored in row 1, the row the search has to return.
    list->setItemData(2, 5);
    list->setItemData(1, 5);
    QCOMPARE(list->findData(Qt::UserRole, 5), 1);
    // The text search is case-sensitive: "B" does not match the existing "b".
    QCOMPARE(box.findText(QStringLiteral("B")), -1);
    box.clear();
    QCOMPARE(box.count(), 0);
    QVERIFY(box.label()->text().isEmpty());
    // The box is empty here, so even row 0 is out of range. There is nothing to compare
    // afterwards; the call only has to return normally.
    box.setItemData(0, 1);
}

void TstComboBox::maxVisibleItems_data()
{
    // The limit is 5 in both cases: 8 rows are cut to 5, while 3 rows take only the height of 3
    // and leave no blank space.
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("visibleRows");
    QTest::newRow("more rows than the limit") << 8 << 5;
    QTest::newRow("fewer rows than the limit") << 3 << 3;
}

void TstComboBox::maxVisibleItems()
{
    QFETCH(int, rows);
    QFETCH(int, visibleRows);
    QWidget window;
    CustomComboBox box(&window);
    box.setMaxVisibleItems(5);
    for (int i = 0; i < rows; ++i)
        box.addItem(QStringLiteral("row %1").arg(i));
    QListWidget *widget = box.list()->listWidget();
    const int rowHeight = widget->visualItemRect(widget->item(0)).height();
    // A zero row height would let the next comparison pass as 0 == 0 without proving anything.
    QVERIFY(rowHeight > 0);
    QCOMPARE(box.list()->minMaxHeight(), rowHeight * visibleRows);
}

void TstComboBox::popupSize()
{
    QWidget window;
    CustomComboBox box(&window);
    for (int i = 0; i < 60; ++i)
        box.addItem(QStringLiteral("row %1").arg(i));
    QVERIFY(box.list()->contentHeight() > 300);
    // Qt holds back the resize event of a hidden widget until it is shown, so the sizes are
    // compared only after the window appears.
    box.resize(200, 30);
    window.show();
    QCOMPARE(box.list()->size(), QSize(200, 300));
    // For a 30 pixel high box, 0.78 * 30 = 23.4 is cut to a 23 pixel font. The arrow is half as
    // wide as it is high, 12 by 24.
    QCOMPARE(box.label()->font().pixelSize(), int(0.78 * 30));
    QCOMPARE(box.arrow()->size(), QSize(int(0.5 * 24), 24));
}

void TstComboBox::fontMode()
{
    QWidget window;
    CustomComboBox box(&window);
    box.loadFontFamilies();
    box.resize(200, 30);
    window.show();
    // The expected families come from the running system, so no font name is fixed here. With
    // fewer than two of them, reading entry 1 would be out of range, hence the skip.
    const QStringList families = QFontDatabase().families();
    QCOMPARE(box.count(), families.size());
    QCOMPARE(box.list()->height(), 300);
    if (families.size() < 2)
        QSKIP("needs two font families");
    QSignalSpy fonts(&box, &CustomComboBox::currentFontChanged);
    QSignalSpy texts(&box, &CustomComboBox::currentTextChanged);
    QFont wanted;
    wanted.setFamily(families.at(1));
    box.setCurrentFont(wanted);
    QCOMPARE(fonts.count(), 1);
    // In font mode a change is announced by the font signal alone; code listening for text changes
    // hears nothing.
    QCOMPARE(texts.count(), 0);
    QCOMPARE(fonts.first().first().value<QFont>().family(), families.at(1));
    QCOMPARE(box.currentFont().family(), families.at(1));
    QCOMPARE(box.label()->font().family(), families.at(1));
}

void TstComboBox::takeAllItemsAndAddThemBack()
{
    CustomComboBoxList list(nullptr, false, false);
    list.addItem(QStringLiteral("one"));
    list.addItem(QStringLiteral("two"));
    // The list gives up its row objects without deleting them, so the same pointers can be put
    // back, in the same order.
    const QList<QListWidgetItem *> rows = list.takeAllItems();
    QVERIFY(list.isEmpty());
    QCOMPARE(list.contentHeight(), 0);
    list.addItems(rows.toVector());
    QCOMPARE(list.itemText(0), QStringLiteral("one"));
    QCOMPARE(list.itemText(1), QStringLiteral("two"));
}

void TstComboBox::clickOpensAndCloses()
{
    QWidget window;
    window.resize(400, 300);
    CustomComboBox box(&window);
    box.setGeometry(10, 10, 150, 30);
    box.addItems({QStringLiteral("a"), QStringLiteral("b")});
    window.show();
    QTest::mouseClick(&box, Qt::LeftButton, Qt::NoModifier, QPoint(20, 15));
    QVERIFY(box.list()->isVisible());
    const QRect screen = Settings::instance()->currentScreenGeometry();
    // QRect::bottom() is top + height - 1, the last pixel row of the box. The position is compared
    // only when the popup fits below that row on the screen.
    const QRect global(box.mapToGlobal(QPoint(0, 0)), box.size());
    // The offscreen platform adds a small frame to popups, hence the tolerance.
    if (global.bottom() + box.list()->height() <= screen.bottom())
        QVERIFY((box.list()->pos() - QPoint(global.left(), global.bottom())).manhattanLength() <= 4);
    QTest::mouseClick(&box, Qt::LeftButton, Qt::NoModifier, QPoint(20, 15));
    QVERIFY(!box.list()->isVisible());

    // A click on a row makes it current and closes the popup.
    QTest::mouseClick(&box, Qt::LeftButton, Qt::NoModifier, QPoint(20, 15));
    QListWidget *widget = box.list()->listWidget();
    // visualItemRect() answers in viewport coordinates, so the click has to go to the viewport and
    // not to the list widget itself.
    const QRect row = widget->visualItemRect(widget->item(1));
    QTest::mouseClick(widget->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
    QCOMPARE(box.currentText(), QStringLiteral("b"));
    QVERIFY(!box.list()->isVisible());
}

void TstComboBox::rendersWithThemeColours()
{
    // The scale enlarges the widget, 150x30 and then 300x60, so the colours must hold at both
    // sizes. Equal image and widget sizes let widget coordinates be used directly as pixel
    // positions.
    for (double scale : {1.0, 2.0}) {
        QWidget window;
        CustomComboBox box(&window);
        box.addItem(QStringLiteral("Text"));
        box.resize(int(150 * scale), int(30 * scale));
        window.show();
        const QImage image = KitTest::grab(&box);
        QCOMPARE(image.size(), box.size());
        // The theme entry "ComboBox": white-ish face inside a dark border.
        QCOMPARE(image.pixelColor(box.width() / 2, 0), QColor(38, 41, 47));
        // The sample lies 6 pixels in from the right and a quarter of the way down, at (144, 7)
        // for the small box, which is inside the border.
        QCOMPARE(image.pixelColor(box.width() - 6, box.height() / 4), QColor(254, 254, 254));
    }
}

// Supplies main() with a QApplication, which widgets need. The moc include below is required
// because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TstComboBox)
#include "tst_combobox.moc"
