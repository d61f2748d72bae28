// The settings dialog on a screen of 1366 x 768: no higher than the screen, its options scrolling
// with a bar and by a press-and-drag, clear of "OK" and "Cancel", and the stream resolutions
// offered for that screen.
#include "app/settings/settings.h"
#include "isolatedfolders.h"
#include "settingsui/applicationsettingswidget.h"
#include "widgets/customcheckbox.h"
#include "widgets/customcombobox.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

namespace {

// A pen's event at a point of the screen: the widget may have moved under it since the press.
void sendMouse(QWidget *widget, QEvent::Type type, const QPoint &global, Qt::MouseButtons buttons)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, widget->mapFromGlobal(global), global, button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// A press on the widget, a drag of the given length upwards in steps, and the release.
void dragUp(QWidget *widget, int length)
{
    const QPoint from = widget->mapToGlobal(widget->rect().center());
    sendMouse(widget, QEvent::MouseButtonPress, from, Qt::LeftButton);
    for (int step = 1; step <= 10; ++step)
        sendMouse(widget, QEvent::MouseMove, from - QPoint(0, length * step / 10), Qt::LeftButton);
    sendMouse(widget, QEvent::MouseButtonRelease, from - QPoint(0, length), Qt::NoButton);
}

} // namespace

class TstSmallScreenSettings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void resolutionsOfAScreen_data();
    void resolutionsOfAScreen();
    void dialogOnTheSmallScreen();
    void optionsScrollClearOfTheButtons();
};

void TstSmallScreenSettings::initTestCase()
{
    initProgramSettings();
    QCOMPARE(QGuiApplication::primaryScreen()->size(), QSize(1366, 768));
}

void TstSmallScreenSettings::resolutionsOfAScreen_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QStringList>("entries");
    QTest::newRow("1920 x 1080") << QSize(1920, 1080)
                                 << QStringList{"1920x1080", "1600x900", "1280x720", "960x540"};
    QTest::newRow("1366 x 768, cut to whole pixels")
        << QSize(1366, 768) << QStringList{"1366x768", "1138x640", "910x512", "683x384"};
    QTest::newRow("an odd size") << QSize(1025, 601)
                                 << QStringList{"1025x601", "854x500", "683x400", "512x300"};
}

void TstSmallScreenSettings::resolutionsOfAScreen()
{
    QFETCH(QSize, screen);
    QFETCH(QStringList, entries);
    QCOMPARE(ApplicationSettingsWidget::resolutionEntries(screen), entries);
}

void TstSmallScreenSettings::dialogOnTheSmallScreen()
{
    Settings *settings = Settings::instance();
    settings->setScreenShareResolution(QStringLiteral("1600x900")); // another screen's
    ApplicationSettingsWidget dialog;
    dialog.loadSettings();
    dialog.show();
    QCOMPARE(dialog.size(), QSize(720, 768));
    auto *resolution = dialog.findChild<CustomComboBox *>(QStringLiteral("editScreenShareResolution"));
    QStringList shown;
    for (int i = 0; i < resolution->count(); ++i)
        shown << resolution->itemText(i);
    QCOMPARE(shown, (QStringList{"1366x768", "1138x640", "910x512", "683x384"}));
    QCOMPARE(resolution->currentIndex(), -1);
    QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
    QCOMPARE(settings->screenShareResolution(), QString());
}

// A screen of 768 lines shows two thirds of the options: a bar says there is more, a pen drags
// the rest into view (also when it lands on an option, which then keeps its state), and none of
// them lies under "OK" or "Cancel".
void TstSmallScreenSettings::optionsScrollClearOfTheButtons()
{
    ApplicationSettingsWidget dialog;
    dialog.loadSettings();
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QVERIFY(screen.contains(dialog.frameGeometry()));
    auto *area = dialog.findChild<QScrollArea *>(QStringLiteral("scrollArea"));
    QVERIFY(area);
    QScrollBar *bar = area->verticalScrollBar();
    QVERIFY(bar->maximum() > 0);
    QVERIFY(bar->isVisible());
    const QRect options(area->mapTo(&dialog, QPoint()), area->size());
    for (QWidget *button :
         {static_cast<QWidget *>(dialog.okButton()), static_cast<QWidget *>(dialog.cancelButton())}) {
        const QRect at(button->mapTo(&dialog, QPoint()), button->size());
        QVERIFY2(!at.intersects(options), qPrintable(button->objectName()));
    }

    auto *option = dialog.findChild<CustomCheckBox *>(QStringLiteral("checkSingleInstance"));
    QVERIFY(option && option->isVisible());
    const bool state = option->isChecked();
    QCOMPARE(bar->value(), 0);
    dragUp(option, 120);
    QCOMPARE(bar->value(), 120);
    QCOMPARE(option->isChecked(), state);
    // A tap still sets the option.
    QTest::mouseClick(option, Qt::LeftButton, Qt::NoModifier, option->rect().center());
    QCOMPARE(option->isChecked(), !state);
    QTest::mouseClick(dialog.cancelButton(), Qt::LeftButton);
}

QTEST_MAIN(TstSmallScreenSettings)
#include "tst_smallscreensettings.moc"
