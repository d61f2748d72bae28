// The settings dialog on a screen of 1366 x 768: no higher than the screen, and the stream
// resolutions offered for that screen.
#include "app/settings/settings.h"
#include "isolatedfolders.h"
#include "settingsui/applicationsettingswidget.h"
#include "widgets/customcombobox.h"

#include <QGuiApplication>
#include <QScreen>
#include <QtTest>

class TstSmallScreenSettings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void resolutionsOfAScreen_data();
    void resolutionsOfAScreen();
    void dialogOnTheSmallScreen();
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

QTEST_MAIN(TstSmallScreenSettings)
#include "tst_smallscreensettings.moc"
