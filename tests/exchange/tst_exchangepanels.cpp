// The small parts of the file-exchange window: a history entry (what it shows with and without a
// note, its due-date notice, its buttons: "open" shows the folder and never runs the file), the
// history kept across a restart, the title bar, the progress cells and the settings page.
#include "app/messages/notification.h"
#include "app/messages/notificationwidget.h"
#include "app/settings/settings.h"
#include "exchange/window/fileexchangewidget.h"
#include "exchange/window/historyfile.h"
#include "exchange/window/historyitemwidget.h"
#include "exchange/window/progresstreedelegate.h"
#include "exchange/window/queuerow.h"
#include "exchange/window/windowheader.h"
#include "exchange/wire/metadata.h"
#include "isolatedfolders.h"
#include "widgets/customwidget.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTextEdit>
#include <QToolButton>
#include <QToolTip>
#include <QTreeWidget>
#include <QtTest>

#include <cmath>

namespace {
// Takes the addresses the desktop would open.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    // Addresses in the order they came, so that a test can check both how many were opened and
    // which.
    QList<QUrl> opened;
public slots:
    // QDesktopServices calls this by its name, "open", through the meta-object, so it has to stay
    // a slot and keep that name.
    void open(const QUrl &url) { opened.append(url); }
};

// Builds a transfer's extra data with only the keys that were given. A null note or an invalid
// date leaves its key out, while an empty note that is not null would still be stored:
// metaOf(QString(), due) holds the due date alone.
QHash<QString, QVariant> metaOf(const QString &note, const QDateTime &due)
{
    QHash<QString, QVariant> map;
    if (!note.isNull())
        map.insert(MetaData::Annotation, note);
    if (due.isValid())
        map.insert(MetaData::DueDate, due);
    return map;
}
} // namespace

// The tests share one exchange window and mostly go through addEntry(), which plays the end of a
// transfer, then look at the newest entry through lastEntry() or at the history file on disk.
// Tests that need no transfer build a HistoryItemWidget or a WindowHeader directly. Since
// cleanup() empties the history after each run, row numbers and record counts start from zero in
// each test.
class TstExchangePanels : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void entryWithoutNoteShowsThePath();
    void entryWithNoteShowsNoteAndDueDate();
    void entrySaysWhatWentWhereAndWhen_data();
    void entrySaysWhatWentWhereAndWhen();
    void toolTipsAreLegible_data();
    void toolTipsAreLegible();
    void noteNamesNothingToLoad();
    void dueNotice_data();
    void dueNotice();
    void dueNoticeShowsTheNote();
    void openShowsTheFolderNeverTheFile_data();
    void openShowsTheFolderNeverTheFile();
    void removeAndClear();
    void historySurvivesARestart();
    void headerWithoutParentSignals();
    void headerDragsOnlyWhenMovable();
    void progressBar_data();
    void progressBar();
    void settingsPageWritesTheSettings();
    void picturesExist_data();
    void picturesExist();

private:
    HistoryItemWidget *lastEntry() const;
    void addEntry(const QString &path, const QHash<QString, QVariant> &meta, bool sent,
                  const QString &otherSide = QString());

    FileExchangeWidget *m_window = nullptr;
};

void TstExchangePanels::initTestCase()
{
    initProgramSettings();
    m_window = FileExchangeWidget::instance();
}

void TstExchangePanels::cleanup()
{
    // Qt Test calls this after each data row too, not just after each function, so no entry and no
    // handler for file addresses carries over.
    m_window->clearHistory();
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
}

HistoryItemWidget *TstExchangePanels::lastEntry() const
{
    // New entries go to the end of the list, so the last row is the newest. With an empty list the
    // row asked for is -1, which gives no item, and the result is null.
    QListWidget *list = m_window->historyList();
    return qobject_cast<HistoryItemWidget *>(list->itemWidget(list->item(list->count() - 1)));
}

// As a transfer ends: a row handed back through the window's end signal.
void TstExchangePanels::addEntry(const QString &path, const QHash<QString, QVariant> &meta, bool sent,
                                 const QString &otherSide)
{
    // Taken before the signal, so that the wait at the end can tell that exactly one entry was
    // added.
    const int before = m_window->historyList()->count();
    QTreeWidget *tree = sent ? m_window->sendQueue() : m_window->receiveQueue();
    auto *row = new QTreeWidgetItem(tree);
    // The type column carries the data without a text of its own under separate roles: peer kind,
    // note, due date and success. The path and the other side are the plain texts of their
    // columns.
    row->setData(QueueRow::TypeColumn, QueueRow::PeerTypeRole, int(PT_LOCAL));
    row->setText(QueueRow::FileColumn, path);
    row->setText(QueueRow::PeerColumn, otherSide);
    // The role stays unset when there is no note, so the window gets an invalid value and not an
    // empty text.
    if (meta.contains(MetaData::Annotation))
        row->setData(QueueRow::TypeColumn, QueueRow::AnnotationRole, meta.value(MetaData::Annotation));
    if (meta.contains(MetaData::DueDate))
        row->setData(QueueRow::TypeColumn, QueueRow::DueDateRole, meta.value(MetaData::DueDate));
    // The row has to be complete before the signal goes out, because it is all that the signal
    // carries about the transfer.
    row->setData(QueueRow::TypeColumn, QueueRow::SucceededRole, true);
    if (sent)
        emit m_window->fileSendToPeer(row);
    else
        emit m_window->fileReceivedFromPeer(row);
    // The wait runs the event loop, so an entry made a little after the signal is still found. On
    // a timeout the macro returns from this helper alone and the calling test goes on.
    QTRY_COMPARE(m_window->historyList()->count(), before + 1);
}

void TstExchangePanels::entryWithoutNoteShowsThePath()
{
    addEntry(QStringLiteral("/home/tess/Received/sheet.pdf"), {}, false);
    HistoryItemWidget *entry = lastEntry();
    QVERIFY(entry);
    // Shown whole where it fits, cut in the middle where not; whole in its tool tip.
    QCOMPARE(entry->findChild<QLabel *>(QStringLiteral("l_FilePath"))->toolTip(),
             QStringLiteral("/home/tess/Received/sheet.pdf"));
    QCOMPARE(entry->filePath(), QStringLiteral("/home/tess/Received/sheet.pdf"));
    // findChild() finds hidden widgets too, so the note part has to be gone, not merely invisible.
    // The retry leaves time for a deletion that happens in the event loop.
    QTRY_VERIFY(!entry->findChild<QWidget *>(QStringLiteral("wMetaInfo")));
    QVERIFY(entry->findChild<QWidget *>(QStringLiteral("wfilePath")));
    QVERIFY(!entry->sent());
    QCOMPARE(entry->peerType(), int(PT_LOCAL));
}

void TstExchangePanels::entryWithNoteShowsNoteAndDueDate()
{
    // The day, month, hour and minute have one digit each, so the expected text also proves the
    // leading zeros: 04.03.2027 08:05:09.
    const QDateTime due(QDate(2027, 3, 4), QTime(8, 5, 9));
    addEntry(QStringLiteral("/home/tess/sheet.pdf"), metaOf(QStringLiteral("<b>Page 12</b>"), due), true);
    HistoryItemWidget *entry = lastEntry();
    QVERIFY(entry);
    // The note is rich text: the bold tags shape it and do not show up as letters.
    QCOMPARE(entry->findChild<QTextEdit *>(QStringLiteral("te_fileMessage"))->toPlainText(),
             QStringLiteral("Page 12"));
    QCOMPARE(entry->findChild<QLabel *>(QStringLiteral("l_DueDate"))->text(),
             QStringLiteral("Due date: 04.03.2027 08:05:09"));
    QWidget *meta = entry->findChild<QWidget *>(QStringLiteral("wMetaInfo"));
    // With a note the path has no label of its own and can be read only in this tool tip.
    QCOMPARE(meta->toolTip(), QStringLiteral("/home/tess/sheet.pdf"));
    QTRY_VERIFY(!entry->findChild<QWidget *>(QStringLiteral("wfilePath")));
    QVERIFY(entry->sent());
}

void TstExchangePanels::entrySaysWhatWentWhereAndWhen_data()
{
    QTest::addColumn<bool>("sent");
    QTest::addColumn<QString>("otherSide");
    QTest::addColumn<bool>("withNote");
    QTest::addColumn<QString>("line");
    QTest::newRow("a file sent to a student") << true << "Sam" << false << "Sent sheet.pdf to Sam";
    QTest::newRow("a file received from the teacher")
        << false << "Tess" << false << "Received sheet.pdf from Tess";
    QTest::newRow("a file with a note, whose path is only a tool tip")
        << false << "Tess" << true << "Received sheet.pdf from Tess";
    // With no name the words "to" or "from" go as well, so the line ends after the file name.
    QTest::newRow("a row that named nobody") << true << "" << false << "Sent sheet.pdf";
}

void TstExchangePanels::entrySaysWhatWentWhereAndWhen()
{
    QFETCH(bool, sent);
    QFETCH(QString, otherSide);
    QFETCH(bool, withNote);
    QFETCH(QString, line);
    const QDateTime before = QDateTime::currentDateTime();
    addEntry(QStringLiteral("/home/tess/Worksheets/sheet.pdf"),
             withNote ? metaOf(QStringLiteral("Page 12"), QDateTime()) : QHash<QString, QVariant>(), sent,
             otherSide);
    HistoryItemWidget *entry = lastEntry();
    const QLabel *summary = entry->findChild<QLabel *>(QStringLiteral("l_Summary"));
    QVERIFY(summary);
    // The comma after the expected line matters: without it "Sent sheet.pdf" would also accept
    // "Sent sheet.pdf to " with an empty name behind it.
    QVERIFY2(summary->text().startsWith(line + QStringLiteral(", ")), qPrintable(summary->text()));
    // Section -1 is the piece after the last ", ", which is the time whatever the names before it
    // hold.
    const QDateTime when = QDateTime::fromString(summary->text().section(QStringLiteral(", "), -1),
                                                 QStringLiteral("dd.MM.yyyy hh:mm"));
    QVERIFY(when.isValid());
    // The shown time has no seconds, so an entry made at 10:15:58 reads as 10:15 and seems 58
    // seconds early. The record in the file is held to 5 seconds instead.
    QVERIFY(qAbs(when.secsTo(before)) < 120);
    // As the next start reads it.
    const HistoryFile::Record record = HistoryFile::read(m_window->historyFilePath()).last();
    QCOMPARE(record.otherSide, otherSide);
    QVERIFY(qAbs(record.transferred.secsTo(before)) < 5);
    // A fresh entry filled from the record alone must say the same as the one made by the
    // transfer, so everything the sentence needs has to be in the file. It is not put into the
    // list, so the count stays as it was.
    HistoryItemWidget restarted(m_window->historyList());
    restarted.setSent(record.sent);
    restarted.setFilePath(record.filePath);
    restarted.setOtherSide(record.otherSide);
    restarted.setTransferred(record.transferred);
    QCOMPARE(restarted.summary(), summary->text());
}

// A tool tip over an entry reads as one: its text stands out from what it is drawn on.
void TstExchangePanels::toolTipsAreLegible_data()
{
    QTest::addColumn<bool>("withNote");
    QTest::addColumn<QString>("widget");
    QTest::newRow("the path of an entry with a note") << true << "wMetaInfo";
    QTest::newRow("the path of an entry without one") << false << "l_FilePath";
}

void TstExchangePanels::toolTipsAreLegible()
{
    QFETCH(bool, withNote);
    QFETCH(QString, widget);
    addEntry(QStringLiteral("/home/tess/Worksheets/a rather long name of a worksheet.pdf"),
             withNote ? metaOf(QStringLiteral("Page 12"), QDateTime()) : QHash<QString, QVariant>(), false);
    m_window->showPage(FileExchangeWidget::HistoryPage);
    // The tip is placed by the target's position on the screen, so the window has to be there
    // first.
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    QWidget *target = lastEntry()->findChild<QWidget *>(widget);
    QVERIFY(target);
    // Shown by a direct call and not by hovering, so the test depends neither on the mouse nor on
    // the tool tip delay.
    QToolTip::showText(target->mapToGlobal(QPoint(4, 4)), target->toolTip(), target);
    QWidget *tip = nullptr;
    QTRY_VERIFY((tip = [] {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            // QTipLabel is a private class of Qt, so it can be recognised only by its class name
            // among the top-level widgets.
            if (top->inherits("QTipLabel") && top->isVisible())
                return top;
        }
        // The cast gives both returns of the lambda the same type; a bare nullptr would not
        // compile beside the widget pointer.
        return static_cast<QWidget *>(nullptr);
    }()));
    const QImage shot = tip->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    // The colour most of it shows is what the text is drawn on.
    QHash<QRgb, int> counts;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x)
            ++counts[shot.pixel(x, y)];
    }
    // Zero is transparent black. If no pixel has that colour its count reads as 0, so the first
    // colour met replaces it. value() does not insert missing keys, which keeps the hash unchanged
    // during the loop.
    QRgb ground = 0;
    for (auto it = counts.begin(); it != counts.end(); ++it) {
        if (it.value() > counts.value(ground))
            ground = it.key();
    }
    // Relative luminance as WCAG defines it: each channel is made linear first, then weighted by
    // how bright the eye finds it. Black gives 0 and white gives 1.
    const auto luminance = [](const QColor &color) {
        const auto channel = [](double c) {
            return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) +
               0.0722 * channel(color.blueF());
    };
    const QColor groundColour = QColor::fromRgba(ground);
    const QColor text = tip->palette().color(tip->foregroundRole());
    // A see-through ground counts for less, as if black lay behind it.
    const double a = luminance(groundColour) * groundColour.alphaF();
    const double b = luminance(text);
    // The lighter one goes on top whichever it is, so light on dark and dark on light are judged
    // alike. Black on white gives 1.05 / 0.05, which is 21; equal colours give 1.
    const double contrast = (qMax(a, b) + 0.05) / (qMin(a, b) + 0.05);
    // Hidden before the check, since a failing check returns at once and would leave the tip on
    // the screen.
    QToolTip::hideText();
    // The ground must be fully opaque as well, because otherwise what lies behind the tip would
    // change the contrast. WCAG asks for 4.5 for text of normal size.
    QVERIFY2(qAlpha(ground) == 255 && contrast >= 4.5,
             qPrintable(QStringLiteral("text %1 on %2, contrast %3")
                            .arg(text.name(QColor::HexArgb), groundColour.name(QColor::HexArgb))
                            .arg(contrast)));
}

void TstExchangePanels::noteNamesNothingToLoad()
{
    // A note from a peer that names a file of this computer as a picture shows without it.
    const QString secret =
        QDir::temp().filePath(QStringLiteral("exchange-secret-%1.png").arg(qApp->applicationPid()));
    // A real picture is written, so that loading it would succeed if the note tried. The process
    // number in the name keeps test runs at the same time apart.
    QImage(4, 4, QImage::Format_RGB32).save(secret);
    addEntry(QStringLiteral("n.txt"),
             metaOf(QStringLiteral("<p>look<img src=\"file://%1\"></p>").arg(secret), QDateTime()), false);
    QTextEdit *note = lastEntry()->findChild<QTextEdit *>(QStringLiteral("te_fileMessage"));
    // A picture kept in the document would leave a placeholder character in the plain text, so an
    // exact "look" means that the picture is gone.
    QCOMPARE(note->toPlainText(), QStringLiteral("look"));
    // The file's path must not survive in the markup either, where it could be loaded later.
    QVERIFY(!note->toHtml().contains(secret));
    QFile::remove(secret);
}

void TstExchangePanels::dueNotice_data()
{
    QTest::addColumn<int>("secondsAhead");
    QTest::addColumn<bool>("sent");
    QTest::addColumn<bool>("withNote");
    QTest::addColumn<bool>("notices");
    QTest::addColumn<bool>("scheduled");
    // A notice needs everything at once: a received file, a note, notices switched on and a due
    // date less than an hour ahead. Each row that expects none breaks just one of these.
    QTest::newRow("a received task half an hour ahead") << 1800 << false << true << true << true;
    QTest::newRow("one second short of an hour ahead") << 3599 << false << true << true << true;
    QTest::newRow("an hour ahead is too far") << 3600 << false << true << true << false;
    QTest::newRow("a due date gone by") << -60 << false << true << true << false;
    QTest::newRow("a file sent, not received") << 1800 << true << true << true << false;
    QTest::newRow("a file without a note") << 1800 << false << false << true << false;
    QTest::newRow("notices switched off") << 1800 << false << true << false << false;
}

void TstExchangePanels::dueNotice()
{
    QFETCH(int, secondsAhead);
    QFETCH(bool, sent);
    QFETCH(bool, withNote);
    QFETCH(bool, notices);
    QFETCH(bool, scheduled);
    // Built directly, without a transfer, so that the switch for notices can be passed in by the
    // row.
    HistoryItemWidget entry(m_window->historyList());
    entry.setSent(sent);
    entry.setFilePath(QStringLiteral("task.pdf"));
    // Half a second more, so that the test's own time does not move a case across a bound.
    const QDateTime due = QDateTime::currentDateTime().addSecs(secondsAhead).addMSecs(500);
    // A null text leaves the note out altogether, which is the case "without a note".
    entry.setMetaData(metaOf(withNote ? QStringLiteral("Read page 4") : QString(), due), notices);
    if (scheduled) {
        // -1 stands for no notice, so the sign is checked before the distance.
        QVERIFY(entry.secondsToNotice() >= 0);
        // One second of slack covers the added half second: 1800.5 seconds may be reported as 1800
        // or 1801.
        QVERIFY(qAbs(entry.secondsToNotice() - secondsAhead) <= 1);
    } else {
        QCOMPARE(entry.secondsToNotice(), -1);
    }
}

void TstExchangePanels::dueNoticeShowsTheNote()
{
    HistoryItemWidget entry(m_window->historyList());
    entry.setFilePath(QStringLiteral("task.pdf"));
    entry.setMetaData(
        metaOf(QStringLiteral("Read <i>page 4</i>"), QDateTime::currentDateTime().addMSecs(300)), true);
    // With 300 ms to go the whole seconds are 0, which still means a notice is waiting, unlike -1.
    QCOMPARE(entry.secondsToNotice(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(
        [] {
            // Other notices may be open at the same time, so all of them are searched. The text
            // looked for has no tags, although the note was given with them.
            for (NotificationWidget *popup : Notification::instance()->popups()) {
                if (popup && popup->message().contains(QStringLiteral("Read page 4")))
                    return true;
            }
            return false;
        }(),
        10000);
    // Once shown, the notice is no longer pending.
    QCOMPARE(entry.secondsToNotice(), -1);
}

void TstExchangePanels::openShowsTheFolderNeverTheFile_data()
{
    QTest::addColumn<QString>("file");
    // The first two rows are files that a desktop might run, the third is one it would open in a
    // viewer, and the last is never written to disk. All four must lead to the same folder.
    QTest::newRow("a received script") << QStringLiteral("run.sh");
    QTest::newRow("a received program") << QStringLiteral("setup.exe");
    QTest::newRow("a document") << QStringLiteral("sheet.pdf");
    QTest::newRow("a file that is gone") << QStringLiteral("gone.txt");
}

void TstExchangePanels::openShowsTheFolderNeverTheFile()
{
    QFETCH(QString, file);
    QTemporaryDir folder;
    const QString path = folder.filePath(file);
    if (file != QLatin1String("gone.txt"))
        QVERIFY(writeFile(path, "#!/bin/sh\ntouch ran\n"));
    UrlCatcher catcher;
    // From here on Qt hands addresses of the "file" scheme to the catcher, so the click opens
    // nothing on the real desktop.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
    addEntry(path, {}, false);
    lastEntry()->findChild<QToolButton *>(QStringLiteral("tB_OpenFile"))->click();
    // Checked before first(), which must not be called on an empty list.
    QCOMPARE(catcher.opened.size(), 1);
    QCOMPARE(catcher.opened.first(), QUrl::fromLocalFile(folder.path()));
    QVERIFY(!QFileInfo::exists(folder.filePath(QStringLiteral("ran"))));
}

void TstExchangePanels::removeAndClear()
{
    addEntry(QStringLiteral("a.txt"), {}, true);
    addEntry(QStringLiteral("b.txt"), {}, false);
    addEntry(QStringLiteral("c.txt"), {}, true);
    QListWidget *list = m_window->historyList();
    // Row 1 is b.txt, as entries keep the order in which they were added.
    auto *middle = qobject_cast<HistoryItemWidget *>(list->itemWidget(list->item(1)));
    middle->findChild<QToolButton *>(QStringLiteral("tB_Remove"))->click();
    QCOMPARE(list->count(), 2);
    QStringList left;
    // Removing an entry has to reach the file too, otherwise it would be back at the next start.
    for (const HistoryFile::Record &record : HistoryFile::read(m_window->historyFilePath()))
        left.append(record.filePath);
    QCOMPARE(left, (QStringList{"a.txt", "c.txt"}));
    m_window->clearHistory();
    QCOMPARE(list->count(), 0);
    // Clearing leaves a file without records and does not delete it.
    QVERIFY(QFileInfo::exists(m_window->historyFilePath()));
    QVERIFY(HistoryFile::read(m_window->historyFilePath()).isEmpty());
}

void TstExchangePanels::historySurvivesARestart()
{
    // Given in UTC, so that it names the same moment in whatever time zone the test runs.
    const QDateTime due(QDate(2027, 5, 6), QTime(7, 8, 9), Qt::UTC);
    addEntry(QStringLiteral("/home/tess/plan.odt"), metaOf(QStringLiteral("<p>Plan</p>"), due), true);
    // A due date without a note, to see that the file keeps the two apart and does not invent an
    // empty note.
    addEntry(QStringLiteral("/home/tess/Received/only due.txt"), metaOf(QString(), due), false);
    // The file as the next start reads it.
    const QList<HistoryFile::Record> records = HistoryFile::read(m_window->historyFilePath());
    // Checked first, because the lines below index into the list.
    QCOMPARE(records.size(), 2);
    QCOMPARE(records[0].filePath, QStringLiteral("/home/tess/plan.odt"));
    QVERIFY(records[0].sent);
    QCOMPARE(records[0].peerType, qint32(PT_LOCAL));
    // The file keeps the note with its markup, not the plain text that can be read from the entry.
    QCOMPARE(records[0].metaData.value(MetaData::Annotation).toString(), QStringLiteral("<p>Plan</p>"));
    QCOMPARE(records[0].metaData.value(MetaData::DueDate).toDateTime(), due);
    QVERIFY(!records[1].sent);
    QVERIFY(!records[1].metaData.contains(MetaData::Annotation));
    QCOMPARE(records[1].metaData.value(MetaData::DueDate).toDateTime(), due);
}

void TstExchangePanels::headerWithoutParentSignals()
{
    WindowHeader header;
    QSignalSpy closed(&header, &WindowHeader::closeWidget);
    QSignalSpy maximized(&header, &WindowHeader::maximizeWidget);
    QSignalSpy minimized(&header, &WindowHeader::minimizeWidget);
    // The clicks are emitted directly, so the header needs neither to be shown nor to be laid out.
    for (const char *control : {"l_Close", "l_Maximize", "l_Minimize"})
        emit header.findChild<CustomWidget *>(QLatin1String(control))->clicked();
    QCOMPARE(closed.count(), 1);
    QCOMPARE(maximized.count(), 1);
    QCOMPARE(minimized.count(), 1);
    // In a window, the close control hides the window and signals nothing.
    QWidget window;
    auto *inside = new WindowHeader(&window);
    QSignalSpy insideClosed(inside, &WindowHeader::closeWidget);
    // Shown first, as a window that was never visible would pass the check below without the close
    // control doing anything.
    window.show();
    emit inside->findChild<CustomWidget *>(QStringLiteral("l_Close"))->clicked();
    QVERIFY(!window.isVisible());
    QCOMPARE(insideClosed.count(), 0);
}

void TstExchangePanels::headerDragsOnlyWhenMovable()
{
    QWidget window;
    window.resize(300, 200);
    window.move(100, 100);
    auto *header = new WindowHeader(&window);
    header->resize(300, 40);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Read only once the window is on the screen, because the window manager may have moved it
    // from (100, 100).
    const QPoint start = window.pos();
    QTest::mousePress(header, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    // The move is built by hand with the left button held, as in a real drag. The header is not
    // movable yet, so the window has to stay where it is.
    QMouseEvent still(QEvent::MouseMove, QPoint(60, 30), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(header, &still);
    QCOMPARE(window.pos(), start);
    // The press is repeated after this call, so that the drag starts while the header is movable.
    header->setMovable(true);
    QTest::mousePress(header, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    QMouseEvent moved(QEvent::MouseMove, QPoint(60, 30), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(header, &moved);
    // The pointer went from (10, 10) to (60, 30) within the header, so the window follows by (50,
    // 20).
    QCOMPARE(window.pos(), start + QPoint(50, 20));
}

void TstExchangePanels::progressBar_data()
{
    QTest::addColumn<qint64>("done");
    QTest::addColumn<qint64>("total");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("progress");
    // The maximum is 1 and not 0, because Qt draws a progress bar whose range is 0 to 0 as busy,
    // not as empty.
    QTest::newRow("nothing of nothing is an empty bar") << qint64(0) << qint64(0) << 1 << 0;
    QTest::newRow("all of it is a full bar") << qint64(5000) << qint64(5000) << 5000 << 5000;
    // Six GiB do not fit an int, so the bar counts in 10000 steps: 3 / 6 of them is 5000. The
    // small sizes in the other rows keep their own numbers.
    QTest::newRow("half of a file past 2 GiB") << (qint64(3) << 30) << (qint64(6) << 30) << 10000 << 5000;
    // The value is held at the maximum: 20 of 10 becomes 10 of 10.
    QTest::newRow("more than the total is a full bar") << qint64(20) << qint64(10) << 10 << 10;
}

void TstExchangePanels::progressBar()
{
    QFETCH(qint64, done);
    QFETCH(qint64, total);
    QFETCH(int, maximum);
    QFETCH(int, progress);
    const QPair<int, int> values = ProgressTreeDelegate::barValues(done, total);
    // The pair holds the maximum first and the value second.
    QCOMPARE(values.first, maximum);
    QCOMPARE(values.second, progress);
}

void TstExchangePanels::settingsPageWritesTheSettings()
{
    Settings *settings = Settings::instance();
    auto *maximum = m_window->findChild<QSpinBox *>(QStringLiteral("sB_MaxFileSize"));
    // The box counts in MiB and the setting in bytes: 7 * 1024 * 1024 is 7340032.
    maximum->setValue(7);
    QCOMPARE(settings->maxFileSize(), qint64(7340032));
    maximum->setValue(4096);
    // 4096 MiB is 4294967296 bytes, one more than 32 bits can hold, so the number is widened
    // before it is shifted.
    QCOMPARE(settings->maxFileSize(), qint64(4096) << 20);
    maximum->setValue(0);
    QCOMPARE(settings->maxFileSize(), qint64(0));
    m_window->findChild<QSpinBox *>(QStringLiteral("sB_SpeedLimitSend"))->setValue(100);
    QCOMPARE(settings->speedLimit(), 100);
    auto *broadcast = m_window->findChild<QCheckBox *>(QStringLiteral("cB_UDP_broadcast"));
    auto *multicast = m_window->findChild<QCheckBox *>(QStringLiteral("cB_UDP_multicast"));
    // Checked first, so that the switch to broadcast below has something to undo.
    multicast->setChecked(true);
    QVERIFY(settings->fileExchangeUseMulticast());
    broadcast->setChecked(true);
    // The two choices exclude each other: checking broadcast clears the multicast box and its
    // setting with it.
    QVERIFY(!multicast->isChecked());
    QVERIFY(!settings->fileExchangeUseMulticast());
    auto *udp = m_window->findChild<QGroupBox *>(QStringLiteral("gB_UDP"));
    udp->setChecked(true);
    QVERIFY(settings->fileExchangeUseUDP());
    udp->setChecked(false);
    QVERIFY(!settings->fileExchangeUseUDP());
    auto *confirm = m_window->findChild<QCheckBox *>(QStringLiteral("cB_requireConfirmation"));
    confirm->setChecked(false);
    QVERIFY(!settings->requireConfirmation());
    // The window's own answer has to follow the box at once, not only the stored setting.
    QVERIFY(!m_window->isConfirmationRequired());
    confirm->setChecked(true);
    QVERIFY(settings->requireConfirmation());
    // Puts the limit back to 0, since the settings are shared with the tests that follow.
    m_window->findChild<QSpinBox *>(QStringLiteral("sB_SpeedLimitSend"))->setValue(0);
}

void TstExchangePanels::picturesExist_data()
{
    QTest::addColumn<QString>("path");
    // The pictures are named by their resource paths, under three different prefixes. The names
    // have to match exactly, including the spaces and capitals in some of them.
    const QString bar = QStringLiteral(":/fileexchange/icons/fileexchange/");
    for (const char *name :
         {"Close Button", "Maximise Header", "Minimise Header", "ClearMessage", "ClearMessageActive",
          "Settings", "SettingsActive", "SendFile", "SendFileActive"})
        QTest::newRow(name) << bar + QLatin1String(name) + QStringLiteral(".png");
    for (const char *name : {"p2p", "dropBox", "googleDrive", "iCloud"})
        QTest::newRow(name) << QStringLiteral(":/storage/icons/fileexchange/%1.png").arg(QLatin1String(name));
    for (const char *name : {"close", "open"})
        QTest::newRow(name)
            << QStringLiteral(":/actionsUi/icons/fileexchange/uiActions/%1.png").arg(QLatin1String(name));
    QTest::newRow("the students' send-file column")
        << QStringLiteral(":/icons/icons/fileexchange/sendFile_inactive.png");
}

void TstExchangePanels::picturesExist()
{
    QFETCH(QString, path);
    // A picture that is missing from the resources and one that cannot be decoded both give a null
    // pixmap, so this covers either case.
    QVERIFY2(!QPixmap(path).isNull(), qPrintable(path));
}

QTEST_MAIN(TstExchangePanels)
#include "tst_exchangepanels.moc"
