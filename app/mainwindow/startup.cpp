#include "app/mainwindow/startup.h"

#include "app/mainwindow/appinstancemonitor.h"
#include "app/mainwindow/commandline.h"
#include "app/mainwindow/mainwindow.h"
#include "app/platform/freedmemory.h"
#include "app/platform/termination.h"
#include "app/platform/webengine.h"
#include "app/services/messagebox.h"
#include "app/services/processhelpers.h"
#include "app/settings/logger.h"
#include "app/settings/screendetection.h"
#include "app/settings/settings.h"
#include "app/update/appupdate.h"
#include "board/tamsel.h"
#include "classroom/peerdata.h"
#include "classroom/vote.h"
#include "document/bproperties.h"
#include "resources/cloud/cloudsources.h"
#include "widgets/pixmappreload.h"

#include <QAbstractSocket>
#include <QApplication>
#include <QDebug>
#include <QFontDatabase>
#include <QHostAddress>
#include <QIcon>
#include <QPainterPath>
#include <QRect>
#include <QScreen>
#include <QSplashScreen>
#include <QTimer>
#include <QVector>
#include <QWindow>

#include <functional>
#include <utility>

namespace Startup {

namespace {
QFont loadApplicationFont()
{
    const int id =
        QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/icons/SourceSansPro-Regular.ttf"));
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty()) {
        qDebug() << "Startup: application font not found, using the system font.";
        QFont font = QApplication::font();
        font.setPointSize(16);
        return font;
    }
    return QFont(families.first(), 16);
}
// Runs its work once, at the first expose of a window other than the splash (the main window,
// or the desktop-mode window that mode shows first), without holding up the event loop. Its
// paint is done by then.
class AfterFirstExpose : public QObject
{
public:
    AfterFirstExpose(QSplashScreen *splash, std::function<void()> work)
        : QObject(splash), m_splash(splash), m_work(std::move(work))
    {
        qApp->installEventFilter(this);
        // Should no window ever be exposed (no screen at all), the work is not put off forever.
        QTimer::singleShot(3000, this, [this]() { done(); });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Expose) {
            auto *window = qobject_cast<QWindow *>(watched);
            if (window && window != m_splash->windowHandle() && window->isExposed())
                QTimer::singleShot(0, this, [this]() { done(); });
        }
        return false;
    }

private:
    void done()
    {
        qApp->removeEventFilter(this);
        if (m_work)
            std::exchange(m_work, nullptr)();
    }

    QSplashScreen *m_splash;
    std::function<void()> m_work;
};

// Loads the OpenGL integration as the first window able to hold GL-drawn children would.
void loadOpenGlIntegration()
{
    QWindow probe;
    probe.setSurfaceType(QSurface::RasterGLSurface);
    probe.create();
}
// The box of a refused copy: a termination signal closes it, as it would close the program.
void refuseSecondCopy()
{
    QObject whileAsking;
    Platform::onTerminationSignal(&whileAsking, []() { QApplication::closeAllWindows(); });
    const QString text =
        QObject::tr("Another instance of Sorvel or Lumora or Lumora Teacher is already running.") +
        QObject::tr("\nPlease close the app and try again.");
    showMessageBox(QMessageBox::Warning, QObject::tr("Application running"), text);
}
} // namespace

void registerMetaTypes()
{
    qRegisterMetaType<Vote>("Vote");
    qRegisterMetaType<PeerData>("PeerData");
    qRegisterMetaType<Tamsel::Type>("Tamsel::PeerType");
    qRegisterMetaType<Tamsel::Role>("Tamsel::PeerRole");
    qRegisterMetaType<Tamsel::Role>("Tamsel::Role");
    qRegisterMetaType<QAbstractSocket::SocketState>("QAbstractSocket::SocketState");
    qRegisterMetaType<QHostAddress>("QHostAddress");
    registerPropertyTypes();
    qRegisterMetaType<QPainterPath>("QPainterPath");
    qRegisterMetaType<QVector<QRect>>("QVector<QRect>");
}

int run(int argc, char **argv)
{
    Platform::catchTerminationSignals();
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling, true);
    // The splash and the main window draw nothing with OpenGL, and loading the GL stack for the
    // first window (Mesa's driver and LLVM) costs about a tenth of a second before anything shows.
    // Windows made after start-up are GL-capable again.
    QCoreApplication::setAttribute(Qt::AA_ForceRasterWidgets, true);
    Logger::instance();
    QStringList original;
    for (int i = 0; i < argc; ++i)
        original.append(QString::fromLocal8Bit(argv[i]));
    if (CommandLine::mayAskForHelpOrVersion(original)) {
        // Answered before the application that needs a display: "--help" works on a server too.
        QCoreApplication terminal(argc, argv);
        const int answered = CommandLine::answerOnTerminal(QCoreApplication::arguments());
        if (answered >= 0)
            return answered;
    }
    // The web engine's OpenGL context is created when the first page needs it, not before the
    // first window.
    Platform::deferWebEngineGraphics();
    QApplication app(argc, argv);

    const QStringList arguments = CommandLine::withSwallowedName(original, QCoreApplication::arguments());
    // The settings are read first and the log opened only once this copy may run: a copy that
    // is refused leaves the running copy's log as it is. Lines logged until then are kept.
    Settings *settings = Settings::instance();

    AppInstanceMonitor monitor;
    if (settings->singleAppInstance()) {
        if (monitor.isAnotherInstanceRunning()) {
            refuseSecondCopy();
            return 1;
        }
        monitor.startListening();
    }
    Logger::instance()->open(arguments);

    const QFont font = loadApplicationFont();
    QApplication::setFont(font);

    registerMetaTypes();

    QApplication::setApplicationVersion(Settings::versionString());
    QApplication::setApplicationName(QStringLiteral("Lumora Teacher"));
    // The desktop entry and the icon installed with the program carry this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("lumorateacher"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/icons/app/lumorateacher.png")));

    QPixmap splashPicture(QStringLiteral(":/splash/icons/appSplash/splashTeacher.png"));
    if (splashPicture.isNull())
        qDebug() << "Startup: splash picture not found.";
    QSplashScreen splash(splashPicture);

    // The program ends only once an installer has started; otherwise the start goes on.
    if (AppUpdate::readyToInstall() && AppUpdate::instance()->installUpdate())
        exitWithCode(4);

    qInfo() << "Parse...";
    CommandLine *commandLine = CommandLine::instance();
    if (!commandLine->parse(arguments))
        exitWithCode(commandLine->exitCode());
    QStringList raw;
    for (int i = 0; i < argc; ++i)
        raw.append(QString::fromUtf8(argv[i]));
    commandLine->splitActions(raw);

    ScreenDetection::instance()->fitWidget(&splash, true, false);
    if (!splashPicture.isNull()) {
        splash.show();
        QCoreApplication::processEvents();
    }
    // Only the icons the last start's first frame asked for are decoded ahead.
    PixmapPreload::start(QStringLiteral(":/"), 1024 * 1024,
                         settings->settingsPath() + QStringLiteral("startupicons.list"));

    QPalette palette = QApplication::palette();
    for (QPalette::ColorRole role :
         {QPalette::Text, QPalette::WindowText, QPalette::ButtonText, QPalette::BrightText})
        palette.setColor(QPalette::All, role, Qt::black);
    QApplication::setPalette(palette);
    QApplication::setFont(font);

    CloudSources::registerAll();
    MainWindow window;
    const QRect unplaced = window.geometry();
    ScreenDetection::instance()->fitWidget(&window, false,
                                           !settings->classicMode() && !settings->startWindowed());
    const bool placed = window.geometry() != unplaced;
    if (QScreen *screen = ScreenDetection::instance()->screen(-1)) {
        if (QWindow *handle = window.windowHandle())
            handle->setScreen(screen);
    }

    // An orderly close on SIGTERM and friends: the window closes as if the user closed it, also
    // while it is hidden (desktop mode shows only the desktop view): a modified document is asked
    // about first.
    Platform::onTerminationSignal(&app, [&window]() {
        qDebug() << "Startup: termination signal, closing.";
        window.close();
    });

    if (settings->startInDesktopMode())
        window.showDesktopMode();
    else if (settings->classicMode())
        window.showMaximizedOnScreen();
    else if (settings->startWindowed())
        window.showNormal();
    else {
        // Without a window manager a full-screen request alone leaves the window at its size.
        if (!placed && window.screen())
            window.setGeometry(window.screen()->geometry());
        window.showFullScreen();
    }
    QCoreApplication::setAttribute(Qt::AA_ForceRasterWidgets, false);
    // The splash goes once the window is up. Finishing it on a window not shown yet would wait
    // out Qt's full second for a window that cannot appear before the wait ends. The first paint
    // still takes the preloaded icons of what it shows; the GL stack loads in the idle time after
    // it, so that no later window waits for it.
    new AfterFirstExpose(&splash, [&splash]() {
        splash.close();
        PixmapPreload::finish();
        // What only the building of the window needed is freed by now.
        Platform::releaseFreedMemory();
        QTimer::singleShot(0, &loadOpenGlIntegration);
    });
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &PixmapPreload::finish);

    return app.exec();
}

} // namespace Startup
