// The kit's message box: the yes button answers true, the no button, closing the window and the
// header's close button answer false; a box without a no button shows yes alone at the row's end,
// and a long text wraps within the box's largest size.
#include "app/settings/settings.h"
#include "isolatedfolders.h"
#include "menus/dialogs/custommessagebox.h"
#include "widgets/customdialogheader.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {

// The static ask functions hand out no pointer to their box, so it is looked up among the visible
// top-level widgets. Gives null while none is shown.
CustomMessageBox *shownBox()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *box = qobject_cast<CustomMessageBox *>(widget); box && box->isVisible())
            return box;
    }
    return nullptr;
}

// Acts on the box once it is shown, from inside the box's own event loop.
void whenShown(const std::function<void(CustomMessageBox *)> &act)
{
    // Must be set up before the blocking ask call, whose event loop then delivers the timeouts.
    // The timer has no parent and deletes itself after the first hit.
    auto *poll = new QTimer;
    poll->setInterval(10);
    // act is captured by copy, because the reference may point to a temporary that is gone once
    // this function returns.
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
        if (CustomMessageBox *box = shownBox()) {
            // Stopped before act runs, so events handled during the click cannot trigger it again.
            // deleteLater() is used because the timer is still emitting its signal.
            poll->stop();
            poll->deleteLater();
            act(box);
        }
    });
    poll->start();
}

} // namespace

class TstCustomMessageBox : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void answers_data();
    void answers();
    void yesAloneSitsAtTheRowEnd();
    void longTextWrapsWithinTheLargestSize();
};

void TstCustomMessageBox::initTestCase()
{
    initProgramSettings();
    // The 35 by 35 button size expected below holds for this scale.
    Settings::instance()->setUiScale(1.0);
}

void TstCustomMessageBox::answers_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("modal");
    QTest::addColumn<bool>("expected");
    QTest::newRow("yes answers true") << "yes" << false << true;
    QTest::newRow("no answers false") << "no" << false << false;
    QTest::newRow("closing the window answers false") << "close" << false << false;
    QTest::newRow("the header's close button answers false") << "header" << false << false;
    QTest::newRow("a modal box answers yes too") << "yes" << true << true;
    QTest::newRow("a modal box closed answers false") << "close" << true << false;
}

void TstCustomMessageBox::answers()
{
    QFETCH(QString, action);
    QFETCH(bool, modal);
    QFETCH(bool, expected);
    QWidget parent;
    parent.resize(600, 500);
    parent.show();
    bool sawIcons = false;
    // Capturing the flag by reference works because the ask call returns only after the box was
    // answered. The flag is checked out there, since a QVERIFY in here would leave just the
    // lambda.
    whenShown([action, &sawIcons](CustomMessageBox *box) {
        sawIcons = !box->yesButton()->property("icon").value<QPixmap>().isNull() && box->noButton() &&
                   !box->noButton()->property("icon").value<QPixmap>().isNull();
        if (action == QLatin1String("yes"))
            QTest::mouseClick(box->yesButton(), Qt::LeftButton);
        else if (action == QLatin1String("no"))
            QTest::mouseClick(box->noButton(), Qt::LeftButton);
        else if (action == QLatin1String("close"))
            box->close();
        else
            emit box->header()->hideWidgetRequest();
    });
    const bool answer = modal ? CustomMessageBox::askQuestionModal(QStringLiteral("Question"),
                                                                   QStringLiteral("Go on?"), true, &parent)
                              : CustomMessageBox::askQuestion(QStringLiteral("Question"),
                                                              QStringLiteral("Go on?"), true, &parent);
    QCOMPARE(answer, expected);
    QVERIFY(sawIcons);
    QVERIFY(!shownBox());
}

void TstCustomMessageBox::yesAloneSitsAtTheRowEnd()
{
    CustomMessageBox box(QStringLiteral("Note"), QStringLiteral("Saved."), false);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QVERIFY(!box.noButton());
    QCOMPARE(box.yesButton()->size(), QSize(35, 35));
    // QRect::right() is x + width - 1, so a button flush with the edge gives 1, not 0. In a row
    // 200 wide, x 165 and width 35 make right() 199.
    const int rightGap = box.buttonsRow()->width() - box.yesButton()->geometry().right();
    QVERIFY2(rightGap <= 15, qPrintable(QString::number(rightGap)));
    // Rules out a narrow row that meets the gap limit by itself: in a row 48 wide a button at x 0
    // leaves a gap of 14, but 0 is not beyond 24.
    QVERIFY(box.yesButton()->x() > box.buttonsRow()->width() / 2);
}

void TstCustomMessageBox::longTextWrapsWithinTheLargestSize()
{
    // 32 characters repeated 200 times make 6400, far too many for one line of 600 pixels.
    const QString text = QStringLiteral("A sentence that goes on and on. ").repeated(200);
    CustomMessageBox box(QStringLiteral("Long"), text, true);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QVERIFY(box.label()->wordWrap());
    const double s = Settings::instance()->uiScale();
    QVERIFY2(box.width() <= int(600 * s),
             qPrintable(QStringLiteral("%1 at scale %2").arg(box.width()).arg(s)));
    QVERIFY2(box.height() <= int(400 * s), qPrintable(QString::number(box.height())));
}

QTEST_MAIN(TstCustomMessageBox)
#include "tst_custommessagebox.moc"
