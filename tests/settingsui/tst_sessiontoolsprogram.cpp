// The real program under an X server: in the session tools' External Apps page, text typed into
// the editor's fields reaches them and is saved as a shortcut.
#include "isolatedfolders.h"
#include "programdriver.h"

#include <QColor>
#include <QSettings>
#include <QtTest>

namespace {
// The panel's places on a 1920 x 1080 screen at the UI scale of a first start.
const QPoint externalAppsButton(440, 132);
const QPoint showButton(254, 243);
const QPoint nameField(349, 354);
const QPoint pathField(349, 390);
const QPoint saveButton(417, 540);

bool isWhite(QRgb pixel)
{
    return qRed(pixel) > 245 && qGreen(pixel) > 245 && qBlue(pixel) > 245;
}
} // namespace

class TstSessionToolsProgram : public QObject
{
    Q_OBJECT
private slots:
    void typedTextOfTheExternalAppsEditorIsSaved();
};

void TstSessionToolsProgram::typedTextOfTheExternalAppsEditorIsSaved()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("needs an X server");
    ProgramDriver driver;
    QVERIFY(driver.start(QStringLiteral(LUMORA_PROGRAM)));
    const QString board = driver.windowOf(QStringLiteral("^Lumora Teacher \\("));
    QVERIFY(!board.isEmpty());
    QVERIFY(driver.waitForBottomMenu(12).size() >= 12);
    QPoint handle;
    QVERIFY(driver.waitForShot([&handle](const QImage &shot) {
        return !(handle = ProgramDriver::edgeTab(shot, 0.555, 60)).isNull();
    }));
    QVERIFY(driver.click(handle));
    QVERIFY(driver.waitForRest());
    QVERIFY(driver.click(externalAppsButton));
    QVERIFY(driver.waitForRest());
    QVERIFY(driver.click(showButton));
    // The editor's fields are shown, white and empty.
    QVERIFY(driver.waitForShot([](const QImage &shot) { return isWhite(shot.pixel(nameField)); }));
    QVERIFY(driver.waitForRest());

    QVERIFY(driver.click(nameField));
    QVERIFY(driver.typeTo(board, QStringLiteral("geo")));
    QVERIFY(driver.click(pathField));
    QVERIFY(driver.typeTo(board, QStringLiteral("/usr/bin/true")));
    // What was typed shows in the fields: dark text where they were white.
    QVERIFY(driver.waitForShot([](const QImage &shot) {
        int dark = 0;
        for (int x = nameField.x() - 130; x < nameField.x() - 90; ++x) {
            for (int y = nameField.y() - 8; y < nameField.y() + 8; ++y)
                dark += qGray(shot.pixel(x, y)) < 100 ? 1 : 0;
        }
        return dark > 10;
    }));
    QVERIFY(driver.click(saveButton));
    const QString file = driver.folder(QStringLiteral("documents/LumoraTeacher/settings.data"));
    QTRY_VERIFY_WITH_TIMEOUT(
        QSettings(file, QSettings::IniFormat).value(QStringLiteral("customToolsName")).toStringList() ==
            QStringList{QStringLiteral("geo")},
        20000);
    const QStringList descriptions =
        QSettings(file, QSettings::IniFormat).value(QStringLiteral("customToolsDescription")).toStringList();
    QCOMPARE(descriptions.size(), 1);
    QVERIFY2(descriptions.first().startsWith(QStringLiteral("/usr/bin/true~;")),
             qPrintable(descriptions.first()));
    driver.screenShot(QStringLiteral("external-apps"));
    driver.stop();
}

QTEST_MAIN(TstSessionToolsProgram)
#include "tst_sessiontoolsprogram.moc"
