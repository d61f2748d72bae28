// Two copies of the real program, each in a network namespace of its own joined by a virtual
// cable: the teacher opens a class, the student joins it, and the teacher sends a worksheet from
// the teacher panel as a user does: the send-file icon of the student's row, "Choose File", the
// file dialog, "Send". The student's program takes the teacher's file without asking and saves it
// whole; the teacher's queue shows the transfer while it runs and its history shows it after.
// Before that, another computer on the teacher's side of the cable offers the student a script
// in the teacher's name: the student's program does not even answer it.
#include "app/settings/settings.h"
#include "classroom/panels/teacherform.h"
#include "exchange/window/fileexchangewidget.h"
#include "exchange/wire/configconnection.h"
#include "exchange/wire/message.h"
#include "exchangepeers.h"
#include "isolatedfolders.h"
#include "programdriver.h"
#include "twocomputers.h"

#include <QApplication>
#include <QDir>
#include <QSettings>
#include <QStackedWidget>
#include <QTcpSocket>
#include <QTreeWidget>
#include <QtTest>

namespace {

// The teacher panel with the file exchange in it, laid out in this process as the program lays
// out its own: the same font, window size and settings give the same places.
class PanelProbe
{
public:
    explicit PanelProbe(const QRect &window) : m_window(window)
    {
        m_host.setAttribute(Qt::WA_DontShowOnScreen);
        m_host.resize(window.size());
        m_host.show();
        m_panel = new TeacherForm(&m_host);
        m_panel->hide();
        m_exchange = FileExchangeWidget::instance(&m_host);
        m_exchange->embedInto(m_panel);
        m_panel->setFileExchangePanel(m_exchange);
        auto *row =
            new QTreeWidgetItem(m_panel->studentTree(), {QStringLiteral("Sam"), QStringLiteral("Watching"),
                                                         QStringLiteral("idsam"), QString()});
        row->setData(TeacherForm::SendFileColumn, Qt::DecorationRole, m_panel->sendFileIcon());
        m_panel->showWidget(false);
    }
    bool settle()
    {
        return QTest::qWaitFor([this] { return m_panel->isVisible() && m_panel->pos().x() == 0; }, 20000);
    }
    // The send-file icon of the first student's row.
    QPoint sendFileIcon() const
    {
        QTreeWidget *tree = m_panel->studentTree();
        const QRect cell = tree->visualRect(tree->model()->index(0, TeacherForm::SendFileColumn));
        return onScreen(tree->viewport(), cell).center();
    }
    // The panel as it shows after that click: the send-file page with the student chosen.
    void openSendPage()
    {
        m_panel->showSendFilePage();
        m_exchange->addFileToQueue(
            UiFileInfo(PT_LOCAL, QString(), QString(), QString(), QString(), QStringList()));
    }
    // Send shows the queue.
    void showQueue() { m_exchange->pages()->setCurrentIndex(FileExchangeWidget::QueuePage); }
    QPoint control(const QString &name) const
    {
        QWidget *widget = m_exchange->findChild<QWidget *>(name);
        if (!widget)
            return QPoint(-1, -1);
        QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        return onScreen(widget, widget->rect()).center();
    }
    QRect exchangeArea() const { return onScreen(m_exchange, m_exchange->rect()); }

private:
    QRect onScreen(QWidget *widget, const QRect &rect) const
    {
        return QRect(widget->mapTo(&m_host, rect.topLeft()) + m_window.topLeft(), rect.size());
    }

    QRect m_window;
    QWidget m_host;
    TeacherForm *m_panel = nullptr;
    FileExchangeWidget *m_exchange = nullptr;
};

void keepShot(const QImage &shot, const QString &name)
{
    const QString folder = qEnvironmentVariable("LUMORA_SCREENSHOTS");
    if (!folder.isEmpty())
        shot.save(QDir(folder).filePath(name));
}

// Settings the program reads at its start.
void writeSettings(const ProgramDriver &program, const QVariantHash &values)
{
    QDir().mkpath(program.folder(QStringLiteral("documents/LumoraTeacher")));
    QSettings settings(program.folder(QStringLiteral("documents/LumoraTeacher/settings.data")),
                       QSettings::IniFormat);
    for (auto it = values.begin(); it != values.end(); ++it)
        settings.setValue(it.key(), it.value());
}

// How far the two pictures differ inside the area, in pixels that changed.
int changedPixels(const QImage &a, const QImage &b, const QRect &area)
{
    int changed = 0;
    const QRect inside = area.intersected(a.rect()).intersected(b.rect());
    for (int y = inside.top(); y <= inside.bottom(); y += 2) {
        for (int x = inside.left(); x <= inside.right(); x += 2)
            changed += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
    }
    return changed;
}

// Another computer's offer, made from `from` to the student's file server: the introduction of a
// sender that says it is the teacher and the announcement of a script. "answered" when the
// student's program answers, "refused" when it closes the connection unanswered.
int offerAsStranger(const QString &from, const QString &to, quint16 port)
{
    QTcpSocket socket;
    if (!socket.bind(QHostAddress(from), 0))
        return 2;
    socket.connectToHost(QHostAddress(to), port);
    if (!socket.waitForConnected(10000)) {
        fputs("refused\n", stdout);
        return 0;
    }
    ConfigConnection request;
    request.senderName = QStringLiteral("Tess");
    request.acceptanceRequired = 0;
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    FileExchangeWire::prepare(out);
    writeConfigConnection(out, request);
    socket.write(FileExchangeWire::frame(FileExchangeWire::body(Message(REQ_ConfigConnection, bytes))));
    socket.write(FileExchangeWire::frame(FileExchangeWire::body(
        Message(REC_FileInfo, FileExchangeWire::data(QStringLiteral("homework-answers.sh"), qint64(12))))));
    socket.flush();
    const bool answered = socket.waitForReadyRead(10000) && socket.bytesAvailable() > 0;
    fputs(answered ? "answered\n" : "refused\n", stdout);
    return 0;
}

// The stranger runs in the teacher's namespace: this program again, with --offer.
QByteArray strangerOffers(const QString &netns, const QString &from)
{
    QProcess stranger;
    stranger.start(QStringLiteral("ip"), {"netns", "exec", netns, QCoreApplication::applicationFilePath(),
                                          "--offer", from, Namespaces::studentAddress(), "63002"});
    if (!stranger.waitForFinished(30000))
        return QByteArray();
    return stranger.readAllStandardOutput().trimmed();
}

} // namespace

class TstExchangeProgram : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void teacherSendsAWorksheetFromThePanel();
};

void TstExchangeProgram::initTestCase()
{
    initProgramSettings();
    ProgramDriver::useProgramFont();
}

void TstExchangeProgram::teacherSendsAWorksheetFromThePanel()
{
    ClassOfTwo room{QStringLiteral(LUMORA_PROGRAM)};
    const QString skip = room.prepare();
    if (!skip.isEmpty())
        QSKIP(qPrintable(skip));
    ProgramDriver &teacher = room.teacher;
    ProgramDriver &student = room.student;
    // Held to 256 KiB a second, the worksheet is on its way long enough to be seen.
    writeSettings(teacher,
                  {{QStringLiteral("disableTamselWarnings"), true}, {QStringLiteral("speedLimit"), 256}});
    const QString received = student.folder(QStringLiteral("received"));
    writeSettings(student, {{QStringLiteral("defaultFileSavePath"), received}});
    const QByteArray worksheet = randomBytes(1536 * 1024, 56);
    const QString source = teacher.folder(QStringLiteral("documents/worksheet 3.pdf"));
    QVERIFY(writeFile(source, worksheet));
    QVERIFY2(room.startTeacher(), "the teacher's class did not open");
    QVERIFY2(room.joinStudent(), "the student did not join the class");
    QVERIFY2(teacher.waitForLog(QStringLiteral("TeacherForm: student shown:")), "the panel shows no student");

    // A computer beside the teacher's offers a script as "Tess": it is no computer of the class.
    const QString stranger = QStringLiteral("10.219.0.3");
    QVERIFY(room.net.addTeacherSideAddress(stranger));
    QCOMPARE(strangerOffers(room.net.teacher, stranger), QByteArray("refused"));
    QVERIFY2(student.waitForLog(QStringLiteral("Server: refusing a connection from")),
             "the student's program took the stranger's connection");

    const QRect window = teacher.windowGeometry(QStringLiteral("^Lumora Teacher \\("));
    QVERIFY(window.isValid());
    PanelProbe probe(window);
    QVERIFY(probe.settle());
    QVERIFY(teacher.waitForShot([](const QImage &) { return true; }, 20000, QStringLiteral("joined")));

    // The student's row's send-file icon opens the send page with the student chosen.
    QVERIFY(teacher.click(probe.sendFileIcon()));
    QVERIFY2(teacher.waitForLog(QStringLiteral("++ updatePeerSelection")), "the send-file icon did nothing");
    probe.openSendPage();
    QVERIFY(teacher.click(probe.control(QStringLiteral("l_ChooseFile"))));
    const QString dialog = teacher.windowOf(QStringLiteral("Select one or more files to send"));
    QVERIFY2(!dialog.isEmpty(), "Choose File opened no file dialog");
    QVERIFY(teacher.typeTo(dialog, source, 20));
    QVERIFY(teacher.keyTo(dialog, {QStringLiteral("Return")}));
    QVERIFY(QTest::qWaitFor(
        [&] { return !teacher.windowGeometry(QStringLiteral("Select one or more files")).isValid(); },
        20000));
    QVERIFY(teacher.waitForRest());
    const QImage chosen = teacher.screenShot(QStringLiteral("chosen"));
    keepShot(chosen, QStringLiteral("exchange-teacher-send-page.png"));
    QVERIFY(teacher.click(probe.control(QStringLiteral("pB_AddToQueue"))));
    QVERIFY2(teacher.waitForLog(QStringLiteral("-- added to queue")), "Send queued nothing");
    probe.showQueue();

    // The queue shows the running transfer's row.
    QVERIFY(teacher.waitForShot(
        [&](const QImage &shot) { return changedPixels(shot, chosen, probe.exchangeArea()) > 500; }, 20000,
        QStringLiteral("sending")));
    keepShot(teacher.screenShot(QStringLiteral("sending")), QStringLiteral("exchange-teacher-sending.png"));

    // The student's program keeps the file whole under its own name.
    const QString saved = received + QStringLiteral("/worksheet 3.pdf");
    QVERIFY2(QTest::qWaitFor([&] { return QFileInfo::exists(saved); }, 60000),
             "the student's program has no file");
    QCOMPARE(sha256(readFile(saved)), sha256(worksheet));
    QCOMPARE(QDir(received).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("worksheet 3.pdf")});
    QVERIFY(!student.waitForLog(QStringLiteral("homework-answers"), 1));
    QVERIFY(student.waitForLog(QStringLiteral("--- on file received")));
    QVERIFY(student.waitForShot([](const QImage &) { return true; }, 20000, QStringLiteral("received")));
    keepShot(student.screenShot(QStringLiteral("received")), QStringLiteral("exchange-student-received.png"));

    // The teacher's history shows the worksheet sent.
    QVERIFY(teacher.waitForLog(QStringLiteral("--- on file send")));
    const QImage queued = teacher.screenShot(QStringLiteral("sent"));
    QVERIFY(teacher.click(probe.control(QStringLiteral("pB_History"))));
    QVERIFY(teacher.waitForShot(
        [&](const QImage &shot) { return changedPixels(shot, queued, probe.exchangeArea()) > 500; }, 20000,
        QStringLiteral("history")));
    keepShot(teacher.screenShot(QStringLiteral("history")), QStringLiteral("exchange-teacher-history.png"));
    teacher.stop();
    student.stop();
}

LUMORA_TEST_ENTRY(exchangeprogramTestMain)
{
    if (argc == 5 && qstrcmp(argv[1], "--offer") == 0) {
        QCoreApplication app(argc, argv);
        return offerAsStranger(QString::fromLatin1(argv[2]), QString::fromLatin1(argv[3]),
                               quint16(QByteArray(argv[4]).toUInt()));
    }
    QApplication app(argc, argv);
    TstExchangeProgram test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_exchangeprogram.moc"
