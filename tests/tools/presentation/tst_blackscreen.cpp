// The black screen: its dialog, the black window its OK button shows with the message, and the
// click that brings the board back.
#include "isolatedfolders.h"

#include "app/settings/settings.h"
#include "tools/presentation/blackscreen.h"
#include "tools/presentation/bscreen.h"
#include "widgets/customdialogheader.h"
#include "widgets/customlineedit.h"
#include "widgets/keyboard/keyboard.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>

// The cases drive a real BlackScreen dialog through its own widgets: type into the message field,
// click a button, then look at what became visible. The dialog asks for the text, and a separate
// BScreen, null until OK is first clicked, shows it over the whole screen. Each case builds its
// own dialog on the shared m_window, which initTestCase registers as the main window, so that must
// happen first. The picture on the black window is checked by grabbing its pixels, not just by
// reading the label.
class TstBlackScreen : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void dialogAsksForTheMessage();
    void okCoversTheScreenWithTheMessage_data();
    void okCoversTheScreenWithTheMessage();
    void clickOnTheBlackScreenBringsTheBoardBack();
    void cancelAndHeaderCloseOnlyHideTheDialog_data();
    void cancelAndHeaderCloseOnlyHideTheDialog();
    void longMessageWrapsInsideTheScreen();
    void sizesFollowTheScale();

private:
    // Parent of each dialog. The screen it stands on is the one the black window is expected to
    // cover, so it has to outlive the dialogs, which are locals of the cases.
    QWidget m_window;
};

void TstBlackScreen::initTestCase()
{
    initProgramSettings();
    m_window.resize(800, 600);
    Settings::instance()->setMainWindow(&m_window);
    m_window.show();
}

void TstBlackScreen::dialogAsksForTheMessage()
{
    BlackScreen dialog(&m_window);
    QCOMPARE(dialog.messageField()->text(), QStringLiteral("Silence"));
    QCOMPARE(dialog.size(), QSize(350, 190));
    QVERIFY(dialog.windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(Keyboard::instance()->isMonitored(&dialog));
    dialog.showSettings();
    QVERIFY(dialog.isVisible());
    QVERIFY(Settings::instance()->currentScreenAvailableGeometry().contains(dialog.geometry()));
    // There is no black window before OK. The cancel cases rely on this null to tell that nothing
    // was ever opened.
    QVERIFY(!dialog.blackWindow());
}

// The text column is the label's exact content: the message is put between the font tags without
// escaping, which is why the typed <b> stays markup in the third row.
void TstBlackScreen::okCoversTheScreenWithTheMessage_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("text");
    QTest::newRow("the default message in red") << "Silence"
                                                << "<font color='#ff0000'>Silence</font>";
    QTest::newRow("an empty message gives a plain black screen") << ""
                                                                 << "<font color='#ff0000'></font>";
    QTest::newRow("markup the teacher types takes effect") << "<b>Look</b> up"
                                                           << "<font color='#ff0000'><b>Look</b> up</font>";
}

void TstBlackScreen::okCoversTheScreenWithTheMessage()
{
    QFETCH(QString, message);
    QFETCH(QString, text);
    BlackScreen dialog(&m_window);
    dialog.showSettings();
    dialog.messageField()->setText(message);
    QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
    QVERIFY(!dialog.isVisible());
    BScreen *black = dialog.blackWindow();
    QVERIFY(black);
    QVERIFY(black->isVisible());
    QVERIFY(black->windowFlags() & Qt::Popup);
    // Without a parent the window's geometry is in global coordinates, so it can be compared
    // directly with the screen's.
    QVERIFY(!black->parentWidget());
    const QRect screen = m_window.screen()->geometry();
    QCOMPARE(black->geometry(), screen);
    QLabel *label = black->messageLabel();
    QCOMPARE(label->text(), text);
    QVERIFY(label->font().bold());
    // The letters are a fifteenth of the screen height in whole pixels: 72 on a screen 1080 high.
    QCOMPARE(label->font().pixelSize(), screen.height() / 15);
    QVERIFY(label->alignment() & Qt::AlignHCenter);

    // What the class sees: black all round, the message in red in the middle.
    const QImage shot = black->grab().toImage();
    QCOMPARE(shot.pixelColor(5, 5), QColor(Qt::black));
    bool red = false;
    // Walks along the middle row from the left and stops at the first clearly red pixel. The
    // limits leave out the darker edge pixels where smoothed letters blend into the black.
    for (int x = 0; x < shot.width() && !red; ++x) {
        const QColor c = shot.pixelColor(x, shot.height() / 2);
        red = c.red() > 200 && c.green() < 60 && c.blue() < 60;
    }
    // With an empty message the scan must find nothing, so the same loop also proves that the
    // plain screen stays black along that row.
    QCOMPARE(red, !message.isEmpty());
    black->close();
}

// The dialog keeps its black window after the click. The pointer compared further down shows that
// a second OK fills the existing window instead of making another.
void TstBlackScreen::clickOnTheBlackScreenBringsTheBoardBack()
{
    BlackScreen dialog(&m_window);
    dialog.showSettings();
    QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
    BScreen *black = dialog.blackWindow();
    QVERIFY(black->isVisible());
    QTest::mouseClick(black, Qt::LeftButton, {}, QPoint(50, 50));
    QVERIFY(!black->isVisible());
    QVERIFY(!dialog.isVisible());
    // The next OK uses the same window with the new message.
    dialog.showSettings();
    dialog.messageField()->setText(QStringLiteral("Eyes here"));
    QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
    QCOMPARE(dialog.blackWindow(), black);
    QVERIFY(black->isVisible());
    QVERIFY(black->messageLabel()->text().contains(QStringLiteral("Eyes here")));
    black->close();
}

void TstBlackScreen::cancelAndHeaderCloseOnlyHideTheDialog_data()
{
    QTest::addColumn<bool>("header");
    QTest::newRow("the cancel button") << false;
    QTest::newRow("the header's close button") << true;
}

void TstBlackScreen::cancelAndHeaderCloseOnlyHideTheDialog()
{
    QFETCH(bool, header);
    BlackScreen dialog(&m_window);
    dialog.showSettings();
    // Both ways out go through the same checks. The default message is still in the field, so only
    // the choice of button decides that no black window is made.
    QTest::mouseClick(header ? dialog.header()->closeButton() : dialog.cancelButton(), Qt::LeftButton);
    QVERIFY(!dialog.isVisible());
    QVERIFY(!dialog.blackWindow());
}

void TstBlackScreen::longMessageWrapsInsideTheScreen()
{
    BlackScreen dialog(&m_window);
    dialog.showSettings();
    // Four times 49 characters give 196, too many for one line in letters a fifteenth of the
    // screen height.
    dialog.messageField()->setText(
        QStringLiteral("Please put your pens down and look at the board, ").repeated(4));
    QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
    QLabel *label = dialog.blackWindow()->messageLabel();
    QVERIFY(label->wordWrap());
    const int screenWidth = m_window.screen()->geometry().width();
    // QRect::right() is x + width - 1, the last column inside, so a strict comparison with the
    // width still allows a label that reaches the edge.
    QVERIFY(label->geometry().right() < screenWidth);
    // At its present width the label needs more height than two lines of text, which shows that
    // the message really was wrapped and not cut off.
    QVERIFY(label->heightForWidth(label->width()) > 2 * label->fontMetrics().height());
    dialog.blackWindow()->close();
}

void TstBlackScreen::sizesFollowTheScale()
{
    Settings::instance()->setUiScale(1.5);
    BlackScreen dialog(&m_window);
    // The dialog takes its sizes when it is built, so the scale can go back at once. Doing it
    // before the comparisons matters: a failing QCOMPARE returns from the function and would leave
    // 1.5 set for whatever runs next.
    Settings::instance()->setUiScale(1.0);
    // These are the 350 x 190 of dialogAsksForTheMessage times 1.5.
    QCOMPARE(dialog.size(), QSize(525, 285));
    QCOMPARE(dialog.messageField()->font().pixelSize(), 33);
    QCOMPARE(dialog.okButton()->size(), QSize(52, 52));
    QCOMPARE(dialog.messageField()->height(), 52);
}

QTEST_MAIN(TstBlackScreen)
#include "tst_blackscreen.moc"
