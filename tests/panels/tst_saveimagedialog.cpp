// The save-images dialog: its sizes and format, the single-page and all-pages forms, what "apply"
// emits and when it refuses.
#include "isolatedfolders.h"
#include "panels/saveimagedialog.h"
#include "widgets/customwidget.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QSpinBox>
#include <QStackedWidget>
#include <QtTest>

// Each test function builds its own dialog on the stack, so no form state passes from one row to
// the next. What they share is m_folders, where the tests that need the folder "out" create it
// themselves. Qt Test calls initTestCase first, then each _data function before the test of the
// same name.
class TstSaveImageDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void startsWithTheJpegFormatAndTheFourthSize();
    void chosenSizeFillsTheSpinBoxes_data();
    void chosenSizeFillsTheSpinBoxes();
    void outputPathShowsAFolder_data();
    void outputPathShowsAFolder();
    void applyEmitsWhatTheFormSays_data();
    void applyEmitsWhatTheFormSays();
    void buttonsKeepTheirSizeWhenShown_data();
    void buttonsKeepTheirSizeWhenShown();

private:
    IsolatedFolders m_folders;
};

// Looks a widget up by object name among the dialog's descendants. The result is null when none
// has both that name and the type T, and most callers use it unchecked, so the names must match
// those set in the dialog.
template <typename T> T *child(SaveImageDialog &dialog, const char *name)
{
    return dialog.findChild<T *>(QString::fromLatin1(name));
}

void TstSaveImageDialog::initTestCase()
{
    m_folders.apply();
}

void TstSaveImageDialog::startsWithTheJpegFormatAndTheFourthSize()
{
    SaveImageDialog dialog;
    QComboBox *sizes = child<QComboBox>(dialog, "cB_Resolutions");
    QCOMPARE(sizes->count(), 7);
    QCOMPARE(sizes->itemText(0), QStringLiteral("320x240"));
    // The index counts from zero: 3 is the fourth size, 1024x768, which the spin boxes must
    // already show.
    QCOMPARE(sizes->currentIndex(), 3);
    QCOMPARE(child<QSpinBox>(dialog, "sB_Width")->value(), 1024);
    QCOMPARE(child<QSpinBox>(dialog, "sB_Height")->value(), 768);
    QCOMPARE(child<QComboBox>(dialog, "cB_SupportedWriteFormat")->currentText().toUpper(),
             QStringLiteral("JPG"));
    QCOMPARE(child<QStackedWidget>(dialog, "fileSelectionWidget")->currentIndex(), 0);
    QCOMPARE(child<QLineEdit>(dialog, "lE_Prefix")->text(), QStringLiteral("file"));
    // The size reported is still 640x480 although the spin boxes show 1024x768. The apply test
    // below sees the spin box values here once an apply has been accepted.
    QCOMPARE(dialog.imageSize(), QSize(640, 480));
    // No button is ever blank: a missing picture leaves its text.
    for (const char *name : {"tB_Apply", "tB_Cancel", "tb_PathSearch", "tb_FilePath"}) {
        CustomWidget *button = child<CustomWidget>(dialog, name);
        QVERIFY2(!button->text().isEmpty() || !button->icon().isNull(), name);
    }
}

void TstSaveImageDialog::chosenSizeFillsTheSpinBoxes_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QSize>("size");
    QTest::newRow("320x240") << 0 << QSize(320, 240);
    QTest::newRow("1920x1080") << 5 << QSize(1920, 1080);
}

void TstSaveImageDialog::chosenSizeFillsTheSpinBoxes()
{
    QFETCH(int, index);
    QFETCH(QSize, size);
    SaveImageDialog dialog;
    // Both rows pick an index other than the starting 3, because a combo box does not signal a
    // change when its current index is set again.
    child<QComboBox>(dialog, "cB_Resolutions")->setCurrentIndex(index);
    QCOMPARE(child<QSpinBox>(dialog, "sB_Width")->value(), size.width());
    QCOMPARE(child<QSpinBox>(dialog, "sB_Height")->value(), size.height());
}

void TstSaveImageDialog::outputPathShowsAFolder_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("shown");
    const QString folder = m_folders.path(QStringLiteral("out"));
    // The test does not create lesson.sorvel, so the folder must come out of a path to a file that
    // is not there.
    QTest::newRow("a document file shows its folder") << folder + QStringLiteral("/lesson.sorvel") << folder;
    QTest::newRow("an existing folder shows itself") << folder << folder;
}

void TstSaveImageDialog::outputPathShowsAFolder()
{
    QFETCH(QString, given);
    QFETCH(QString, shown);
    QDir().mkpath(m_folders.path(QStringLiteral("out")));
    SaveImageDialog dialog;
    dialog.setOutputPath(given);
    QCOMPARE(child<QLineEdit>(dialog, "lE_SavePath")->text(), shown);
}

void TstSaveImageDialog::applyEmitsWhatTheFormSays_data()
{
    QTest::addColumn<bool>("singlePage");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("prefix");
    // The arguments of the expected signal in order, as text: folder, format and prefix for all
    // pages, or the file path alone for one page. An empty list means that no signal may come.
    QTest::addColumn<QStringList>("emitted");
    const QString folder = m_folders.path(QStringLiteral("out"));
    QTest::newRow("all pages into a folder")
        << false << folder << QStringLiteral("week")
        << QStringList{folder, QStringLiteral("png"), QStringLiteral("week")};
    QTest::newRow("an empty prefix exports as file")
        << false << folder << QString() << QStringList{folder, QStringLiteral("png"), QStringLiteral("file")};
    QTest::newRow("a folder that is not there emits nothing")
        << false << folder + QStringLiteral("/missing") << QStringLiteral("week") << QStringList();
    QTest::newRow("one page into a file") << true << folder + QStringLiteral("/page.png") << QString()
                                          << QStringList{folder + QStringLiteral("/page.png")};
    QTest::newRow("one page without a name emits nothing") << true << QString() << QString() << QStringList();
}

void TstSaveImageDialog::applyEmitsWhatTheFormSays()
{
    QFETCH(bool, singlePage);
    QFETCH(QString, target);
    QFETCH(QString, prefix);
    QFETCH(QStringList, emitted);
    QDir().mkpath(m_folders.path(QStringLiteral("out")));
    SaveImageDialog dialog;
    dialog.setSinglePage(singlePage);
    // isHidden reports an explicit hide, which can be told before the dialog is shown; isVisible
    // would still be false for every child here.
    QCOMPARE(child<QWidget>(dialog, "imageFormat")->isHidden(), singlePage);
    QComboBox *formats = child<QComboBox>(dialog, "cB_SupportedWriteFormat");
    // findText matches the whole text and its case by default, so the list must hold a lower-case
    // "png". A miss gives -1, which clears the selection, and the format expected in the signal
    // would then be absent.
    formats->setCurrentIndex(formats->findText(QStringLiteral("png")));
    child<QSpinBox>(dialog, "sB_Width")->setValue(300);
    child<QSpinBox>(dialog, "sB_Height")->setValue(200);
    child<QLineEdit>(dialog, singlePage ? "lE_SavePathFile" : "lE_SavePath")->setText(target);
    child<QLineEdit>(dialog, "lE_Prefix")->setText(prefix);
    QSignalSpy folders(&dialog, &SaveImageDialog::saveFilesDir);
    QSignalSpy page(&dialog, &SaveImageDialog::exportPageAsImage);
    // Shown first, so that the visibility check below can tell a dialog that closed from one that
    // was never open.
    dialog.show();
    dialog.applySave();
    QStringList got;
    // value(0) gives an empty list when the spy caught nothing, so a refused apply leaves got
    // empty and matches the empty expectation.
    for (const QVariant &value : (singlePage ? page : folders).value(0))
        got << value.toString();
    QCOMPARE(got, emitted);
    // Both spies are added up, so a signal from the wrong form counts too: an accepted apply emits
    // exactly one in all.
    QCOMPARE(folders.size() + page.size(), emitted.isEmpty() ? 0 : 1);
    QCOMPARE(dialog.isVisible(), emitted.isEmpty());
    if (!emitted.isEmpty())
        QCOMPARE(dialog.imageSize(), QSize(300, 200));
}

void TstSaveImageDialog::buttonsKeepTheirSizeWhenShown_data()
{
    QTest::addColumn<bool>("singlePage");
    QTest::newRow("the all-pages form") << false;
    QTest::newRow("the single-page form") << true;
}

// Shown as the program shows it, every button is as large as the dialog makes it, inside the
// dialog, and clear of the fields beside it.
void TstSaveImageDialog::buttonsKeepTheirSizeWhenShown()
{
    QFETCH(bool, singlePage);
    SaveImageDialog dialog;
    dialog.setSinglePage(singlePage);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCoreApplication::processEvents();
    const QList<QPair<const char *, QSize>> buttons{
        {"tB_Apply", QSize(50, 50)},
        {"tB_Cancel", QSize(50, 50)},
        {singlePage ? "tb_FilePath" : "tb_PathSearch", QSize(30, 25)}};
    for (const auto &each : buttons) {
        CustomWidget *button = child<CustomWidget>(dialog, each.first);
        QVERIFY(button);
        QVERIFY(button->isVisible());
        QCOMPARE(button->size(), each.second);
        // A widget's position is relative to its parent, so the corner is mapped to the dialog's
        // coordinates before the two areas are compared.
        const QRect inDialog(button->mapTo(&dialog, QPoint()), button->size());
        QVERIFY2(dialog.rect().contains(inDialog), each.first);
        // Its dark plate fills it, so that its light picture shows: a round plate less the
        // picture is more than a quarter of the button (a thin strip across it is far less).
        const QImage drawn = button->grab().toImage();
        // Only exact matches of the plate colour count, so blended pixels at the round edge are
        // left out. A 50x50 button grabbed at one pixel per point has 2500 pixels and needs more
        // than 625 of the plate.
        int plate = 0;
        for (int y = 0; y < drawn.height(); ++y) {
            for (int x = 0; x < drawn.width(); ++x)
                plate += QColor(drawn.pixel(x, y)) == QColor(41, 45, 49) ? 1 : 0;
        }
        QVERIFY2(plate * 4 > drawn.width() * drawn.height(),
                 qPrintable(QStringLiteral("%1: %2 of %3")
                                .arg(each.first)
                                .arg(plate)
                                .arg(drawn.width() * drawn.height())));
    }
    // The two answers stand side by side, not over each other nor over the fields.
    CustomWidget *apply = child<CustomWidget>(dialog, "tB_Apply");
    CustomWidget *cancel = child<CustomWidget>(dialog, "tB_Cancel");
    QVERIFY(!apply->geometry().intersects(cancel->geometry()));
    auto *group = dialog.findChild<QWidget *>(QStringLiteral("groupBox"));
    QVERIFY(group);
    const QRect groupArea(group->mapTo(&dialog, QPoint()), group->size());
    const QRect applyArea(apply->mapTo(&dialog, QPoint()), apply->size());
    QVERIFY(!groupArea.intersects(applyArea));
}

QTEST_MAIN(TstSaveImageDialog)
#include "tst_saveimagedialog.moc"
