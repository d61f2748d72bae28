// MainWindow: the first show with its start-up checks, the command line, the restore of an
// autosaved document, the launch file, the board cache file and the small slots the board and the
// peers call.
#include "app/mainwindow/mainwindow.h"

#include "app/mainwindow/autosaver.h"
#include "app/mainwindow/commandline.h"
#include "app/mainwindow/commandlineactions.h"
#include "app/mainwindow/viewer/zavoviewer.h"
#include "app/services/usermessage.h"
#include "app/settings/settings.h"
#include "app/settings/theme.h"
#include "app/update/appupdate.h"
#include "board/graphicsview.h"
#include "board/viewcontroller.h"
#include "media/speech/texttospeech.h"
#include "menus/classic/classicappmenu.h"
#include "recognition/handwriting/strokesrecognizer.h"
#include "settingsui/applicationsettingswidget.h"
#include "settingsui/settingshooks.h"
#include "tools/presentation/notebook/notesmanager.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>

#include <functional>
#include <utility>

namespace {

// Runs its work once, right after the watched widget has painted its first frame, or at the
// latest time when it is never painted.
class AfterFirstPaint : public QObject
{
public:
    AfterFirstPaint(QWidget *watched, int latestMs, std::function<void()> work)
        : QObject(watched), m_work(std::move(work))
    {
        watched->installEventFilter(this);
        QTimer::singleShot(latestMs, this, [this] { run(); });
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_painted) {
            m_painted = true;
            // The frame is finished first, then the work runs.
            QTimer::singleShot(0, this, [this] { run(); });
        }
        return false;
    }

private:
    void run()
    {
        if (m_done)
            return;
        m_done = true;
        parent()->removeEventFilter(this);
        m_work();
        deleteLater();
    }

    std::function<void()> m_work;
    bool m_painted = false;
    bool m_done = false;
};

} // namespace

void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    logShownOnce();
    updatePullOutButtonsPos();
    beginFirstShow();
}

void MainWindow::logShownOnce()
{
    if (!m_startTimer.isValid())
        return;
    const qint64 ms = m_startTimer.elapsed();
    qDebug() << "Application shown in ms:" << ms << "sec:" << ms / 1000;
    m_startTimer.invalidate();
}

// Also for a start in desktop mode, where the window itself is never shown: the restore of a
// run that did not end, the launch file and the autosave timer depend on it.
void MainWindow::beginFirstShow()
{
    if (!m_firstShow)
        return;
    m_firstShow = false;
    // A window shown while it is still being built (a classic start shows itself maximized) does
    // its first-show work once the constructor has returned.
    if (m_constructing)
        QTimer::singleShot(0, this, &MainWindow::runFirstShowWork);
    else
        runFirstShowWork();
}

void MainWindow::runFirstShowWork()
{
    QTimer::singleShot(100, this, &MainWindow::checkTempFreeSpace);
    QTimer::singleShot(100, Theme::instance(), SLOT(checkThemeValidation()));
    processCommandLine();
    offerToReopenClass();
    // The restore offer and the file given on the command line follow the board's first frame:
    // a lesson starts to open as soon as the empty board shows, with no wait of its own. A start
    // in desktop mode paints no board and goes on at once; the bound only keeps a board that is
    // never painted from holding them back.
    QWidget *board = m_view ? m_view->viewport() : static_cast<QWidget *>(this);
    if (m_desktop || !board->isVisible())
        QTimer::singleShot(0, this, &MainWindow::checkRestoreFile);
    else
        new AfterFirstPaint(board, 500, [this] { checkRestoreFile(); });
    logScreens();
    showStartupMessages();
    ZavoViewer::instance(this)->start();
}

void MainWindow::logScreens() const
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    qDebug() << "===== Screen log info     =====";
    qDebug() << "\tDetected screens:" << screens.size();
    for (QScreen *screen : screens) {
        qDebug() << "\tScreen:" << screen->name();
        qDebug() << "\t\t availableGeometry:" << screen->availableGeometry();
        qDebug() << "\t\t availableSize:" << screen->availableSize();
        qDebug() << "\t\t availableVirtualGeometry:" << screen->availableVirtualGeometry();
        qDebug() << "\t\t availableVirtualSize:" << screen->availableVirtualSize();
        qDebug() << "\t\t depth:" << screen->depth();
        qDebug() << "\t\t devicePixelRatio:" << screen->devicePixelRatio();
        qDebug() << "\t\t geometry:" << screen->geometry();
        qDebug() << "\t\t logicalDotsPerInch:" << screen->logicalDotsPerInch();
        qDebug() << "\t\t logicalDotsPerInchX:" << screen->logicalDotsPerInchX();
        qDebug() << "\t\t logicalDotsPerInchY:" << screen->logicalDotsPerInchY();
        qDebug() << "\t\t nativeOrientation:" << screen->nativeOrientation();
        qDebug() << "\t\t orientation:" << screen->orientation();
        qDebug() << "\t\t physicalDotsPerInch:" << screen->physicalDotsPerInch();
        qDebug() << "\t\t physicalDotsPerInchX:" << screen->physicalDotsPerInchX();
        qDebug() << "\t\t physicalDotsPerInchY:" << screen->physicalDotsPerInchY();
        qDebug() << "\t\t physicalSize:" << screen->physicalSize();
        qDebug() << "\t\t primaryOrientation:" << screen->primaryOrientation();
        qDebug() << "\t\t refreshRate:" << screen->refreshRate();
        qDebug() << "\t\t virtualGeometry:" << screen->virtualGeometry();
        qDebug() << "\t\t virtualSize:" << screen->virtualSize();
    }
    qDebug() << "\tMainWindow:";
    qDebug() << "\t\t size:" << size();
    qDebug() << "\t\t geometry:" << geometry();
    qDebug() << "\t\t depth:" << depth();
    qDebug() << "\t\t devicePixelRatio:" << devicePixelRatio();
    qDebug() << "\t\t devicePixelRatioF:" << devicePixelRatioF();
    qDebug() << "\t\t devicePixelRatioFScale:" << devicePixelRatioFScale();
    qDebug() << "\t\t logicalDpiX:" << logicalDpiX();
    qDebug() << "\t\t logicalDpiY:" << logicalDpiY();
    qDebug() << "\t\t colorCount:" << colorCount();
    qDebug() << "===== End screen log info =====";
}

void MainWindow::showStartupMessages()
{
    QStringList &messages = Settings::instance()->startupMessages();
    while (!messages.isEmpty())
        UserMessage::post(messages.takeFirst());
}

void MainWindow::checkTempFreeSpace()
{
    Settings *settings = Settings::instance();
    const quint64 free = settings->freeSpaceMB(settings->tempPath());
    if (free <= 49)
        UserMessage::post(
            tr("Current temp location is low on space.Some feature may not work.\nConsider freeing "
               "additional space.\nCurrent available free space %1 MB")
                .arg(free));
    qDebug() << "MainWindow: free space of the temporary folder checked, MB:" << free;
}

// Autosave runs from here on, into this copy's own file, while the files of runs that did not
// end wait for their answers one after the other.
void MainWindow::checkRestoreFile()
{
    Settings *settings = Settings::instance();
    if (settings->autoSaveFile() && !m_autoSaver->isActive())
        m_autoSaver->startTimer();
    m_restoreQueue = m_autoSaver->claimLeftBehind();
    const QString named = m_autoSaver->previousRunPath();
    // A path the settings name that is no autosave file of ours is never offered, nor deleted.
    if (!named.isEmpty() && !m_restoreQueue.contains(named))
        qDebug() << "Info: auto save file don't exists";
    if (!m_offeredRestore.isEmpty())
        m_restoreQueue.removeAll(m_offeredRestore);
    offerNextRestore();
}

void MainWindow::offerNextRestore()
{
    if (!m_offeredRestore.isEmpty())
        return; // one question at a time
    while (!m_restoreQueue.isEmpty()) {
        const QString file = m_restoreQueue.takeFirst();
        if (!m_autoSaver->isOffered(file) || !QFileInfo(file).isFile()) {
            m_autoSaver->releaseOffered(file);
            continue;
        }
        m_offeredRestore = file;
        m_restorePending = true;
        UserMessage::ask(tr("A document to restore was found.\nDo you want to restore it?"), this,
                         SLOT(continueCheckRestoreFile(bool)), true);
        return;
    }
    // A restored document wins over the file the program was started with.
    if (!m_launchFileChecked) {
        m_launchFileChecked = true;
        if (!m_restoredAny)
            checkIfFileToOpen();
    }
}

void MainWindow::continueCheckRestoreFile(bool result)
{
    const QString file = m_offeredRestore;
    if (file.isEmpty()) {
        m_restorePending = false;
        return;
    }
    if (!result) {
        m_autoSaver->discardOffered(file);
        endRestoreOffer();
        return;
    }
    // The rest follows once the load has ended: finishRestore, or a failure that keeps the file.
    openFile(file, true, false);
}

// The offer is over (refused, failed or not taken): the next file is offered.
void MainWindow::endRestoreOffer()
{
    m_offeredRestore.clear();
    m_restorePending = false;
    if (Settings::instance()->autoSaveFile() && !m_autoSaver->isActive())
        m_autoSaver->startTimer();
    QTimer::singleShot(0, this, &MainWindow::offerNextRestore);
}

void MainWindow::checkIfFileToOpen()
{
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() == 2)
        openFileOnLaunch(arguments.at(1));
}

// A file the program was started with that it cannot take is said so, not only logged.
bool MainWindow::openFileOnLaunch(QString file)
{
    const QFileInfo info(file);
    if (!info.isFile()) {
        qDebug() << "MainWindow: launch file does not exist:" << file;
        UserMessage::post(tr("The file %1 does not exist.").arg(file));
        return false;
    }
    if (Settings::instance()->documentFormats().contains(info.suffix(), Qt::CaseInsensitive)) {
        openFile(file, true, false);
        return true;
    }
    // A notebook opens in the board-in-board, which tells the user itself when it cannot.
    if (NotesManager::isNotesFile(file))
        return NotesManager::instance()->openNotesFile(file);
    qDebug() << "MainWindow: launch file is not a document:" << file;
    UserMessage::post(tr("The file %1 is not a document this program can open.").arg(file));
    return false;
}

void MainWindow::processCommandLine()
{
    openClassFromCommandLine();
    CommandLineActions *actions = CommandLineActions::instance();
    actions->connectTargets(ViewController::instanceWithParent(this), this);
    // The first action runs as soon as the event loop does: run inside the first show, before the
    // loop has started, "quit" and "quitsilent" would end nothing and the program would stay.
    QTimer::singleShot(0, actions, &CommandLineActions::executeActions);
}

void MainWindow::prepareSettings()
{
    SettingsHooks::setRecognitionLanguages(&StrokesRecognizer::availableLanguages);
    SettingsHooks::setSpeechVoices(&TextToSpeech::voices);
    ClassicAppMenu::setSpeechAvailability(&TextToSpeech::isAvailable);
    // Whether anything can read aloud is settled once, before the window shows.
    TextToSpeech::isAvailable();
    // With automatic update the update page exists before the check reports a new version.
    if (Settings::instance()->autoUpdate()) {
        createSettingsWidget();
        QTimer::singleShot(5000, AppUpdate::instance(), &AppUpdate::checkUpdate);
    }
}

void MainWindow::createSettingsWidget()
{
    if (m_settingsWidget)
        return;
    m_settingsWidget = new ApplicationSettingsWidget(this);
    connect(m_settingsWidget, &ApplicationSettingsWidget::classicModeChanged, this,
            &MainWindow::setClassicMode);
}

void MainWindow::showSettings()
{
    createSettingsWidget();
    m_settingsWidget->loadSettings();
    m_settingsWidget->show();
    m_settingsWidget->raise();
    m_settingsWidget->activateWindow();
}

// ---- the board cache

void MainWindow::onClearDocumentCache()
{
    qDebug() << "Clear board cache";
    const QString cache = Settings::instance()->tempPath() + QStringLiteral("/iwbDocumentCache.sorvel");
    if (QFile::exists(cache))
        QFile::remove(cache);
    doneProcessing(11);
}

void MainWindow::onCacheDocument(bool push)
{
    Q_UNUSED(push)
}

// ---- small slots

void MainWindow::onFocusIn()
{
    qDebug() << "Focus in";
}

void MainWindow::onHideApplicationRequest()
{
    if (isVisible())
        hide();
}

void MainWindow::macLoadFileHelper() {}
