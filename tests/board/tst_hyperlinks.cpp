// A click on an object's link: web pages and files through the desktop's URL handler (a program
// file only after the user agreed), messages, pages, documents and moves of the view.
#include "boardfixture.h"

#include "app/services/usermessage.h"
#include "app/settings/settings.h"
#include "board/graphicsview.h"
#include "board/selection.h"
#include "board/viewcontroller.h"
#include "document/bdocument.h"
#include "document/bpage.h"
#include "document/btext.h"

#include <QDesktopServices>
#include <QFile>
#include <QGraphicsItem>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

// Stands for the desktop's URL handler: it only notes what it was asked to open.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    // Emptied by init(), so a test or data row sees only the URLs it caused itself.
    QList<QUrl> opened;
public slots:
    // QDesktopServices calls this slot by the name given to setUrlHandler(), with the URL as its
    // one argument. Renaming it means changing that string too.
    void open(const QUrl &url) { opened.append(url); }
};

// Clicks are simulated by passing a link and its kind to itemHyperLinkClicked(): here 0 goes with
// files, 1 with messages, 2 with pages, 3 with web pages, 5 with documents and 6 with positions.
// Recorders stand in for the outside: catcher for the desktop, messages and questions for the
// dialogs. The tests then look at the recorders, at signal spies or at the view. The handlers for
// URLs are set once for all tests, while board and message handlers are set up anew by init() for
// each.
class TstHyperlinks : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void linksOpenThroughTheDesktop_data();
    void linksOpenThroughTheDesktop();
    void boardWebViewLinkInCapitals();
    void programLinkAsksBeforeItRuns_data();
    void programLinkAsksBeforeItRuns();
    void messageLinkShowsItsText();
    void pageLinkTurnsToOtherPagesOnly();
    void documentLinkLoadsAnExistingFile();
    void positionLinks_data();
    void positionLinks();

private:
    QString writeFile(const QString &name, QFile::Permissions extra = {});
    BText *linkedText(BPage *page, const QString &link, const QPointF &at);
    QPointF viewTopLeft() const;

    Board *board = nullptr;
    UrlCatcher catcher;
    QTemporaryDir folder;
    QStringList messages;
    // Questions are stored without being answered, so a test can look at the state between
    // question and answer and then call UserMessage::answer() itself.
    QList<UserMessage::Question> questions;
};

void TstHyperlinks::initTestCase()
{
    initProgramSettings();
    QVERIFY(folder.isValid());
    // From here on these three schemes end in catcher, so no test starts a browser or another
    // program through QDesktopServices.
    for (const char *scheme : {"http", "https", "file"})
        QDesktopServices::setUrlHandler(QLatin1String(scheme), &catcher, "open");
}

void TstHyperlinks::init()
{
    board = new Board;
    catcher.opened.clear();
    messages.clear();
    questions.clear();
    // Settings is one shared object that outlives the board. A row that ended in desktop mode
    // would otherwise leave the next one with no switch to observe.
    Settings::instance()->setDesktopMode(false);
    UserMessage::setHandler([this](const QString &text, bool) { messages.append(text); });
    UserMessage::setQuestionHandler(
        [this](const UserMessage::Question &question) { questions.append(question); });
}

void TstHyperlinks::cleanup()
{
    // The handlers hold a pointer to this test object. They go before the board does, so nothing
    // reported while it is being deleted is recorded.
    UserMessage::setHandler({});
    UserMessage::setQuestionHandler({});
    delete board;
    board = nullptr;
}

// Gives the full path, or an empty string if the file cannot be opened. The content is the same
// small script for each name, so differences between rows come from the name and the permissions.
QString TstHyperlinks::writeFile(const QString &name, QFile::Permissions extra)
{
    QFile file(folder.filePath(name));
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write("#!/bin/sh\ntouch ran\n");
    file.close();
    // Sets all permissions instead of adding some: a file can be run only if extra says so, even
    // when an earlier row wrote one of the same name.
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | extra);
    return file.fileName();
}

// An empty link gives a text without one, which the position test uses as its counterexample.
BText *TstHyperlinks::linkedText(BPage *page, const QString &link, const QPointF &at)
{
    auto *text = new BText(at.x(), at.y(), 100, 30, "linked");
    text->setHyperlink(link);
    page->addObject(text);
    return text;
}

// The scene point under the viewport's top left pixel, which is how these tests measure where the
// view stands.
QPointF TstHyperlinks::viewTopLeft() const
{
    return board->view->mapToScene(QPoint(0, 0));
}

void TstHyperlinks::linksOpenThroughTheDesktop_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("desktopMode");
    QTest::newRow("a web page switches to desktop mode first") << "https://example.org/lesson" << 3 << true;
    QTest::newRow("a plain web page too") << "http://example.org/" << 3 << true;
    // The test does not create this file: the link only has to reach the catcher, and a text file
    // must raise no question.
    QTest::newRow("a file link does not") << "file:///tmp/worksheet.txt" << 0 << false;
}

void TstHyperlinks::linksOpenThroughTheDesktop()
{
    QFETCH(QString, link);
    QFETCH(int, kind);
    QFETCH(bool, desktopMode);
    // Attached after init() has turned desktop mode off, so only a switch caused by the click is
    // counted.
    QSignalSpy toDesktop(Settings::instance(), &Settings::switchToDesktopMode);

    board->controller->itemHyperLinkClicked(link, kind);

    QCOMPARE(catcher.opened, (QList<QUrl>{QUrl(link)}));
    QCOMPARE(Settings::instance()->isDesktopMode(), desktopMode);
    QCOMPARE(toDesktop.size(), desktopMode ? 1 : 0);
    QVERIFY(questions.isEmpty());
}

void TstHyperlinks::boardWebViewLinkInCapitals()
{
    // The spy has a connection of its own, so it still records the signal once the controller's
    // connection is cut.
    QSignalSpy webView(ToolSelection::instance(), &ToolSelection::showWebView);
    // The request alone is looked at: a browser opened on it would go out to the network.
    QVERIFY(QObject::disconnect(ToolSelection::instance(), &ToolSelection::showWebView, board->controller,
                                &ViewController::showWebView));
    board->controller->itemHyperLinkClicked("IHTTPS://example.org/Page", 3);
    // Connected again before the comparisons, because a failing one leaves the function at once.
    connect(ToolSelection::instance(), &ToolSelection::showWebView, board->controller,
            &ViewController::showWebView);
    QCOMPARE(webView.size(), 1);
    QCOMPARE(webView.first().at(0).toString(), QStringLiteral("HTTPS://example.org/Page"));
    QVERIFY(catcher.opened.isEmpty());
    QCOMPARE(Settings::instance()->isDesktopMode(), false);
}

void TstHyperlinks::programLinkAsksBeforeItRuns_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("executable");
    QTest::addColumn<bool>("answer");
    QTest::newRow("a script with the run permission, answered no") << "tool" << true << false;
    QTest::newRow("a script with the run permission, answered yes") << "tool" << true << true;
    // This file and the next have no run permission, so the suffix alone must lead to the
    // question, in capitals too.
    QTest::newRow("a Windows program, answered no") << "setup.EXE" << false << false;
    QTest::newRow("a desktop launcher, answered yes") << "start.desktop" << false << true;
}

void TstHyperlinks::programLinkAsksBeforeItRuns()
{
    QFETCH(QString, name);
    QFETCH(bool, executable);
    QFETCH(bool, answer);
    const QString path = writeFile(name, executable ? QFile::ExeOwner : QFile::Permissions());
    QVERIFY(!path.isEmpty());
    const QString link = QUrl::fromLocalFile(path).toString();

    board->controller->itemHyperLinkClicked(link, 0);

    QCOMPARE(questions.size(), 1);
    QVERIFY(questions.first().text.contains(path));
    // Asking must not open anything yet; only the answer below may do so.
    QVERIFY(catcher.opened.isEmpty());
    UserMessage::answer(questions.first(), answer);
    // A yes opens the very link that was clicked, once; a no leaves the list empty.
    QCOMPARE(catcher.opened, answer ? QList<QUrl>{QUrl(link)} : QList<QUrl>());
}

void TstHyperlinks::messageLinkShowsItsText()
{
    board->controller->itemHyperLinkClicked("txt://Hello", 1);
    QCOMPARE(messages, QStringList{"Message: Hello"});
    QVERIFY(catcher.opened.isEmpty());
}

void TstHyperlinks::pageLinkTurnsToOtherPagesOnly()
{
    BDocument *document = board->document;
    // Five pages have the indexes 0 to 4, so page 3 exists and is neither the first nor the last.
    while (document->pageCount() < 5)
        document->addPage(QString(), QStringLiteral("Default"));
    document->setCurrentPage(3);
    QCOMPARE(board->controller->page(), document->page(3));
    QSignalSpy turned(document, &BDocument::pageChanged);

    board->controller->itemHyperLinkClicked("pidx://3", 2);
    QCOMPARE(turned.size(), 0);

    // From another page the same link does turn, which shows that the silence above came from the
    // page being current and not from a link that was not understood.
    document->setCurrentPage(0);
    board->controller->itemHyperLinkClicked("pidx://3", 2);
    QCOMPARE(document->currentPageIndex(), 3);
    QCOMPARE(board->controller->page(), document->page(3));
}

void TstHyperlinks::documentLinkLoadsAnExistingFile()
{
    QSignalSpy load(board->controller, &ViewController::loadDocument);
    const QString path = writeFile("lesson.notebook");
    board->controller->itemHyperLinkClicked(QUrl::fromLocalFile(path).toString(), 5);
    QCOMPARE(load.size(), 1);
    // The signal carries a local path, although the link was a file URL.
    QCOMPARE(load.first().at(0).toString(), path);

    board->controller->itemHyperLinkClicked(QUrl::fromLocalFile(folder.filePath("gone.notebook")).toString(),
                                            5);
    // The count stays at 1: a link to a file that does not exist asks for no loading.
    QCOMPARE(load.size(), 1);
    QVERIFY(catcher.opened.isEmpty());
}

void TstHyperlinks::positionLinks_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<bool>("onOtherPage");
    QTest::addColumn<bool>("moves");
    QTest::newRow("animated to an object of this page") << "pos://Start,target,1" << false << true;
    // The link is the same as in the row above. Only the target's page differs, and then the view
    // must be in place at once in spite of the 1 at the end.
    QTest::newRow("to another page, turned and not animated") << "pos://Start,target,1" << true << true;
    QTest::newRow("target id 0 does nothing") << "pos://Start,0,1" << false << false;
    QTest::newRow("two parts are a malformed link") << "pos://Start,target" << false << false;
    QTest::newRow("a target without a position link is no target") << "pos://Start,plain,0" << false << false;
}

void TstHyperlinks::positionLinks()
{
    QFETCH(QString, link);
    QFETCH(bool, onOtherPage);
    QFETCH(bool, moves);
    BDocument *document = board->document;
    BPage *first = document->currentPage();
    BPage *second = document->addPage(QString(), QStringLiteral("Default"));
    document->setCurrentPage(0);
    // The target carries a position link of its own, which makes it a valid target; the text
    // "plain" below has none and must be refused.
    BText *target = linkedText(onOtherPage ? second : first, "pos://Here,self,0", QPointF(700, 500));
    target->setObjectId("target");
    BText *plain = linkedText(first, QString(), QPointF(300, 300));
    plain->setObjectId("plain");
    const QPointF before = viewTopLeft();

    board->controller->itemHyperLinkClicked(link, 6);

    if (!moves) {
        // An animated move would not show in the first moment. The wait gives a wrong one time to
        // begin before the position is compared.
        QTest::qWait(50);
        QCOMPARE(viewTopLeft(), before);
        QCOMPARE(board->controller->page(), first);
        return;
    }
    const QPointF corner = target->graphicsItem()->sceneBoundingRect().topLeft();
    // The view stops at whole scene units, cut and not rounded: a corner at 699.5 would be
    // expected at 699.
    const QPointF expected(int(corner.x()), int(corner.y()));
    if (onOtherPage) {
        QCOMPARE(board->controller->page(), second);
        QCOMPARE(viewTopLeft(), expected);
    } else {
        QCOMPARE(board->controller->page(), first);
        // The animated move needs time, so the position is tried again for up to five seconds,
        // while the turn to another page above is compared at once.
        QTRY_COMPARE_WITH_TIMEOUT(viewTopLeft(), expected, 5000);
    }
}

QTEST_MAIN(TstHyperlinks)
#include "tst_hyperlinks.moc"
