/*
 * Carries out queued requests on the main window: it opens a lesson file and turns its pages on a
 * timer. enqueue() schedules processQueue(), which opens a local file directly or starts a
 * download that ends in onFileDownloaded(). Both paths meet in openFile(), which starts viewing
 * mode if needed, hands the file over and starts the page timer. These steps look up
 * currentAction() afresh, so an emptied queue ends the chain.
 */
#include "app/mainwindow/viewer/zavocontroller.h"

#include "app/mainwindow/viewer/viewingtarget.h"
#include "app/mainwindow/viewer/zavoaction.h"
#include "app/mainwindow/viewer/zavodownloader.h"
#include "app/settings/settings.h"
#include "document/bdocument.h"
#include "files/bdocumentmanager.h"

#include <QDebug>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>

// A QPointer turns null when the parent deletes the controller, so the next instance() makes a new
// one instead of returning a dead pointer.
static QPointer<ZavoController> s_controller;

ZavoController *ZavoController::instance(QObject *parent)
{
    if (!s_controller)
        s_controller = new ZavoController(parent);
    return s_controller;
}

ZavoController *ZavoController::existing()
{
    return s_controller;
}

ZavoController::ZavoController(QObject *parent) : QObject(parent) {}

ZavoController::~ZavoController()
{
    clearQueue();
}

ViewingTarget *ZavoController::mainWindow()
{
    // A cast across to the interface: it gives null when there is no main widget or it does not
    // implement ViewingTarget, so each caller checks.
    return dynamic_cast<ViewingTarget *>(Settings::instance()->mainWidget());
}

// One downloader for the run, so that requests in a row leave no threads and no transfers behind.
ZavoDownloader *ZavoController::downloader()
{
    if (!m_downloader) {
        m_downloader = new ZavoDownloader(this);
        // Connected only at creation: a connection per request would run onFileDownloaded()
        // several times for one download.
        connect(m_downloader, &ZavoDownloader::onDownloaded, this, &ZavoController::onFileDownloaded);
    }
    return m_downloader;
}

ZavoAction *ZavoController::currentAction() const
{
    return m_currentIndex < m_queue.size() ? m_queue.at(m_currentIndex) : nullptr;
}

bool ZavoController::startViewing(bool newDocument)
{
    ViewingTarget *window = mainWindow();
    if (!window) {
        qDebug() << "Error, main window pointer empty.";
        m_errorText = QStringLiteral("Error, unable to start viewing mode");
        return false;
    }
    m_viewing = window->startViewingMode(newDocument);
    return m_viewing;
}

void ZavoController::stopViewing(bool newDocument)
{
    ZavoAction *action = currentAction();
    // The timer is stopped before the window leaves viewing mode, or it would go on turning the
    // pages of the board.
    if (action && action->type() == ZavoAction::OpenFile)
        action->stopPageTimer();
    ViewingTarget *window = mainWindow();
    if (!window) {
        qDebug() << "Error, main window pointer empty.";
        m_errorText = QStringLiteral("Error, unable to stop viewing mode");
        return;
    }
    window->stopViewingMode(newDocument);
    m_viewing = false;
}

void ZavoController::enqueue(ZavoAction *action)
{
    // The controller owns the action from here on. processQueue() runs on a later turn and takes
    // currentAction(), which need not be this one.
    action->setParent(this);
    m_queue.append(action);
    qDebug() << "Added to queue action" << action->id();
    QTimer::singleShot(0, this, &ZavoController::processQueue);
}

void ZavoController::clearQueue()
{
    // The download of an action that goes would open its file for the next one.
    if (m_downloader)
        m_downloader->cancel();
    qDeleteAll(m_queue);
    m_queue.clear();
}

void ZavoController::processQueue()
{
    ZavoAction *action = currentAction();
    if (!action) {
        qDebug() << "Action queue processed.";
        return;
    }
    if (action->type() != ZavoAction::OpenFile)
        return;
    const QString source = action->sourceFile();
    if (source.startsWith(QLatin1String("http"))) {
        const QString path = downloader()->download(QUrl(source));
        // Nothing safe to store it as: the address opens nothing.
        if (path.isEmpty())
            return;
        // onFileDownloaded() opens sourceFile(), so the address has to give way to the local path
        // first.
        action->setSourceFile(path);
        qDebug() << "Remote file path:" << action->sourceFile();
        return;
    }
    // Only files of the documents folder can be opened this way.
    const int cut = qMax(source.lastIndexOf(QLatin1Char('/')), source.lastIndexOf(QLatin1Char('\\')));
    // Folders in the request are dropped: "lessons\maths/one.b" has its cut at 13 and leaves
    // "one.b". Without a separator cut is -1 and the whole name stays. An empty name leads to the
    // folder itself, which openFile() turns down as no file.
    action->setSourceFile(Settings::instance()->savePath() + source.mid(cut + 1));
    openFile(action->sourceFile());
    qDebug() << "Local file path:" << action->sourceFile();
}

void ZavoController::openFile(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile()) {
        qDebug() << "Error, file don't exists:" << path;
        return;
    }
    // The file replaces the board next, asking first when it is modified: one question, not two.
    if (!m_viewing)
        startViewing(false);
    ViewingTarget *window = mainWindow();
    if (!window) {
        qDebug() << "Error, main window pointer empty.";
        return;
    }
    // A modified board is not replaced without asking: the window asks first.
    window->openFile(path, true, false);
    ZavoAction *action = currentAction();
    if (!action || action->delay() <= 0)
        return;
    // Should the same action be opened again, a second connection would turn two pages per tick.
    connect(action, &ZavoAction::switchPage, this, &ZavoController::onSwitchPage, Qt::UniqueConnection);
    action->startPageTimer();
}

void ZavoController::onFileDownloaded()
{
    ZavoAction *action = currentAction();
    if (!action) {
        qDebug() << "Warning, open file downloaded queue empty.";
        return;
    }
    openFile(action->sourceFile());
}

void ZavoController::onSwitchPage()
{
    ViewingTarget *window = mainWindow();
    if (!window) {
        qDebug() << "Error, main window pointer empty.";
        return;
    }
    BDocument *document = window->documentManager()->currentDocument();
    if (!document || document->pageCount() == 0)
        return;
    const int next = document->currentPageIndex() + 1;
    // The first page follows the last: with 3 pages, index 2 gives next 3, which wraps to 0.
    document->setCurrentPage(next < document->pageCount() ? next : 0);
}
