/*
 * Checks the speech-to-text panel from loading its model to placing a spoken text on the board.
 * Most tests build an STTWidget alone, wait for its status to leave "Initializing", and then call
 * its slots directly. The last one lets the board's controller open the panel, feeds speech to the
 * panel's audio input without a microphone, and compares where the resulting BText appears with
 * where the panel stands. The model is static state, so it is set before a panel is built and
 * reset after each test.
 */
#include "board/graphicsview.h"
#include "board/viewcontroller.h"
#include "boardfixture.h"
#include "document/bpage.h"
#include "document/btext.h"
#include "document/toolselection.h"
#include "isolatedfolders.h"
#include "media/speech/stt.h"
#include "media/speech/sttaudioinput.h"
#include "media/speech/sttwidget.h"
#include "speechfixture.h"
#include "widgets/customcombobox.h"
#include "widgets/customprogressbar.h"

#include <QLabel>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Children are found by object name, so the names used here must match those set in the panel; the
// callers use the result without checking it.
CustomWidget *button(QWidget *panel, const char *name)
{
    return panel->findChild<CustomWidget *>(QString::fromLatin1(name));
}

QString status(QWidget *panel)
{
    return panel->findChild<QLabel *>(QStringLiteral("statusText"))->text();
}

int levelBar(QWidget *panel)
{
    return panel->findChild<CustomProgressBar *>(QStringLiteral("levelBar"))->value();
}

// Keeps the order of the page's object list. The placement test relies on that when it takes the
// last entry as the newest text.
QList<BText *> texts(BPage *page)
{
    QList<BText *> found;
    for (BObject *object : page->objects()) {
        if (auto *text = dynamic_cast<BText *>(object))
            found << text;
    }
    return found;
}

} // namespace

// The speech-to-text panel: its states, its buttons and the text it puts on the board.
class TstSttWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void initialisesToReadyOrError_data();
    void initialisesToReadyOrError();
    void formSize();
    void levelBarFollowsInput_data();
    void levelBarFollowsInput();
    void startWithoutDeviceSpringsBack();
    void closeHides();
    void spokenTextLandsWhereTheTeacherSeesIt();
};

void TstSttWidget::initTestCase()
{
    initProgramSettings();
    QVERIFY2(!SpeechFixture::helloWorld().isEmpty(), "espeak-ng and ffmpeg render the spoken fixture");
}

void TstSttWidget::cleanup()
{
    STT::setModel({});
}

void TstSttWidget::initialisesToReadyOrError_data()
{
    QTest::addColumn<bool>("modelPresent");
    QTest::addColumn<QString>("state");
    QTest::newRow("models load") << true << QStringLiteral("Ready");
    QTest::newRow("models missing") << false << QStringLiteral("STT Error");
}

void TstSttWidget::initialisesToReadyOrError()
{
    QFETCH(bool, modelPresent);
    QFETCH(QString, state);
    STT::setModel(modelPresent ? SpeechFixture::smallModel() : SpeechFixture::missingModel());
    STTWidget panel;
    // Holds right after construction because loading reports its end later, once the event loop
    // runs.
    QCOMPARE(status(&panel), QStringLiteral("Initializing"));
    for (const char *name : {"startButton", "talkButton", "refreshButton"})
        QVERIFY2(!button(&panel, name)->isEnabled(), name);
    QTRY_COMPARE_WITH_TIMEOUT(status(&panel), state, 60000);
    QCOMPARE(panel.audioInput()->isReady(), modelPresent);
    // The machine running the test may have no microphone, so the expected button states are
    // worked out from the actual device list.
    const bool devices = !STTAudioInput::availableDevices().isEmpty();
    QCOMPARE(button(&panel, "startButton")->isEnabled(), modelPresent && devices);
    QCOMPARE(button(&panel, "talkButton")->isEnabled(), modelPresent && devices);
    // Refreshing depends on the model alone: it must stay usable with an empty list, as that is
    // when the user needs it.
    QCOMPARE(button(&panel, "refreshButton")->isEnabled(), modelPresent);
}

void TstSttWidget::formSize()
{
    STT::setModel(SpeechFixture::smallModel());
    STTWidget panel;
    // The sizes are fixed at construction, so there is no need to wait for the model.
    QCOMPARE(panel.size(), QSize(343, 182));
    QCOMPARE(panel.findChild<CustomWidget *>(QStringLiteral("header"))->height(), 45);
    QCOMPARE(button(&panel, "startButton")->size(), QSize(80, 30));
    QCOMPARE(button(&panel, "talkButton")->size(), QSize(50, 50));
    QCOMPARE(button(&panel, "startButton")->text(), QStringLiteral("Start"));
}

void TstSttWidget::levelBarFollowsInput_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("shown");
    QTest::newRow("half") << 50 << 50;
    QTest::newRow("full") << 100 << 100;
    QTest::newRow("beyond full is clamped") << 250 << 100;
    QTest::newRow("below zero is clamped") << -5 << 0;
}

void TstSttWidget::levelBarFollowsInput()
{
    QFETCH(int, value);
    QFETCH(int, shown);
    STT::setModel(SpeechFixture::smallModel());
    STTWidget panel;
    QTRY_COMPARE_WITH_TIMEOUT(status(&panel), QStringLiteral("Ready"), 60000);
    // Calls the slot that takes the input's level, so values outside 0 to 100 can be tried as
    // well.
    panel.audioValueChanged(value);
    QCOMPARE(levelBar(&panel), shown);
}

void TstSttWidget::startWithoutDeviceSpringsBack()
{
    STT::setModel(SpeechFixture::smallModel());
    STTWidget panel;
    QTRY_COMPARE_WITH_TIMEOUT(status(&panel), QStringLiteral("Ready"), 60000);
    // The list still names a microphone that has gone since it was filled.
    auto *devices = panel.findChild<CustomComboBox *>(QStringLiteral("cbDevices"));
    devices->addItem(QStringLiteral("no such microphone"));
    // The new entry was appended, so the last index selects it.
    devices->setCurrentIndex(devices->count() - 1);
    // Raises the bar first, so that the 0 found after the first button shows a reset and not just
    // the initial value.
    panel.audioValueChanged(40);
    for (const char *name : {"startButton", "talkButton"}) {
        CustomWidget *pressed = button(&panel, name);
        MessageCapture log;
        // Does what a click would do: the button becomes checked, then its slot runs. The slot
        // finds no device and has to undo the check.
        pressed->setChecked(true);
        if (qstrcmp(name, "startButton") == 0)
            panel.toggleManualDetect();
        else
            panel.toggleAutoDetect();
        QVERIFY2(!pressed->isChecked(), name);
        QCOMPARE(levelBar(&panel), 0);
        QVERIFY(log.contains(QStringLiteral("Audio input device not found")));
        QVERIFY(!panel.audioInput()->isRecording());
    }
    QCOMPARE(button(&panel, "startButton")->text(), QStringLiteral("Start"));
}

void TstSttWidget::closeHides()
{
    STT::setModel(SpeechFixture::smallModel());
    STTWidget panel;
    // A window that was never shown counts as hidden too, so the check below means something only
    // after show().
    panel.show();
    QTRY_COMPARE_WITH_TIMEOUT(status(&panel), QStringLiteral("Ready"), 60000);
    panel.closeSTTWidget();
    QVERIFY(panel.isHidden());
    QCOMPARE(button(&panel, "startButton")->text(), QStringLiteral("Start"));
}

// The text goes to the middle of the board, unless the panel stands there: then beside it, where
// the teacher sees it.
void TstSttWidget::spokenTextLandsWhereTheTeacherSeesIt()
{
    STT::setModel(SpeechFixture::smallModel());
    Board board(QSize(801, 601));
    // As the text tool dialog does.
    ToolSelection::instance()->setCurrentTool(ToolSelection::T_TEXT_STT);
    // Selecting the tool makes the controller open the panel, and the controller is asked for that
    // same window here.
    auto *panel = qobject_cast<STTWidget *>(board.controller->toolWindow(QStringLiteral("STTWidget")));
    QVERIFY(panel);
    QVERIFY(panel->isVisible());
    QTRY_COMPARE_WITH_TIMEOUT(status(panel), QStringLiteral("Ready"), 60000);
    QWidget *viewport = board.view->viewport();
    const QRect area = viewport->rect();
    // Whole-number halves as in QRect::center(): a viewport of 801 by 601 gives (400, 300).
    const QPoint centre((area.width() - 1) / 2, (area.height() - 1) / 2);
    // Goes through global coordinates because the panel and the viewport need not share a parent.
    // It is worked out anew on each call, since the panel moves during the test.
    const auto panelOnViewport = [&] {
        return QRect(viewport->mapFromGlobal(panel->mapToGlobal(QPoint(0, 0))), panel->size());
    };
    const auto shownAt = [&](BText *text) {
        return board.view->mapFromScene(text->sceneBoundingRect()).boundingRect();
    };

    // Away from the middle: the text's top-left at the viewport's centre.
    panel->move(panel->pos() + viewport->mapToGlobal(area.bottomRight() + QPoint(50, 50)) -
                panel->mapToGlobal(QPoint(0, 0)));
    QVERIFY(!panelOnViewport().intersects(area));
    QSignalSpy working(panel->audioInput(), &STTAudioInput::sttStatusChanged);
    // Passes the speech in as a finished recording, which leaves out the capture device.
    panel->audioInput()->onNewData(SpeechFixture::helloWorld());
    QTRY_COMPARE_WITH_TIMEOUT(texts(board.page()).size(), 1, 60000);
    BText *text = texts(board.page()).first();
    QCOMPARE(text->toPlainText(), QStringLiteral("hello world"));
    // Maps the item's own origin, not its bounding rectangle, which may include a margin.
    QCOMPARE(text->sceneTransform().map(QPointF(0, 0)), board.view->mapToScene(centre));
    // The text arrives before the closing status, so the status needs a wait of its own.
    QTRY_COMPARE_WITH_TIMEOUT(working.count(), 2, 60000);
    QCOMPARE(working.at(0).at(0).toBool(), true);
    QCOMPARE(working.at(1).at(0).toBool(), false);
    QCOMPARE(status(panel), QStringLiteral("Ready"));

    // Over the middle, as the panel first opens: the text lands on the board beside the panel.
    panel->move(panel->pos() + viewport->mapToGlobal(centre) - panel->mapToGlobal(panel->rect().center()));
    QVERIFY(panelOnViewport().contains(centre));
    panel->audioInput()->onNewData(SpeechFixture::helloWorld());
    QTRY_COMPARE_WITH_TIMEOUT(texts(board.page()).size(), 2, 60000);
    const QRect shown = shownAt(texts(board.page()).last());
    // The text must lie wholly within the viewport; on failure the message gives its position and
    // size.
    QVERIFY2(area.contains(shown), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                  .arg(shown.x())
                                                  .arg(shown.y())
                                                  .arg(shown.width())
                                                  .arg(shown.height())));
    // Being on the board is not enough, as the panel would cover a text that lies beneath it.
    QVERIFY(!shown.intersects(panelOnViewport()));
    panel->closeSTTWidget();
}

QTEST_MAIN(TstSttWidget)
#include "tst_sttwidget.moc"
