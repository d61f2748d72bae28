// The queued command-line actions performed on the board and the main window: shapes, pages,
// the background and tools, and the order and spacing of the queue.
#include "app/mainwindow/commandlineactions.h"
#include "app/mainwindow/mainwindow.h"
#include "app/settings/settings.h"
#include "board/viewcontroller.h"
#include "document/bdocument.h"
#include "document/bobject.h"
#include "document/bpage.h"
#include "document/toolselection.h"
#include "isolatedfolders.h"
#include "windowfixture.h"

#include <QtTest>

// Queues command-line actions with parse, runs them with executeActions and checks what they leave
// on the board, in the tool selection and in the captured log. Both tests work on the one
// CommandLineActions instance, so each waits for "No action left to execute" before it ends; an
// action still queued would otherwise run into the next test. The first test looks only at the
// final state of a mixed queue, while the second also looks at the moment between the first action
// and the ones still waiting.
class TstCommandLinePerform : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void performsShapesPagesAndTools();
    void performsInOrderOneAfterAnother();

private:
    IsolatedFolders m_folders;
};

void TstCommandLinePerform::initTestCase()
{
    // Applied once, before either test creates a MainWindow or asks for the Settings instance.
    m_folders.apply();
}

void TstCommandLinePerform::performsShapesPagesAndTools()
{
    MainWindow window;
    UserChannel channel;
    fillPages(window.boardDocument(), 3);
    window.boardDocument()->setCurrentPage(0);
    CommandLineActions *actions = CommandLineActions::instance();
    ToolSelection *tools = ToolSelection::instance();
    QSignalSpy protractor(tools, &ToolSelection::showProtractor);
    QSignalSpy imageOcr(tools, &ToolSelection::showImageOcr);

    // The order matters: both shapes come before setpage, so they land on page 0, where they are
    // looked for below. The page number 9 is out of range on purpose, and the actions after it
    // must still run.
    for (const QStringList &words : QList<QStringList>{{"add_circle", "10x20_30x40"},
                                                       {"add_square", "0x0_100x100", "example.com"},
                                                       {"setpage", "2"},
                                                       {"setpage", "9"},
                                                       {"backgroundColor", "0.0.255"},
                                                       {"mathTool", "protractor"},
                                                       {"widgetTool", "imageOcr"}})
        QVERIFY(actions->parse(words));
    // The capture must exist before executeActions, because the first action already runs inside
    // that call.
    MessageCapture capture;
    actions->executeActions();
    QTRY_VERIFY_WITH_TIMEOUT(capture.contains(QStringLiteral("No action left to execute")), 20000);

    BPage *first = window.boardDocument()->page(0);
    BObject *circle = nullptr;
    BObject *square = nullptr;
    for (BObject *object : first->objects()) {
        if (object->objectType() == ToolSelection::T_SHAPE_CIRCLE)
            circle = object;
        if (object->objectType() == ToolSelection::T_SHAPE_RECTANGLE)
            square = object;
    }
    QVERIFY(circle);
    const QRectF bounds = circle->graphicsItem()->sceneBoundingRect();
    // "10x20_30x40" reads as position 10,20 and size 30x40, so the centre is 10 + 30/2 = 25 and 20
    // + 40/2 = 40.
    QVERIFY2(qAbs(bounds.center().x() - 25) < 2 && qAbs(bounds.center().y() - 40) < 2,
             qPrintable(QStringLiteral("%1,%2").arg(bounds.center().x()).arg(bounds.center().y())));
    // The scene bounds may be somewhat wider than the 30 asked for, but never narrower.
    QVERIFY(bounds.width() >= 30 && bounds.width() < 45);
    QVERIFY(square);
    QCOMPARE(square->hyperlink(), QStringLiteral("http://example.com"));
    // setpage counts from 1, so "2" gives index 1; the refused "9" leaves that page current.
    QCOMPARE(window.boardDocument()->currentPageIndex(), 1);
    QVERIFY(capture.contains(
        QStringLiteral("Warning: action set page error - page number is not within range 9")));
    QCOMPARE(tools->pageBackground().color, QColor(Qt::blue));
    QCOMPARE(protractor.size(), 1);
    QCOMPARE(imageOcr.size(), 1);
}

void TstCommandLinePerform::performsInOrderOneAfterAnother()
{
    MainWindow window;
    UserChannel channel;
    CommandLineActions *actions = CommandLineActions::instance();
    const QString missing = m_folders.path(QStringLiteral("missing.sorvel"));
    const QString saved = m_folders.path(QStringLiteral("saved-by-action.sorvel"));
    actions->connectTargets(ViewController::instance(), &window);
    // Counts the close action through its signal, so that its place after the save can be checked.
    QSignalSpy cleared(Settings::instance(), &Settings::newDocument);
    // The file does not exist: the load fails with a warning, and the save and close behind it
    // must still be carried out.
    QVERIFY(actions->parse({"load", missing}));
    QVERIFY(actions->parse({"save", saved}));
    QVERIFY(actions->parse({"close"}));

    MessageCapture capture;
    actions->executeActions();
    // The first at once, the others later, each after the one before.
    QVERIFY(capture.contains(QStringLiteral("Warning: file don't exist: \"%1\"").arg(missing)));
    // Three actions were parsed and one was taken inside executeActions. No event loop has run
    // since, so the save cannot have happened yet.
    QCOMPARE(actions->queue().size(), 2);
    QVERIFY(!QFileInfo::exists(saved));
    QTRY_VERIFY(QFileInfo::exists(saved));
    // At the moment the saved file appears the close has not run; it follows in a later step.
    QCOMPARE(cleared.size(), 0);
    QTRY_COMPARE(cleared.size(), 1);
    QTRY_VERIFY(capture.contains(QStringLiteral("No action left to execute")));
    QCOMPARE(actions->queue().size(), 0);
}

QTEST_MAIN(TstCommandLinePerform)
#include "tst_commandlineperform.moc"
