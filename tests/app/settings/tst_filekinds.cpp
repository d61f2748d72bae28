// The file-kind vocabulary of the settings store: suffix lists, dialog filters, format
// icons, the main window's screen, the screen DPI and the relay slots.
#include "app/services/diskutils.h"
#include "app/settings/settings.h"
#include "isolatedfolders.h"

#include <QGuiApplication>
#include <QScreen>
#include <QtTest>

// The tests share one settings object, and Qt Test runs them in the order they are declared. That
// order matters for the tests that count log messages or follow the desktop flag.
class TstFileKinds : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void isSupportedFile_data();
    void isSupportedFile();
    void isSupportedImageSuffixTestsContainment();
    void isPngFile_data();
    void isPngFile();
    void documentDialogFilters();
    void captionFilters();
    void imageFilters();
    void fileFormatIcon_data();
    void fileFormatIcon();
    void resourceSuffixesConcatenateTheLists();
    void currentScreenWithoutMainWindowIsTheFirst();
    void screenDpiDefaultsTo96Once();
    void freeSpaceOfShortPathsIsZero();
    void relaySlotsSetTheDesktopFlag();
    void printSignalsPassTheirDefaults();

private:
    IsolatedFolders m_folders;
    // Points to the shared instance fetched in initTestCase(); the test does not own it and must
    // not delete it.
    Settings *m_settings = nullptr;
};

void TstFileKinds::initTestCase()
{
    // The folders are applied before the first call to Settings::instance(), so they are in place
    // by the time the store is first used.
    m_folders.apply();
    m_settings = Settings::instance();
}

// The rows are bare names and made-up paths, so the answer has to come from the suffix alone,
// without regard to case and without a file on disk.
void TstFileKinds::isSupportedFile_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("supported");
    QTest::newRow("an upper-case video suffix") << "/lessons/clip.MP4" << true;
    QTest::newRow("an office document") << "letter.docx" << true;
    QTest::newRow("a picture") << "photo.png" << true;
    QTest::newRow("a board document") << "lesson.sorvel" << true;
    QTest::newRow("a flash file") << "anim.swf" << true;
    QTest::newRow("an archive") << "archive.zip" << false;
    QTest::newRow("no suffix at all") << "README" << false;
}

void TstFileKinds::isSupportedFile()
{
    QFETCH(QString, path);
    QFETCH(bool, supported);
    QCOMPARE(m_settings->isSupportedFile(path), supported);
}

void TstFileKinds::isSupportedImageSuffixTestsContainment()
{
    // The checks below rest on png being in the list, so this is confirmed first.
    QVERIFY(m_settings->supportedImageFormats().contains(QStringLiteral("png")));
    QVERIFY(m_settings->isSupportedImageSuffix(QStringLiteral("png")));
    QVERIFY(m_settings->isSupportedImageSuffix(QStringLiteral("PNGX"))); // contains png
    QVERIFY(!m_settings->isSupportedImageSuffix(QStringLiteral("zip")));
    // The given suffix must contain a list entry, not the other way round. An empty string
    // contains no entry, whereas with the test reversed every entry would contain the empty string
    // and this would be true.
    QVERIFY(!m_settings->isSupportedImageSuffix(QString()));
}

void TstFileKinds::isPngFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("png");
    QTest::newRow("a single png suffix") << "picture.png" << true;
    QTest::newRow("an upper-case suffix") << "PICTURE.PNG" << true;
    // A last suffix of png is not enough: what follows the first dot here is "tar.png", which is
    // not png. The next row shows that a name with no dot is compared whole.
    QTest::newRow("two suffixes") << "backup.tar.png" << false;
    QTest::newRow("the bare suffix") << "png" << true;
    QTest::newRow("another format") << "picture.jpg" << false;
}

void TstFileKinds::isPngFile()
{
    QFETCH(QString, name);
    QFETCH(bool, png);
    QCOMPARE(m_settings->isPngFile(name), png);
}

void TstFileKinds::documentDialogFilters()
{
    // Qt's file dialogs split a filter at ";;", so each part is one entry of the list. With true
    // the text begins with an entry joining all the suffixes, and the gallery suffixes also appear
    // under the notebook entry; with false only two formats remain. The comparison is exact, so
    // reordering a suffix list breaks it.
    QCOMPARE(m_settings->documentDialogFilter(true),
             QStringLiteral("All supported (*.notebook *.iwb *.sorvel *.flipchart *.gallery *.galleryitem);;"
                            "White Board (*.iwb);;SMART Notebook (*.notebook *.gallery *.galleryitem);;"
                            "Interactive White Board (*.sorvel);;Promethean [experimental] (*.flipchart)"));
    QCOMPARE(m_settings->documentDialogFilter(false),
             QStringLiteral("Interactive White Board (*.sorvel);;SMART Notebook (*.notebook)"));
}

void TstFileKinds::captionFilters()
{
    // ogg stands in both the sound list and the video list, which is why
    // resourceSuffixesConcatenateTheLists() counts it twice.
    QCOMPARE(m_settings->mediaFileFilter(false), QStringLiteral("Sound formats (*.wav *.mp3 *.ogg *.wma)"));
    QCOMPARE(
        m_settings->mediaFileFilter(true),
        QStringLiteral("Video formats (*.avi *.mp4 *.mpeg *.mpg *.flv *.mkv *.ogm *.ogv *.ogg *.webm *.mov "
                       "*.wmv *.f4v *.m4v)"));
    const QString office = m_settings->officeFileFilter();
    // Only the two ends of the long office list are fixed here, so suffixes can be added in the
    // middle without touching the test.
    QVERIFY(office.startsWith(QStringLiteral("Office Documents (*.odt *.ott *.sxw")));
    QVERIFY(office.endsWith(QStringLiteral("*.pdf *.mml)")));
    // The caption brings its own opening bracket; captionFilter() adds "*." before the suffix and
    // the closing bracket.
    QCOMPARE(m_settings->captionFilter(QStringLiteral("Vote ("), {QStringLiteral("vote")}),
             QStringLiteral("Vote (*.vote)"));
}

void TstFileKinds::imageFilters()
{
    // The writable formats can differ with the image plugins installed, so the filter is checked
    // against this list and not against fixed text.
    const QStringList formats = m_settings->writableImageFormats();
    QVERIFY(formats.contains(QStringLiteral("png")));
    const QStringList entries = m_settings->imageFormatFilters().split(QStringLiteral(";;"));
    QCOMPARE(entries.size(), formats.size());
    // Filter entries keep the order of the formats, so the index of png in one list finds its
    // entry in the other.
    QCOMPARE(entries.at(formats.indexOf(QStringLiteral("png"))), QStringLiteral("PNG (*.png)"));
    // "aaa" comes before the usual format names alphabetically, so it must lead the result. The
    // size check then shows that the writable formats are still there, one entry each, beside the
    // added one.
    const QStringList sorted =
        m_settings->imageSaveFilter({QStringLiteral("aaa")}, true).split(QStringLiteral(";;"));
    QCOMPARE(sorted.first(), QStringLiteral("AAA (*.aaa)"));
    QCOMPARE(sorted.size(), formats.size() + 1);
}

void TstFileKinds::fileFormatIcon_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("icon");
    QTest::newRow("upper-case suffix of its own icon") << "MP3"
                                                       << ":/icons/icons/fileFormats/mp3.png";
    // The icon's file name need not match the suffix: this one, txt and webm are mapped to
    // differently named icons, while MP3 finds its own once lower-cased.
    QTest::newRow("the native format's icon") << "sorvel"
                                              << ":/icons/icons/fileFormats/oxal.png";
    QTest::newRow("text files share an icon") << "txt"
                                              << ":/icons/icons/fileFormats/text.png";
    QTest::newRow("webm shares the avi icon") << "webm"
                                              << ":/icons/icons/fileFormats/avi.png";
    // A suffix without a mapping still yields a usable path, that of the default icon, and not an
    // empty string.
    QTest::newRow("an unknown suffix") << "xyz"
                                       << ":/icons/icons/fileFormats/default.png";
}

void TstFileKinds::fileFormatIcon()
{
    QFETCH(QString, suffix);
    QFETCH(QString, icon);
    QCOMPARE(m_settings->fileFormatIcon(suffix), icon);
}

void TstFileKinds::resourceSuffixesConcatenateTheLists()
{
    const QStringList all = m_settings->resourceFileSuffixes();
    // List comparison is sensitive to order, so this sum also fixes the sequence in which the
    // seven lists are joined.
    const QStringList expected = m_settings->supportedImageFormats() + m_settings->videoFormats() +
                                 m_settings->audioFormats() + m_settings->textFormats() +
                                 m_settings->officeFormats() + m_settings->documentFormats() +
                                 m_settings->galleryFormats();
    QCOMPARE(all, expected);
    QCOMPARE(all.count(QStringLiteral("ogg")), 2); // duplicates are kept
    QCOMPARE(m_settings->textFormats(), QStringList({"doc", "txt", "html", "htm"}));
}

void TstFileKinds::currentScreenWithoutMainWindowIsTheFirst()
{
    // The capture has to exist before the call, since the warning is logged while currentScreen()
    // runs.
    MessageCapture capture;
    QCOMPARE(m_settings->currentScreen(), QGuiApplication::screens().first());
    QVERIFY(capture.contains(QStringLiteral("Warning: main window not set.")));
    QCOMPARE(m_settings->currentScreenGeometry(), QGuiApplication::screens().first()->geometry());
}

void TstFileKinds::screenDpiDefaultsTo96Once()
{
    MessageCapture capture;
    // Both calls return the fallback of 96, yet the notice about the missing value appears once
    // and the "Detected" line twice. The count of one holds only if nothing earlier in this
    // process has already triggered the notice, so an earlier test must not ask for the DPI.
    QCOMPARE(m_settings->screenDpi(), 96.0);
    QCOMPARE(m_settings->screenDpi(), 96.0);
    QCOMPARE(capture.count(QStringLiteral("_currentDpi is null, can't detect dpi")), 1);
    QCOMPARE(capture.count(QStringLiteral("Detected screen Dpi")), 2);
}

void TstFileKinds::freeSpaceOfShortPathsIsZero()
{
    MessageCapture capture;
    // "C:" has two characters, one short of the three needed, so the result is zero and a message
    // is logged.
    QCOMPARE(DiskUtils::freeSpace(QStringLiteral("C:")), quint64(0));
    QVERIFY(capture.contains(QStringLiteral("DiskUtils: Path size is < 3. No drive leter information!")));
    QVERIFY(m_settings->freeSpaceMB() > 0); // the temporary folder
    // The limit is inclusive: exactly 50 MB still counts as enough.
    QCOMPARE(m_settings->hasEnoughSpace(), m_settings->freeSpaceMB() >= 50);
}

void TstFileKinds::relaySlotsSetTheDesktopFlag()
{
    QSignalSpy desktop(m_settings, &Settings::switchToDesktopMode);
    QSignalSpy board(m_settings, &Settings::switchToAppMode);
    QSignalSpy full(m_settings, &Settings::switchToFullscreenMode);
    m_settings->desktopMode();
    QVERIFY(m_settings->isDesktopMode());
    // Full screen is entered while the flag is set, so clearing it by mistake would show. Called
    // after appMode(), the flag would already be false and the check could not tell.
    m_settings->fulscreenMode();
    QVERIFY(m_settings->isDesktopMode()); // full screen leaves the flag alone
    m_settings->appMode();
    QVERIFY(!m_settings->isDesktopMode());
    QCOMPARE(desktop.count(), 1);
    QCOMPARE(full.count(), 1);
    QCOMPARE(board.count(), 1);
}

void TstFileKinds::printSignalsPassTheirDefaults()
{
    // The spies name the signals by their full signature, bool included, so the argument is
    // recorded even though the emits below leave it out.
    QSignalSpy print(m_settings, SIGNAL(print(bool)));
    QSignalSpy printCurrent(m_settings, SIGNAL(printCurrent(bool)));
    emit m_settings->print();
    emit m_settings->printCurrent();
    // Default arguments are filled in at the emit, so the spy sees false for print and true for
    // printCurrent. takeFirst() needs a recorded emission, so the emits must come before it.
    QCOMPARE(print.takeFirst().at(0).toBool(), false);
    QCOMPARE(printCurrent.takeFirst().at(0).toBool(), true);
}

// The screen tests need a GUI application object, which QTEST_MAIN creates.
QTEST_MAIN(TstFileKinds)
#include "tst_filekinds.moc"
