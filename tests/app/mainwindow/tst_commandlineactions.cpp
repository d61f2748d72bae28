// The command-line actions: how each word group is read into a queued record, or refused.
#include "app/mainwindow/commandlineactions.h"
#include "isolatedfolders.h"

#include <QtTest>

using QueuedAction = CommandLineActions::Action;

// Passes word groups to CommandLineActions::parse() and compares its return value, the log and the
// record it puts at the end of the queue. The first word decides the type and the others fill the
// path, position, rectangle, hyperlink, colour or index; fields an action does not use keep their
// defaults, which the rows spell out. Bad input ends in one of two ways: the group is refused and
// the queue stays as it was, or a message is logged and the record is queued with defaults.
// parseColor() is also tested by itself, where an invalid colour stands for failure.
class TstCommandLineActions : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void parse_data();
    void parse();
    void parseColor_data();
    void parseColor();

private:
    IsolatedFolders m_folders;
};

void TstCommandLineActions::initTestCase()
{
    m_folders.apply();
}

void TstCommandLineActions::parse_data()
{
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<bool>("queued");
    // Compared with the record's type as a plain number. On refused rows the 0 and the fields
    // after it, up to the index, are fillers that are not compared.
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QPointF>("position");
    QTest::addColumn<QRectF>("rectangle");
    QTest::addColumn<QString>("hyperlink");
    QTest::addColumn<QColor>("color");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("logged");

    // These three and an index of -1 are what a record holds where no word has filled it.
    const QPointF origin(0, 0);
    const QRectF zero(0, 0, 0, 0);
    const QColor none;
    QTest::newRow("load with its file") << QStringList{"load", "a.sorvel"} << true << 1 << "a.sorvel"
                                        << origin << zero << "" << none << -1 << "Actions: adding - load";
    QTest::newRow("load without a path queues nothing")
        << QStringList{"load"} << false << 0 << "" << origin << zero << "" << none << -1
        << "Error: path is missing";
    // Unlike "load", "save" is complete without a path: it is queued with an empty one and no
    // error.
    QTest::newRow("save without a path")
        << QStringList{"save"} << true << 2 << "" << origin << zero << "" << none << -1 << "";
    QTest::newRow("save with a path") << QStringList{"save", "b.sorvel"} << true << 2 << "b.sorvel" << origin
                                      << zero << "" << none << -1 << "";
    // The third word is split at the "x": "100x200" becomes the point (100, 200).
    QTest::newRow("add_file with a position")
        << QStringList{"add_file", "C:\\pics\\a.png", "100x200"} << true << 6 << "C:\\pics\\a.png"
        << QPointF(100, 200) << zero << "" << none << -1 << "";
    // Only a lower-case "x" separates the numbers. The file is still added, at the origin, with a
    // warning.
    QTest::newRow("add_file with an upper-case X keeps the origin")
        << QStringList{"add_file", "a.png", "100X200"} << true << 6 << "a.png" << origin << zero << "" << none
        << -1 << "Warning: unable to parse coordinates from: 100X200";
    // The underscore parts position from size: "10x20" gives the corner and "30x40" the width and
    // height.
    QTest::newRow("add_circle over a rectangle")
        << QStringList{"add_circle", "10x20_30x40"} << true << 7 << "" << origin << QRectF(10, 20, 30, 40)
        << "" << none << -1 << "";
    // The halves are read separately, so the corner (10, 20) survives while the bad size becomes
    // -1 by -1, the value of an invalid QSizeF.
    QTest::newRow("add_circle without a size keeps the position")
        << QStringList{"add_circle", "10x20_30"} << true << 7 << "" << origin << QRectF(10, 20, -1, -1) << ""
        << none << -1 << "Warning: unable to parse size from: 30";
    // Without the underscore there are no halves to read, so even the good "10x20" is lost and the
    // rectangle stays zero.
    QTest::newRow("add_circle without an underscore keeps the zero rectangle")
        << QStringList{"add_circle", "10x20"} << true << 7 << "" << origin << zero << "" << none << -1
        << "Warning: unable to parse rectangle from: 10x20";
    // An "Error" in the log does not mean that the group was refused: this one is queued with a
    // zero rectangle.
    QTest::newRow("add_ellipse alone is malformed but queued")
        << QStringList{"add_ellipse"} << true << 9 << "" << origin << zero << "" << none << -1
        << "Error: malformed add item action.";
    QTest::newRow("add_square with a hyperlink")
        << QStringList{"add_square", "0x0_100x100", "example.com"} << true << 8 << "" << origin
        << QRectF(0, 0, 100, 100) << "example.com" << none << -1 << "";
    // "close" takes no arguments, and the extra word leaves no trace in the record.
    QTest::newRow("close") << QStringList{"close", "ignored"} << true << 3 << "" << origin << zero << ""
                           << none << -1 << "";
    QTest::newRow("quitsilent") << QStringList{"quitsilent"} << true << 5 << "" << origin << zero << ""
                                << none << -1 << "";
    QTest::newRow("background from numbers") << QStringList{"backgroundColor", "255.0.0"} << true << 12 << ""
                                             << origin << zero << "" << QColor(Qt::red) << -1 << "";
    QTest::newRow("background by name in any case")
        << QStringList{"backgroundColor", "RED"} << true << 12 << "" << origin << zero << ""
        << QColor(Qt::red) << -1 << "";
    // A part that is no number counts as 0, which is within range, so "a.b.c" reads as 0.0.0.
    QTest::newRow("background of non-numbers is black")
        << QStringList{"backgroundColor", "a.b.c"} << true << 12 << "" << origin << zero << ""
        << QColor(Qt::black) << -1 << "";
    // 255 is the highest value a component may have, so 256 is the first one refused.
    QTest::newRow("background out of range queues nothing")
        << QStringList{"backgroundColor", "256.0.0"} << false << 0 << "" << origin << zero << "" << none << -1
        << "Error: color components has invalid range";
    QTest::newRow("background of two components queues nothing")
        << QStringList{"backgroundColor", "255.0"} << false << 0 << "" << origin << zero << "" << none << -1
        << "Error: color component is invalid:";
    // An unknown name is refused quietly; parse() has an extra check for this row.
    QTest::newRow("background of an unknown name queues nothing")
        << QStringList{"backgroundColor", "pink"} << false << 0 << "" << origin << zero << "" << none << -1
        << "";
    // With no colour word the record is queued with an invalid colour, while a word that can't be
    // read refuses the whole group.
    QTest::newRow("background alone keeps the invalid colour")
        << QStringList{"backgroundColor"} << true << 12 << "" << origin << zero << "" << none << -1
        << "Error: malformed color action.";
    // Pages count from 1 on the command line and from 0 in the record, so 1 becomes 0.
    QTest::newRow("setpage 1 is the first page")
        << QStringList{"setpage", "1"} << true << 13 << "" << origin << zero << "" << none << 0 << "";
    // The same subtraction gives -1 here, which can't be told from the default of a record without
    // a page.
    QTest::newRow("setpage 0") << QStringList{"setpage", "0"} << true << 13 << "" << origin << zero << ""
                               << none << -1 << "";
    QTest::newRow("setpage with two numbers is malformed")
        << QStringList{"setpage", "2", "3"} << true << 13 << "" << origin << zero << "" << none << -1
        << "Error: malformed set page action.";
    QTest::newRow("mathTool protractor") << QStringList{"mathTool", "protractor"} << true << 14 << ""
                                         << origin << zero << "" << none << 3 << "";
    // Words that name no tool are passed over as long as a later one does; "foo" alone, below, is
    // refused.
    QTest::newRow("the last tool word counts") << QStringList{"mathTool", "foo", "protractor"} << true << 14
                                               << "" << origin << zero << "" << none << 3 << "";
    QTest::newRow("mathTool alone opens nothing")
        << QStringList{"mathTool"} << true << 14 << "" << origin << zero << "" << none << -1
        << "Error: malformed tool action.";
    // Compare "mathTool" with no word at all, which is queued with index -1.
    QTest::newRow("an unknown math tool queues nothing")
        << QStringList{"mathTool", "foo"} << false << 0 << "" << origin << zero << "" << none << -1
        << "Error: tool not supported: foo";
    QTest::newRow("miniTool clock") << QStringList{"miniTool", "clock"} << true << 15 << "" << origin << zero
                                    << "" << none << 4 << "";
    QTest::newRow("no word selects the teaching clock")
        << QStringList{"miniTool", "teachingClock"} << false << 0 << "" << origin << zero << "" << none << -1
        << "Error: mini tool not supported: teachingClock";
    QTest::newRow("widgetTool imageOcr") << QStringList{"widgetTool", "imageOcr"} << true << 16 << ""
                                         << origin << zero << "" << none << 1 << "";
    // Action words are matched with their case, unlike colour names, so "Load" is not "load".
    QTest::newRow("an unknown action word")
        << QStringList{"Load", "a.sorvel"} << false << 0 << "" << origin << zero << "" << none << -1
        << "Error: unable to deduce action type for: Load";
    QTest::newRow("no words") << QStringList{} << false << 0 << "" << origin << zero << "" << none << -1
                              << "Error: no arguments for action";
}

void TstCommandLineActions::parse()
{
    QFETCH(QStringList, words);
    QFETCH(bool, queued);
    QFETCH(int, type);
    QFETCH(QString, path);
    QFETCH(QPointF, position);
    QFETCH(QRectF, rectangle);
    QFETCH(QString, hyperlink);
    QFETCH(QColor, color);
    QFETCH(int, index);
    QFETCH(QString, logged);
    CommandLineActions *actions = CommandLineActions::instance();
    // The queue is shared by the rows and is not emptied between them, so only the change in size
    // says anything about this one.
    const int before = actions->queue().size();
    MessageCapture capture;
    QCOMPARE(actions->parse(words), queued);
    // An empty "logged" means that the log is not looked at, not that it has to be empty.
    if (!logged.isEmpty())
        QVERIFY2(capture.contains(logged), qPrintable(capture.messages().join('\n')));
    // value(1) gives an empty string for groups with fewer than two words, where at(1) would be
    // out of range.
    if (words.value(1) == QLatin1String("pink"))
        QVERIFY(!capture.contains(QStringLiteral("Error")));
    // A refused group must not leave a half-filled record behind.
    QCOMPARE(actions->queue().size(), before + (queued ? 1 : 0));
    if (!queued)
        return;
    // New records go to the end of the queue, so the last one is the one just parsed.
    const QueuedAction action = actions->queue().last();
    QCOMPARE(action.type, type);
    QCOMPARE(action.path, path);
    QCOMPARE(action.position, position);
    QCOMPARE(action.rectangle, rectangle);
    QCOMPARE(action.hyperlink, hyperlink);
    QCOMPARE(action.background.color, color);
    QCOMPARE(action.index, index);
}

void TstCommandLineActions::parseColor_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QColor>("color");
    // Three components give an opaque colour: the alpha is 255.
    QTest::newRow("opaque orange") << "255.128.0" << QColor(255, 128, 0, 255);
    QTest::newRow("dark yellow by name") << "darkyellow" << QColor(Qt::darkYellow);
    // Splitting at the dots gives five parts, two of them empty; dropping those leaves the three
    // that are needed.
    QTest::newRow("empty parts dropped") << "..1.2.3" << QColor(1, 2, 3);
    // A fourth part is not read as alpha; it makes the word invalid.
    QTest::newRow("four parts") << "1.2.3.4" << QColor();
    QTest::newRow("empty word") << "" << QColor();
    QTest::newRow("negative component") << "-1.0.0" << QColor();
}

void TstCommandLineActions::parseColor()
{
    QFETCH(QString, word);
    QFETCH(QColor, color);
    // Two default QColor objects compare equal, so the invalid rows need no separate check.
    QCOMPARE(CommandLineActions::parseColor(word), color);
}

QTEST_MAIN(TstCommandLineActions)
#include "tst_commandlineactions.moc"
