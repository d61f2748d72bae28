// Full-screen navigation: the "3/12" page label, previous and next at the ends, the pages menu
// above its button turning to the chosen page, the hosted view, and the close button's request.
#include "app/settings/settings.h"
#include "document/bdocument.h"
#include "isolatedfolders.h"
#include "menus/dialogs/fullscreenwidget.h"
#include "menuwaiter.h"
#include "widgets/customwidget.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Adds pages until the document has the wanted number and never removes one: asked for 5 with 2
// pages present it adds 3, asked for fewer it adds none. It ends on the first page, so a caller
// that wants another page sets it afterwards.
void fill(BDocument &document, int pages)
{
    // A new document has its first page already.
    while (document.pageCount() < pages)
        document.addPage(QString(), QStringLiteral("Default"));
    document.setCurrentPage(0);
}

} // namespace

class TstFullScreenWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void labelShowsPageOfCount();
    void previousAndNextStopAtTheEnds_data();
    void previousAndNextStopAtTheEnds();
    void pagesMenuTurnsToTheChosenPage();
    void pagesMenuClosedWithoutChoiceChangesNothing();
    void settingTheDocumentAgainRebuildsTheMenu();
    void hostsTheViewUnderTheBarAndLetsItGo();
};

void TstFullScreenWidget::initTestCase()
{
    initProgramSettings();
}

void TstFullScreenWidget::labelShowsPageOfCount()
{
    BDocument document(BDocument::Board);
    fill(document, 12);
    // Page indexes count from 0 and the label from 1, so index 2 of 12 pages reads "3/12".
    document.setCurrentPage(2);
    FullScreenWidget widget;
    widget.setDocument(&document);
    QCOMPARE(widget.pageLabel()->text(), QStringLiteral("3/12"));
    QCOMPARE(widget.pageLabel()->font().pixelSize(), 20);
    widget.fitToScreen();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    const QRect screen = Settings::instance()->currentScreenGeometry();
    QCOMPARE(widget.geometry(), screen);
    // The bar is 250 by 40, centred on the bottom edge: on a screen 1920 wide and 1080 high it
    // starts at x = 960 - 125 = 835 and y = 1080 - 40 = 1040.
    QCOMPARE(widget.navigationBar()->geometry(),
             QRect(int(screen.width() * 0.5 - 125), screen.height() - 40, 250, 40));
    for (CustomWidget *button :
         {widget.pagesButton(), widget.previousButton(), widget.nextButton(), widget.closeButton()}) {
        // A missing property, or one that holds no pixmap, gives a null pixmap and fails here as
        // well.
        QVERIFY(!button->property("icon").value<QPixmap>().isNull());
        QVERIFY(button->width() >= 40 && button->height() >= 40);
    }
    QSignalSpy leave(&widget, &FullScreenWidget::appModeRequest);
    QTest::mouseClick(widget.closeButton(), Qt::LeftButton);
    QCOMPARE(leave.count(), 1);
}

void TstFullScreenWidget::previousAndNextStopAtTheEnds_data()
{
    // The start is an index from 0 while the label counts from 1, so 11 is the last of 12 pages
    // and 4 is the fifth.
    QTest::addColumn<int>("start");
    QTest::addColumn<bool>("forward");
    QTest::addColumn<QString>("label");
    QTest::newRow("next from the first page") << 0 << true << "2/12";
    QTest::newRow("next on the last page stays") << 11 << true << "12/12";
    QTest::newRow("previous from the fifth page") << 4 << false << "4/12";
    QTest::newRow("previous on the first page stays") << 0 << false << "1/12";
}

void TstFullScreenWidget::previousAndNextStopAtTheEnds()
{
    QFETCH(int, start);
    QFETCH(bool, forward);
    QFETCH(QString, label);
    BDocument document(BDocument::Board);
    fill(document, 12);
    document.setCurrentPage(start);
    FullScreenWidget widget;
    widget.setDocument(&document);
    widget.fitToScreen();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    QTest::mouseClick(forward ? widget.nextButton() : widget.previousButton(), Qt::LeftButton);
    QCOMPARE(widget.pageLabel()->text(), label);
    // The label could be right while the document stayed behind, so the document's page is checked
    // too: "4/12" gives 4, which must equal index 3 plus 1.
    QCOMPARE(document.currentPageIndex() + 1, label.section(QLatin1Char('/'), 0, 0).toInt());
}

void TstFullScreenWidget::pagesMenuTurnsToTheChosenPage()
{
    BDocument document(BDocument::Board);
    fill(document, 12);
    FullScreenWidget widget;
    widget.setDocument(&document);
    widget.fitToScreen();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    QStringList entries;
    // The entries are read before the menu is opened, so setDocument must have filled it already.
    for (QAction *action : widget.pagesMenu()->actions())
        entries << action->text();
    QCOMPARE(entries.size(), 12);
    QCOMPARE(entries.first(), QStringLiteral("Page 1"));
    QCOMPARE(entries.last(), QStringLiteral("Page 12"));

    QRect menuPlace;
    // The callback has to be in place before the click that opens the menu, since the checks right
    // after that click expect the choice to be made. The menu's place is copied out while it is
    // still open.
    whenMenuOpen(widget.pagesMenu(), [&menuPlace](QMenu *menu) {
        menuPlace = menu->geometry();
        QAction *fifth = menu->actions().at(4);
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(fifth).center());
    });
    QTest::mouseClick(widget.pagesButton(), Qt::LeftButton);
    QCOMPARE(document.currentPageIndex(), 4);
    QCOMPARE(widget.pageLabel()->text(), QStringLiteral("5/12"));
    // Opened above the pages button, at its left edge (unless the screen pushed it aside).
    const QPoint button = widget.navigationBar()->mapToGlobal(widget.pagesButton()->pos());
    // QRect::bottom() is the last row inside the rectangle: a menu at y = 700 with height 340 ends
    // at 1039, just above a button at 1040.
    QVERIFY2(menuPlace.bottom() <= button.y(),
             qPrintable(QStringLiteral("%1 %2").arg(menuPlace.bottom()).arg(button.y())));
}

void TstFullScreenWidget::pagesMenuClosedWithoutChoiceChangesNothing()
{
    BDocument document(BDocument::Board);
    fill(document, 3);
    document.setCurrentPage(1);
    FullScreenWidget widget;
    widget.setDocument(&document);
    widget.fitToScreen();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    whenMenuOpen(widget.pagesMenu(), [](QMenu *menu) { menu->close(); });
    QTest::mouseClick(widget.pagesButton(), Qt::LeftButton);
    QCOMPARE(document.currentPageIndex(), 1);
    QCOMPARE(widget.pageLabel()->text(), QStringLiteral("2/3"));
}

void TstFullScreenWidget::settingTheDocumentAgainRebuildsTheMenu()
{
    BDocument document(BDocument::Board);
    fill(document, 2);
    FullScreenWidget widget;
    widget.setDocument(&document);
    QCOMPARE(widget.pagesMenu()->actions().size(), 2);
    // Pages added meanwhile count only after the next hand-over.
    fill(document, 5);
    QCOMPARE(widget.pageLabel()->text(), QStringLiteral("1/2"));
    widget.setDocument(&document);
    QCOMPARE(widget.pagesMenu()->actions().size(), 5);
    QCOMPARE(widget.pageLabel()->text(), QStringLiteral("1/5"));
}

void TstFullScreenWidget::hostsTheViewUnderTheBarAndLetsItGo()
{
    QWidget board;
    FullScreenWidget widget;
    widget.setContent(&board);
    widget.fitToScreen();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    QCOMPARE(board.parentWidget(), &widget);
    // The view may get its new size only after further events are handled, so the comparison is
    // retried for a while.
    QTRY_COMPARE(board.size(), widget.size());
    // The bar is drawn over the view.
    QVERIFY(widget.childAt(widget.navigationBar()->geometry().center()) != &board);
    // Taking the content out makes the widget forget it but leaves the view as its child.
    widget.removeContent();
    QVERIFY(!widget.content());
    QCOMPARE(board.parentWidget(), &widget);
    // The view is on the stack and the widget, declared later, is destroyed first. A widget
    // deletes its children, which must not happen to a stack object, so the view is detached
    // before the function ends.
    board.setParent(nullptr);
}

QTEST_MAIN(TstFullScreenWidget)
#include "tst_fullscreenwidget.moc"
