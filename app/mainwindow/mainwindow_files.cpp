// MainWindow: the document commands: new, open, insert, save, save as, quick save and autosave.
#include "app/mainwindow/mainwindow.h"

#include "app/mainwindow/autosaver.h"
#include "app/mainwindow/fileloadprogress.h"
#include "app/messages/notification.h"
#include "app/platform/freedmemory.h"
#include "app/services/usermessage.h"
#include "app/settings/settings.h"
#include "board/graphicsview.h"
#include "board/viewcontroller.h"
#include "document/bdocument.h"
#include "document/bobject.h"
#include "document/bpage.h"
#include "document/eventcontrol.h"
#include "document/propertykeys.h"
#include "files/bdocumentmanager.h"
#include "panels/savefiledialog.h"
#include "resources/resourcecontroller.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QScrollBar>

namespace {
const QString filePathKey = QStringLiteral("filePath");
const QString fileExtensionKey = QStringLiteral("fileExtension");
const QString filePasswordKey = QStringLiteral("filePassword");
} // namespace

// ---- new document

void MainWindow::newDocument()
{
    qDebug() << "---- Is document modified:" << m_documentManager->isModified();
    if (!m_documentManager->isModified()) {
        continueNewDocument(QDialogButtonBox::DestructiveRole);
        return;
    }
    UserMessage::ask(tr("The document has been modified. Do you want to save your changes?"),
                     QDialogButtonBox::Save | QDialogButtonBox::Discard | QDialogButtonBox::Cancel, this,
                     SLOT(continueNewDocument(QDialogButtonBox::ButtonRole)), true);
}

void MainWindow::continueNewDocument(QDialogButtonBox::ButtonRole result)
{
    if (result == QDialogButtonBox::RejectRole)
        return;
    if (result == QDialogButtonBox::AcceptRole) {
        quickSave();
        // A save that failed or was cancelled keeps the document.
        if (m_documentManager->isModified())
            return;
    }
    clearDocument();
}

void MainWindow::clearDocument()
{
    ViewController *controller = ViewController::instance();
    m_view->resetView();
    controller->blockSignals(true);
    BDocument *document = currentDocument();
    removeAllPages(document);
    // A new board document is not protected by the password of the one before.
    if (document == m_documentManager->boardDocument())
        m_documentManager->removeAllPages();
    addFirstPage(document);
    updatePage();
    giveMenusDocument(document);
    Settings *settings = Settings::instance();
    settings->setLastSavePath(QString());
    setWindowTitle(m_titleBase + QStringLiteral("Untitled.sorvel"));
    settings->currentDocumentValues().clear();
    controller->blockSignals(false);
    controller->applyDefaultBackground();
    m_documentManager->setModified(false);
}

// Leaves the document without pages and undo steps.
void MainWindow::removeAllPages(BDocument *document)
{
    ViewController::instance()->setPage(nullptr);
    document->undoStack()->clear();
    document->clear();
}

// A document is never left without a page to draw on.
void MainWindow::addFirstPage(BDocument *document)
{
    if (document->pageCount() > 0)
        return;
    document->setUndoEnabled(false);
    document->addPage(QString(), QStringLiteral("Default"));
    document->setUndoEnabled(true);
}

// ---- open and insert

void MainWindow::openFileDialog()
{
    Settings *settings = Settings::instance();
    if (settings->lastLoadPath().isEmpty())
        settings->setLastLoadPath(QCoreApplication::applicationDirPath());
    const QString file = QFileDialog::getOpenFileName(this, tr("Open File"), settings->lastLoadPath(),
                                                      settings->documentDialogFilter(true));
    if (file.isEmpty())
        return;
    backupFile(file);
    emit requestOpenFile(file);
}

void MainWindow::backupFile(const QString &file)
{
    const QString folder = Settings::instance()->settingsPath() + QStringLiteral("backup/");
    if (!QDir(folder).exists()) {
        qDebug() << "Creating backup directory:" << folder;
        QDir().mkpath(folder);
    }
    const QFileInfo source(file);
    QString target = folder + source.fileName();
    const QFileInfo existing(target);
    if (existing.exists()) {
        if (existing.size() == source.size()) {
            qDebug() << "File exist in backup and has same size, skipping backup for:" << file;
            return;
        }
        target = folder + source.completeBaseName() +
                 QDateTime::currentDateTime().toString(QStringLiteral("dd_MM_yyyy-hh_mm_ss")) +
                 QLatin1Char('.') + source.suffix();
        qDebug() << "File exist in backup, seting name to:" << target;
    }
    if (QFile::copy(file, target))
        qDebug() << "Copied from:" << file << "to:" << target;
    else
        qDebug() << "Error copying from:" << file << "to:" << target;
}

void MainWindow::openFile(QString path, bool clearDocument, bool appendFile)
{
    qDebug() << "--- Load file:" << path << "clear document:" << clearDocument;
    setProperty("appendFile", appendFile);
    if (path.isEmpty())
        return;
    if (m_loading) {
        qDebug() << "MainWindow: a load is under way, not opening" << path;
        return;
    }
    if (clearDocument && !m_openConfirmed && m_documentManager->isModified()) {
        if (!m_pendingOpen.isEmpty()) {
            qDebug() << "MainWindow: already asking about the board, not opening" << path;
            openDeclined(path);
            return;
        }
        m_pendingOpen = path;
        UserMessage::ask(tr("The document has been modified. Do you want to save your changes?"),
                         QDialogButtonBox::Save | QDialogButtonBox::Discard | QDialogButtonBox::Cancel, this,
                         SLOT(continueOpenFile(QDialogButtonBox::ButtonRole)), true);
        return;
    }
    m_openConfirmed = false;
    // The lesson is opened on the board, never into the desktop-mode layer.
    if (clearDocument && m_desktop)
        showAppMode();
    const bool restoring = clearDocument && !m_offeredRestore.isEmpty() && path == m_offeredRestore;
    showLoadProgress(path);
    m_autoSaver->pauseTimer();
    ViewController *controller = ViewController::instance();
    controller->blockSignals(true);
    Settings *settings = Settings::instance();
    keepStateBeforeLoad();
    settings->setLastLoadPath(QFileInfo(path).absoluteFilePath());

    BDocument *document = currentDocument();
    if (clearDocument) {
        // The tools the old pages opened close with them.
        for (BPage *page : document->pages())
            page->eventControl().runActions(EventControl::PageExit);
        m_keptProperties = documentMaps(document);
        controller->setPage(nullptr);
        giveMenusDocument(nullptr);
        disconnect(document, &BDocument::pageChanged, this, &MainWindow::updatePage);
        const QString restoredName = restoring ? m_autoSaver->originOf(path) : QString();
        setTitleFor(!restoredName.isEmpty() ? restoredName : path);
        settings->currentDocumentValues().clear();
        settings->currentDocumentValues().insert(filePathKey, path);
        removeAllPages(document);
    } else {
        m_keptProperties = objectMaps(document->currentPage());
    }
    // The autosave file of the board goes only once the new document is on the board.
    if (restoring)
        settings->currentDocumentValues().clear();
    settings->setLastSavePath(path);

    m_loading = true;
    m_loadClears = clearDocument;
    m_loadingRestore = restoring;
    m_loadPath = path;
    const auto format = m_documentManager->formatForFileName(path);
    // the program's own files are read page by page, each page whole before the next
    if (clearDocument && format == BDocumentManager::SorvelFormat)
        m_firstPageWatch = connect(document, &BDocument::pageAdded, this, &MainWindow::paintFirstReadPage);
    m_documentManager->load(path, format, clearDocument);
    // A format that ends quietly (an unknown suffix, an empty file, a cancelled password) gives no
    // answer; the load still ends, as a failure, instead of leaving the board blocked.
    if (m_loading && ResourceController::instance()->isLoadingSetEmpty())
        fileLoadError(tr("File %1 could not be loaded").arg(path), tr("Error"));
}

void MainWindow::fileLoaded(bool clearDocument)
{
    if (!m_loading) {
        // The answer to a load that has already ended (a failure reported just before).
        return;
    }
    BDocument *document = currentDocument();
    qDebug() << "file loaded -" << document->pageCount() << "page(s)"
             << "clear document:" << clearDocument;
    m_loading = false;
    // The board before the load is given back only when the load fails: its maps go now, not
    // with the next load.
    m_keptProperties.clear();
    releaseLoadProgress();
    addFirstPage(document);
    giveMenusDocument(document);
    connect(document, &BDocument::pageChanged, this, &MainWindow::updatePage, Qt::UniqueConnection);
    ViewController *controller = ViewController::instance();
    if (clearDocument) {
        document->setUndoEnabled(false);
        document->setCurrentPage(0);
        document->setUndoEnabled(true);
        controller->requestFullDocumentPropertyChanged();
    } else {
        // The previews of the pages are made when the pages panel shows them.
        for (BPage *page : document->pages()) {
            page->setPreviewDue();
            controller->recordObjectChanges(page->objects());
        }
    }
    updatePage();
    // A page change runs a page's entry actions (the tools a SMART page shows); the only page of a
    // document is never changed to.
    if (document->pageCount() == 1)
        document->currentPage()->eventControl().runActions(EventControl::PageEnter);
    // The reader may have shown a page before it knew the page's background.
    controller->updateCurrentPageBackground();
    // Undo starts from the file as it was read: the steps that rebuilt it for the class stay.
    if (clearDocument)
        document->markLoadHistory();
    const bool appended = property("appendFile").toBool();
    setProperty("appendFile", QVariant());
    controller->blockSignals(false);
    // The class sees the whole document that replaced the board, or the board a file was added to.
    // With no class running nobody would hear it; a student who joins asks for it.
    if (clearDocument) {
        qDebug() << "NEW DOCUMENT UPDATED";
        if (controller->isClassRunning())
            controller->onFullDocumentUpdateRequest();
    } else if (appended && controller->isClassRunning()) {
        controller->onFullDocumentUpdateRequest();
    }
    const bool restored = m_loadingRestore;
    m_loadingRestore = false;
    if (restored) {
        finishRestore();
    } else if (clearDocument) {
        m_autoSaver->removeAutosaveFile();
        Settings::instance()->setAutoSaveLastFilePath(m_loadPath);
    }
    m_autoSaver->resumeTimer();
    notePartialLoad(m_loadPath);
    // What an insert adds is a change of the document; a restored document was never saved.
    m_documentManager->setModified(restored || !clearDocument);
    if (restored)
        endRestoreOffer();
    // the readers' threads are done: what they freed goes back to the system
    Platform::releaseFreedMemory();
}

// A damaged file read only in part: the user is told how far it was read, and a save over it
// asks first (the part not read would be gone for good).
void MainWindow::notePartialLoad(const QString &path)
{
    const QString stopped = m_documentManager->partialReadError();
    if (m_loadClears)
        m_partialSource = stopped.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath();
    if (stopped.isEmpty())
        return;
    qDebug() << "MainWindow: the file was read only in part:" << path << stopped;
    // The reader's words often end a sentence of their own.
    const QString where = stopped.endsWith(QLatin1Char('.')) ? stopped.chopped(1) : stopped;
    UserMessage::post(tr("The file %1 is damaged and could be read only in part: reading stopped at %2. "
                         "What follows that point is not on the board.\nThe file itself is left as it "
                         "is; saving over it asks first.")
                          .arg(QDir::toNativeSeparators(path), where));
}

void MainWindow::continueOpenFile(QDialogButtonBox::ButtonRole result)
{
    const QString path = m_pendingOpen;
    m_pendingOpen.clear();
    if (path.isEmpty())
        return;
    if (result == QDialogButtonBox::AcceptRole) {
        quickSave();
        // A save that failed or was cancelled keeps the board.
        if (m_documentManager->isModified()) {
            openDeclined(path);
            return;
        }
    } else if (result != QDialogButtonBox::DestructiveRole) {
        openDeclined(path);
        return;
    }
    m_openConfirmed = true;
    openFile(path, true, false);
}

// An autosave file whose restore was not taken stays for the next start.
void MainWindow::openDeclined(const QString &path)
{
    if (path.isEmpty() || path != m_offeredRestore)
        return;
    m_autoSaver->releaseOffered(path);
    endRestoreOffer();
}

// After the autosaved document is back, saves go to the file it came from, never to the
// autosave file.
// The restored file becomes this run's autosave file and stays until the document is saved.
void MainWindow::finishRestore()
{
    Settings *settings = Settings::instance();
    const QString ownPath = m_autoSaver->originOf(m_offeredRestore);
    m_autoSaver->adoptOffered(m_offeredRestore);
    settings->setAutoSaveLastFilePath(ownPath);
    m_restoredAny = true;
    settings->setLastLoadPath(ownPath);
    settings->setLastSavePath(ownPath);
    settings->currentDocumentValues().clear();
    if (!ownPath.isEmpty()) {
        settings->currentDocumentValues().insert(filePathKey, ownPath);
        settings->currentDocumentValues().insert(filePasswordKey, m_documentManager->documentPassword());
    }
}

void MainWindow::fileLoadError(QString error, QString title)
{
    Notification::instance()->notify(Notification::Warning, title, error);
    UserMessage::post(error);
    endUnfinishedLoad();
}

// Cancelled by the user, who needs no message: the board is back as it was.
void MainWindow::fileLoadCancelled()
{
    qDebug() << "MainWindow: opening" << m_loadPath << "was cancelled";
    endUnfinishedLoad();
}

void MainWindow::endUnfinishedLoad()
{
    releaseLoadProgress();
    const bool restoring = m_loading && m_loadingRestore;
    if (m_loading) {
        m_loading = false;
        m_loadingRestore = false;
        restoreStateBeforeLoad();
    }
    ViewController::instance()->blockSignals(false);
    m_autoSaver->resumeTimer();
    // An autosave file that could not be read is kept, never deleted, and the next one offered.
    if (restoring) {
        m_autoSaver->releaseOffered(m_offeredRestore);
        endRestoreOffer();
    }
}

void MainWindow::showLoadProgress(const QString &path)
{
    if (!m_loadProgress)
        m_loadProgress = new FileLoadProgress(this);
    m_loadProgress->setFilePath(path);
    // The board behind the modal load window would render each half-read page again at every
    // step; it paints once, when the load has ended.
    if (m_view)
        m_view->viewport()->setUpdatesEnabled(false);
    QCoreApplication::processEvents();
}

void MainWindow::showLoadStep(int pages, int total)
{
    if (!m_loadProgress || !m_loading)
        return;
    m_loadProgress->setProgress(pages, total);
    // The window paints and its Cancel button answers; the load window is modal, so nothing else
    // takes input, and sockets wait until the document is whole.
    QCoreApplication::processEvents(QEventLoop::ExcludeSocketNotifiers);
    if (m_loadProgress && m_loadProgress->isCancelRequested())
        m_documentManager->cancelLoad();
}

void MainWindow::releaseLoadProgress()
{
    disconnect(m_firstPageWatch);
    if (m_view)
        m_view->viewport()->setUpdatesEnabled(true);
    if (!m_loadProgress)
        return;
    m_loadProgress->hide();
    m_loadProgress->deleteLater();
    m_loadProgress = nullptr;
}

// A page is whole once the next one begins. The teacher sees the first page of a long lesson
// while the others are read; the board goes back to the page being read, which the reader
// fills, and paints again only when the load has ended.
void MainWindow::paintFirstReadPage(int position)
{
    BDocument *document = currentDocument();
    if (position != 1 || !m_loading || m_desktop || !m_view || !document || document->pageCount() != 2)
        return;
    disconnect(m_firstPageWatch);
    BPage *first = document->page(0);
    BPage *reading = document->page(1);
    QGraphicsScene *shown = m_view->scene();
    const QTransform transform = m_view->transform();
    const QPoint scroll(m_view->horizontalScrollBar()->value(), m_view->verticalScrollBar()->value());
    first->showInView(m_view);
    m_view->restoreViewState(first->viewTransform(), first->viewPosition());
    QWidget *board = m_view->viewport();
    board->setUpdatesEnabled(true);
    board->repaint();
    board->setUpdatesEnabled(false);
    if (shown == reading)
        reading->showInView(m_view);
    else
        m_view->setScene(shown);
    m_view->restoreViewState(transform, scroll);
}

// ---- what a failed load gives back

BPropertiesList MainWindow::objectMaps(BPage *page)
{
    BPropertiesList maps;
    if (!page)
        return maps;
    for (BObject *object : page->objects(true)) {
        object->clearKnownProperties();
        maps.append(object->properties());
    }
    return maps;
}

BPropertiesList MainWindow::documentMaps(BDocument *document)
{
    BPropertiesList maps;
    const BPropertiesList pageMaps = document->allPageProperties();
    for (int i = 0; i < pageMaps.size(); ++i) {
        maps += pageMaps.at(i);
        maps += objectMaps(document->page(i));
    }
    return maps;
}

void MainWindow::keepStateBeforeLoad()
{
    Settings *settings = Settings::instance();
    m_beforeLoad.title = windowTitle();
    m_beforeLoad.lastLoadPath = settings->lastLoadPath();
    m_beforeLoad.lastSavePath = settings->lastSavePath();
    m_beforeLoad.autoSaveLastFilePath = settings->autoSaveLastFilePath();
    m_beforeLoad.target = settings->currentDocumentValues();
    m_beforeLoad.modified = m_documentManager->isModified();
}

// The board as it was, rebuilt from the kept maps, with the title and the remembered paths: a
// quick save after a failed open must not write over the file that failed.
void MainWindow::restoreStateBeforeLoad()
{
    BDocument *document = currentDocument();
    ViewController *controller = ViewController::instance();
    if (m_loadClears) {
        removeAllPages(document);
        document->setUndoEnabled(false);
        BPage *page = nullptr;
        int current = 0;
        for (const BProperties &map : qAsConst(m_keptProperties)) {
            if (map.contains(Keys::Page)) {
                page = document->addPage(map.value(Keys::PageId), map.value(Keys::PageGroup));
                page->setProperties(map, PathPolicy::AnyPath);
                if (map.value(Keys::CurrentPage) == QLatin1String("1"))
                    current = document->pageCount() - 1;
            } else if (page) {
                page->applyObjectProperties(map);
            }
        }
        addFirstPage(document);
        document->setCurrentPage(current);
        document->setUndoEnabled(true);
        giveMenusDocument(document);
        connect(document, &BDocument::pageChanged, this, &MainWindow::updatePage, Qt::UniqueConnection);
        controller->blockSignals(false);
        updatePage();
    }
    Settings *settings = Settings::instance();
    setWindowTitle(m_beforeLoad.title);
    settings->setLastLoadPath(m_beforeLoad.lastLoadPath);
    settings->setLastSavePath(m_beforeLoad.lastSavePath);
    settings->setAutoSaveLastFilePath(m_beforeLoad.autoSaveLastFilePath);
    settings->currentDocumentValues() = m_beforeLoad.target;
    setProperty("appendFile", QVariant());
    m_documentManager->setModified(m_beforeLoad.modified);
    // the board is back: its kept maps are not wanted any more
    m_keptProperties.clear();
}

// ---- save

// The whole file name: joining the base name before the last dot with the suffix after the first
// would show "report.final.final.sorvel" for "report.final.sorvel".
void MainWindow::setTitleFor(const QString &path)
{
    setWindowTitle(m_titleBase + QStringLiteral(" - ") + QFileInfo(path).fileName());
}

void MainWindow::saveFileDialog()
{
    Settings *settings = Settings::instance();
    if (settings->lastSavePath().isEmpty())
        settings->setLastSavePath(settings->defaultSavePath());
    if (!settings->systemSaveDialog()) {
        showOwnSaveDialog();
        return;
    }
    const QString folder = QFileInfo(settings->lastSavePath()).absolutePath();
    QString filter;
    QString name = QFileDialog::getSaveFileName(this, tr("Save File"), folder,
                                                settings->documentDialogFilter(false), &filter);
    if (name.isEmpty()) {
        saveFileDialogRejected();
        emit documentSaved();
        return;
    }
    // A name typed without a suffix is saved in the format the dialog showed.
    const QString suffix = SaveFileDialog::suffixOfFilter(
        filter.isEmpty() ? settings->documentDialogFilter(false).section(QStringLiteral(";;"), 0, 0)
                         : filter);
    if (BDocumentManager::formatForFileName(name) == BDocumentManager::NotSupported && !suffix.isEmpty())
        name += QLatin1Char('.') + suffix;
    saveFileDialogAccepted(name);
}

void MainWindow::saveFileDialogAccepted(QString fileName)
{
    QString password;
    if (fileName.isEmpty() && !ownSaveDialogChoice(fileName, password)) {
        emit documentSaveFinished(false);
        return;
    }
    QMap<QString, QString> &target = Settings::instance()->currentDocumentValues();
    const QMap<QString, QString> before = target;
    target.clear();
    target.insert(filePathKey, fileName);
    target.insert(filePasswordKey, password);
    // A name that could not be saved is not what quick save tries again.
    const bool saved = saveFile(fileName, password, false);
    if (!saved)
        Settings::instance()->currentDocumentValues() = before;
    emit documentSaveFinished(saved);
}

// A save cancelled while the program closes cancels the closing: the work stays, modified.
void MainWindow::saveFileDialogRejected()
{
    emit documentSaveFinished(false);
    if (!m_quitAfterSave)
        return;
    qDebug() << "MainWindow: the save was cancelled, the program stays open";
    m_quitAfterSave = false;
}

bool MainWindow::saveFile(QString fileName, QString password, bool autosave)
{
    const QFileInfo target(fileName);
    const QString folder = target.absolutePath();
    if (!QFileInfo(folder).isWritable()) {
        qDebug() << "Directory is not writable" << folder;
        UserMessage::post(QFileInfo(folder).isDir()
                              ? tr("Warning! No write access to path:\n%1").arg(folder)
                              : tr("The file %1 can not be saved: the folder %2 does not exist.")
                                    .arg(target.fileName(), folder));
        if (autosave)
            m_autoSaver->hidePopup();
        return false;
    }
    Settings *settings = Settings::instance();
    if (autosave && m_autoSaver->isOffered(fileName)) {
        // A file offered back holds the work of a run before; it is never overwritten.
        qDebug() << "MainWindow: the autosave file waits to be restored, not autosaving";
        m_autoSaver->hidePopup();
        return false;
    }
    const BDocumentManager::SupportedFormats format = m_documentManager->formatForFileName(fileName);
    if (!m_documentManager->format(format)) {
        qDebug() << "MainWindow: no format writes" << fileName;
        UserMessage::post(tr("The file %1 can not be saved: its type is not known.").arg(fileName));
        if (autosave)
            m_autoSaver->hidePopup();
        return false;
    }
    if (!autosave && !confirmSaveOverPartial(fileName, password))
        return false;
    // A protected document stays protected in its autosave file.
    const QString usedPassword =
        autosave && password.isEmpty() ? m_documentManager->documentPassword() : password;
    const bool saved = m_documentManager->save(fileName, format, usedPassword);
    // the save's buffers of the whole file are done with
    Platform::releaseFreedMemory();
    emit documentSaved();
    if (autosave) {
        m_autoSaver->hidePopup();
        return saved;
    }
    // A failed save keeps the document modified and its autosave file, and never quits; the
    // document manager has reported why.
    if (!saved)
        return false;
    m_partialSource.clear();
    setTitleFor(fileName);
    settings->setLastSavePath(fileName);
    m_autoSaver->removeAutosaveFile();
    settings->setAutoSaveLastFilePath(fileName);
    m_documentManager->setModified(false);
    if (m_quitAfterSave)
        quitApp();
    return true;
}

// False while the user is asked whether a file read only in part may be replaced; the answer
// saves or not.
bool MainWindow::confirmSaveOverPartial(const QString &fileName, const QString &password)
{
    if (m_partialSource.isEmpty() || m_partialOverwriteConfirmed ||
        QFileInfo(fileName).absoluteFilePath() != m_partialSource)
        return true;
    m_partialSaveName = fileName;
    m_partialSavePassword = password;
    UserMessage::ask(tr("The file %1 could be read only in part. Saving over it keeps only what is on the "
                        "board, and the rest of the file is lost.\nDo you want to save over it?")
                         .arg(QDir::toNativeSeparators(fileName)),
                     QDialogButtonBox::Save | QDialogButtonBox::Cancel, this,
                     SLOT(continueSaveOverPartial(QDialogButtonBox::ButtonRole)), true);
    return false;
}

void MainWindow::continueSaveOverPartial(QDialogButtonBox::ButtonRole result)
{
    const QString name = m_partialSaveName;
    const QString password = m_partialSavePassword;
    m_partialSaveName.clear();
    m_partialSavePassword.clear();
    if (result != QDialogButtonBox::AcceptRole || name.isEmpty()) {
        // Not saved: a close that waited for this save does not happen.
        m_quitAfterSave = false;
        return;
    }
    m_partialOverwriteConfirmed = true;
    saveFile(name, password, false);
    m_partialOverwriteConfirmed = false;
}

void MainWindow::quickSave()
{
    const QMap<QString, QString> target = Settings::instance()->currentDocumentValues();
    const QString kind = target.value(fileExtensionKey);
    const QString path = target.value(filePathKey);
    if (path.isEmpty()) {
        if (kind == QLatin1String("PDF"))
            savePdfFileDialog();
        else if (kind == QLatin1String("IMAGE"))
            savePictureFileDialog();
        else if (kind == QLatin1String("PPTX"))
            savePptxPresentation();
        else
            saveFileDialog();
        return;
    }
    if (kind == QLatin1String("PDF"))
        savePdfFileDialog(path);
    else if (kind == QLatin1String("IMAGE"))
        savePictures(target.value(QStringLiteral("fileImageDir")),
                     target.value(QStringLiteral("fileImageSuffix")),
                     target.value(QStringLiteral("fileImagePreffix")));
    else if (kind == QLatin1String("PPTX"))
        savePptxPresentation(path);
    else
        saveFile(path, target.value(filePasswordKey), false);
}

// ---- the window's own save dialog (systemSaveDialog off)

void MainWindow::showOwnSaveDialog()
{
    Settings *settings = Settings::instance();
    if (!m_saveDialog) {
        m_saveDialog = new SaveFileDialog(this);
        m_saveDialog->setModal(false);
        m_saveDialog->setFileMode(QFileDialog::AnyFile);
        m_saveDialog->setAcceptMode(QFileDialog::AcceptSave);
        m_saveDialog->setViewMode(QFileDialog::Detail);
        m_saveDialog->restoreState(settings->saveDialogState());
        const QStringList filters = settings->documentDialogFilter(false).split(QStringLiteral(";;"));
        m_saveDialog->setNameFilters(filters);
        m_saveDialog->setSuffixFromFilter(filters.value(0));
        connect(m_saveDialog, &QDialog::accepted, this, [this] { saveFileDialogAccepted(); });
        connect(m_saveDialog, &QDialog::rejected, this, &MainWindow::saveFileDialogRejected);
        connect(m_saveDialog, &QDialog::rejected, this, &MainWindow::documentSaved);
    }
    const QFileInfo last(settings->lastSavePath());
    m_saveDialog->setDirectory(last.isDir() ? last.absoluteFilePath() : last.absolutePath());
    if (!last.isDir())
        m_saveDialog->selectFile(last.fileName());
    m_saveDialog->setPasswordAllowed(m_documentManager->remembersFileName());
    m_saveDialog->show();
    m_saveDialog->addSidebarPlaces();
}

// The name and password chosen in the window's own dialog; false when there is nothing to save.
bool MainWindow::ownSaveDialogChoice(QString &fileName, QString &password)
{
    if (!m_saveDialog)
        return false;
    const QStringList files = m_saveDialog->selectedFiles();
    const QString suffix = m_saveDialog->defaultSuffix();
    if (files.isEmpty() || files.first().isEmpty() || suffix.isEmpty())
        return false;
    fileName = files.first();
    if (!fileName.endsWith(QLatin1Char('.') + suffix))
        fileName += QLatin1Char('.') + suffix;
    password = m_saveDialog->password();
    m_saveDialog->applyNotesChoice();
    return true;
}
