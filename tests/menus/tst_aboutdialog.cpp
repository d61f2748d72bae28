/*
 * Drives the program's real about box and checks its single instance, its position and deletion,
 * its scaled layout and the clicks that open the help page. The tests share two pieces of global
 * state: the box behind AboutDialog::instance() and the UI scale held by Settings. For that reason
 * cleanup() runs after each test and each data row, closing a box that is still there and setting
 * the scale back to 1.
 */
#include "app/settings/settings.h"
#include "isolatedfolders.h"
#include "menus/dialogs/aboutdialog.h"

#include <QDesktopServices>
#include <QLabel>
#include <QtTest>

// Stands in for the web browser: records the addresses the program opens.
class UrlRecorder : public QObject
{
    Q_OBJECT
public slots:
    // QDesktopServices calls this through the name "open" given to setUrlHandler(), so it must
    // stay a slot taking one QUrl.
    void open(const QUrl &url) { urls.append(url); }

public:
    QList<QUrl> urls;
};

// The about box: one at a time, the splash picture with the version, a close button and the
// link area.
class TstAboutDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void oneBoxFirstParent();
    void closeMakesAFreshOne();
    void scaleFollowsPicture_data();
    void scaleFollowsPicture();
    void linkAreaOpensHelp();
};

void TstAboutDialog::initTestCase()
{
    initProgramSettings();
}

void TstAboutDialog::cleanup()
{
    // existing() is asked because instance() would create a box just to close it.
    if (AboutDialog *about = AboutDialog::existing())
        about->closeWindow();
    Settings::instance()->setUiScale(1.0);
}

void TstAboutDialog::oneBoxFirstParent()
{
    QWidget first;
    QWidget second;
    AboutDialog *about = AboutDialog::instance(&first);
    QCOMPARE(AboutDialog::instance(&second), about);
    // The box is a child of first, so it is deleted with it on return; existing() must then give
    // null to cleanup().
    QCOMPARE(about->parentWidget(), &first);
    QVERIFY(about->windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(about->windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(
        about->versionLabel()->text().startsWith(QStringLiteral("v") + Settings::instance()->appVersion()));
    QVERIFY(about->versionLabel()->text().endsWith(QStringLiteral(" (") + Settings::buildDate() + ")"));
}

void TstAboutDialog::closeMakesAFreshOne()
{
    QWidget parent;
    parent.setGeometry(100, 100, 1000, 800);
    parent.show();
    AboutDialog *about = AboutDialog::instance(&parent);
    about->showWidget(false);
    QTRY_VERIFY(about->isVisible());
    const QPoint centre = parent.mapToGlobal(parent.rect().center());
    QVERIFY(qAbs(about->geometry().center().x() - centre.x()) <= 1);
    // The box sits 10 pixels below the centre: with the parent at (100, 100) the centre is (599,
    // 499), so about (599, 509) is expected, give or take a rounding pixel.
    QVERIFY(qAbs(about->geometry().center().y() - (centre.y() + 10)) <= 1);
    // Turns null only on destruction, so a box that was merely hidden would fail.
    QPointer<AboutDialog> gone(about);
    QTest::mouseClick(about->closeButton(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QTRY_VERIFY(gone.isNull());
    QVERIFY(!AboutDialog::existing());
    AboutDialog *fresh = AboutDialog::instance(&parent);
    QVERIFY(fresh);
    QVERIFY(!fresh->isVisible());
}

void TstAboutDialog::scaleFollowsPicture_data()
{
    QTest::addColumn<double>("scale");
    QTest::addColumn<QSize>("box");
    QTest::addColumn<QRect>("close");

    QTest::newRow("scale 1: the picture's size") << 1.0 << QSize(600, 340) << QRect(540, 20, 38, 38);
    // Each number is the scale 1 value times 1.5: 600 gives 900, 540 gives 810, 38 gives 57.
    QTest::newRow("scale 1.5") << 1.5 << QSize(900, 510) << QRect(810, 30, 57, 57);
}

void TstAboutDialog::scaleFollowsPicture()
{
    QFETCH(double, scale);
    QFETCH(QSize, box);
    QFETCH(QRect, close);
    AboutDialog *about = AboutDialog::instance(nullptr);
    // Two changes in a row: the box follows the last factor only.
    Settings::instance()->setUiScale(2.0);
    emit Settings::instance()->scaleUpdateRequest();
    Settings::instance()->setUiScale(scale);
    emit Settings::instance()->scaleUpdateRequest();
    QCOMPARE(about->size(), box);
    QCOMPARE(about->closeButton()->geometry(), close);
    // At scale 1 this is x 90, y 187, width 420 and height 102.
    QCOMPARE(about->linkArea()->geometry(), QRect(int(box.width() * 0.15), int(box.height() * 0.55),
                                                  int(box.width() * 0.7), int(box.height() * 0.3)));
    QCOMPARE(about->versionLabel()->pos(), QPoint(int(50 * scale), int(80 * scale)));
}

void TstAboutDialog::linkAreaOpensHelp()
{
    UrlRecorder recorder;
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &recorder, "open");
    AboutDialog *about = AboutDialog::instance(nullptr);
    about->show();
    QTest::mouseClick(about, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    QCOMPARE(recorder.urls.size(), 0);
    QTest::mouseClick(about->linkArea(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    QCOMPARE(recorder.urls, QList<QUrl>{QUrl(AboutDialog::helpPageUrl())});
    // The recorder is a local object, so the handler has to be removed before it goes out of
    // scope.
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
}

QTEST_MAIN(TstAboutDialog)
#include "tst_aboutdialog.moc"
