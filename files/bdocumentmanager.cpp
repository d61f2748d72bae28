/*
 * Loads and saves lesson files through one format object per file type and keeps the state that
 * must last between those calls. load() and save() pick the object, connect its signals here and
 * hand it a document; the object answers through those signals, which set the password and error
 * state and lead to the manager's own signals. For an encrypted file the slot merely raises a
 * flag, and a loop in load() asks and tries again. Two documents exist side by side: m_current is
 * the one that loading fills and undo follows, while saving takes the board.
 */
#include "files/bdocumentmanager.h"

#include "app/services/usermessage.h"
#include "app/settings/settings.h"
#include "document/bdocument.h"
#include "document/bobject.h"
#include "document/bpage.h"
#include "document/propertykeys.h"
#include "document/resourceloadingset.h"
#include "files/formatregistry.h"
#include "files/iopages.h"
#include "files/passworddialog.h"

#include <QDebug>
#include <QMetaEnum>
#include <QSet>
#include <QWidget>

namespace {

QByteArray formatName(int format)
{
    const char *key = QMetaEnum::fromType<BDocumentManager::SupportedFormats>().valueToKey(format);
    // valueToKey() gives null for a number outside the enum, so 9 is logged as "9".
    return key ? QByteArray(key) : QByteArray::number(format);
}

// A board window of its own (a split-screen half) makes its manager through this registration.
const bool registeredAsDocumentPages =
    (DocumentPages::setFactory([](BoardController *controller, QObject *parent) -> DocumentPages * {
         return new BDocumentManager(controller, parent);
     }),
     true);

} // namespace

BDocumentManager::BDocumentManager(BoardController *controller, QObject *parent)
    : QObject(parent), m_controller(controller)
{
    m_formats.insert(NotSupported, nullptr);
    // Relies on the enum values from SorvelFormat to PrometheanFormat being consecutive. A format
    // that is not built is stored as null, which load() and save() test for.
    for (int format = SorvelFormat; format <= PrometheanFormat; ++format) {
        const FormatRegistry::Factory factory = FormatRegistry::factoryFor(format);
        IOPages *io = factory ? factory() : nullptr;
        if (io)
            io->setParent(this);
        m_formats.insert(format, io);
    }
    m_desktop = new BDocument(BDocument::DesktopMode, controller, this);
    m_board = new BDocument(BDocument::Board, controller, this);
    m_undoGroup.addStack(m_desktop->undoStack());
    m_undoGroup.addStack(m_board->undoStack());
    m_current = m_board;
    // The active undo stack has to belong to m_current; setCurrentDocument() changes the two
    // together.
    m_undoGroup.setActiveStack(m_board->undoStack());
    // Only the board is written to the file; the desktop-mode layer is never saved.
    connect(m_board, &BDocument::contentChanged, this, [this] {
        // Only the first change after a save or load needs to raise the flag; without the test the
        // signal would go out on each edit.
        if (!m_modified)
            setModified(true);
    });
}

BDocumentManager::~BDocumentManager()
{
    // The documents go before the undo group that lists their stacks.
    delete m_board;
    delete m_desktop;
    // Deleting null entries is harmless, and a deleted child leaves its parent's list, so QObject
    // does not delete the formats again.
    qDeleteAll(m_formats);
}

// The ending must include its dot, in either case: "Lesson.IWB" gives IwbFormat, "iwb" gives
// NotSupported. No ending in the list is the tail of another, so their order does not matter.
BDocumentManager::SupportedFormats BDocumentManager::formatForFileName(const QString &fileName)
{
    static const QList<QPair<QString, SupportedFormats>> endings = {
        {QStringLiteral(".sorvel"), SorvelFormat},     {QStringLiteral(".iwb"), IwbFormat},
        {QStringLiteral(".notebook"), SmartFormat},    {QStringLiteral(".gallery"), SmartFormat},
        {QStringLiteral(".galleryitem"), SmartFormat}, {QStringLiteral(".flipchart"), PrometheanFormat}};
    for (const auto &ending : endings) {
        if (fileName.endsWith(ending.first, Qt::CaseInsensitive))
            return ending.second;
    }
    return NotSupported;
}

// Runs before each load and save, so the connections must be unique or a slot would run once for
// each earlier call. Qt can check that only for member functions, so a lambda would not do here.
void BDocumentManager::connectFormat(IOPages *format)
{
    connect(format, &IOPages::loaded, this, &BDocumentManager::formatLoaded, Qt::UniqueConnection);
    connect(format, &IOPages::loadError, this, &BDocumentManager::fileLoadError, Qt::UniqueConnection);
    connect(format, &IOPages::passwordNeeded, this, &BDocumentManager::passwordForLoading,
            Qt::UniqueConnection);
    connect(format, &IOPages::notice, this, &BDocumentManager::tellNotice, Qt::UniqueConnection);
    connect(format, &IOPages::loadProgress, this, &BDocumentManager::loadProgress, Qt::UniqueConnection);
    connect(format, &IOPages::loadCancelled, this, &BDocumentManager::fileLoadCancelled,
            Qt::UniqueConnection);
}

// m_loadingFormat is set only while load() runs, so a call at another time does nothing.
void BDocumentManager::cancelLoad()
{
    if (m_loadingFormat)
        m_loadingFormat->cancelLoad();
}

void BDocumentManager::tellNotice(const QString &text)
{
    // an autosave every few minutes tells what the save before told once
    if (text == m_lastNotice)
        return;
    // Just the latest text is remembered: A, A, B, A is posted as A, B, A. load() forgets it, so
    // that a new file tells its notices again.
    m_lastNotice = text;
    qInfo().noquote() << "BDocumentManager:" << text;
    UserMessage::post(text);
}

void BDocumentManager::load(const QString &fileName, SupportedFormats format, bool clearDocument)
{
    // An unknown format and one that is not built both give null here, before any state of the
    // previous file is touched.
    IOPages *io = m_formats.value(format);
    if (!io) {
        qCritical("Failed to load format: %s", formatName(format).constData());
        return;
    }
    m_fileName = fileName;
    m_pendingClear = clearDocument;
    m_lastNotice.clear();
    m_partialReadError.clear();
    io->setDocument(m_current);
    connectFormat(io);
    m_passwordRequested = false;
    m_loading = true;
    // Kept apart from m_password because the slots need it while the format loads: formatLoaded()
    // takes it as the document's password, and passwordForLoading() sees from it whether one was
    // tried.
    m_attemptPassword = m_password;
    m_loadingFormat = io;
    io->load(m_fileName, m_password, clearDocument);
    // Used up by this load, so that it is not tried on the next file.
    m_password = QString();
    m_attemptPassword = QString();
    // The prompt comes once the format's load has returned: every try starts afresh instead of
    // inside the one before, however often a wrong password is typed.
    while (m_passwordRequested) {
        // Lowered before the next try, so that after it the flag tells of that try alone; a load
        // that is not refused ends the loop.
        m_passwordRequested = false;
        const QString password = promptPassword();
        // Null means cancelled. An empty but non-null password is still tried.
        if (password.isNull()) {
            emit Settings::instance()->newDocument();
            break;
        }
        IOPages *again = m_formats.value(formatForFileName(m_fileName));
        if (!again) {
            qCritical("Failed to load format: %s", formatName(formatForFileName(m_fileName)).constData());
            break;
        }
        m_pendingClear = true;
        again->setDocument(m_current);
        connectFormat(again);
        m_attemptPassword = password;
        m_loadingFormat = again;
        again->load(m_fileName, password, true);
        m_attemptPassword = QString();
    }
    m_loadingFormat = nullptr;
    m_loading = false;
}

// Called by a format that can't open the file with the password it got. During load() it only
// leaves flags for the loop there; otherwise it asks at once and starts a load of its own.
void BDocumentManager::passwordForLoading()
{
    m_passwordRequested = true;
    // The first try without a password has a null attempt and gets the "encrypted" text; a refused
    // password is non-null and gets the "wrong" text.
    m_passwordRefused = !m_attemptPassword.isNull();
    if (m_loading)
        return; // load() asks once the format is done
    // A format driven without the manager: ask and load again here.
    m_passwordRequested = false;
    const QString password = promptPassword();
    if (password.isNull()) {
        emit Settings::instance()->newDocument();
        return;
    }
    // load() takes its password from this member and clears it afterwards.
    m_password = password;
    load(m_fileName, formatForFileName(m_fileName), true);
}

QString BDocumentManager::promptPassword()
{
    // A wrong password and a damaged check block look alike: neither opens the file.
    const QString text = m_passwordRefused
                             ? tr("The password is wrong or the file is damaged. Enter password:")
                             : tr("This file is encrypted. Enter password:");
    // Applies to one prompt, so the next protected file starts with the neutral text.
    m_passwordRefused = false;
    QString password;
    if (m_prompt) {
        password = m_prompt(text);
    } else {
        // Made at the first need and used again later. With a window the dialog is that window's
        // child; without one it has no parent, so its deletion is tied to the manager's.
        if (!m_passwordDialog) {
            QWidget *window = mainWindow();
            if (!window)
                qDebug() << "MainWindow ptr is NULL!";
            m_passwordDialog = new PasswordDialog(window);
            if (!window)
                connect(this, &QObject::destroyed, m_passwordDialog, &QObject::deleteLater);
        }
        password = m_passwordDialog->prompt(text);
    }
    // Kept in memory for the next save of the same document, never written anywhere.
    Settings::instance()->currentDocumentValues().insert(QStringLiteral("filePassword"), password);
    return password;
}

// Reached through a format's loaded signal, since sender() tells which format it was. The error
// text and the password are set before fileLoaded goes out, so its receivers can already read
// them.
void BDocumentManager::formatLoaded(bool clearDocument)
{
    auto *io = qobject_cast<IOPages *>(sender());
    m_partialReadError = io ? io->partialReadError() : QString();
    if (io && io->isNativeFormat() && m_current == m_board) {
        // A load that replaces the document brings its own password, or none. Pages that join keep
        // the existing one: a document under "a" stays under "a" when pages opened with "b" are
        // added.
        if (clearDocument)
            m_documentPassword = m_attemptPassword;
        else if (m_documentPassword.isEmpty())
            m_documentPassword = m_attemptPassword; // protected pages joined the document
    } else if (clearDocument && m_current == m_board) {
        // A board replaced from a foreign format has nothing left of the protected file, so its
        // password is dropped.
        m_documentPassword.clear();
    }
    emit fileLoaded(clearDocument);
}

void BDocumentManager::fileLoadError(QString error)
{
    // Formats report failed saves through the same signal. m_pendingClear may still be true from
    // the last load, so without this test a failed save would empty the open document.
    if (m_saving) {
        // A failed save leaves the document alone.
        emit loadError(error, tr("Error"));
        return;
    }
    // A failed load that was to replace the document leaves one new page in it instead of
    // half-read contents.
    if (m_pendingClear) {
        m_current->clear();
        m_current->addPage(QString(), QStringLiteral("Default"));
    }
    emit loadError(error, tr("Error"));
    // Sent after an error too, so that whoever waits for the end of the load gets it.
    emit fileLoaded(m_pendingClear);
}

void BDocumentManager::checkResourcesLoaded(bool clearDocument)
{
    ResourceLoadingSet *resources = ResourceLoadingSet::instance();
    if (resources->isLoadingSetEmpty()) {
        emit fileLoaded(clearDocument);
        return;
    }
    // Carries the flag over the wait to allResourcesLoaded(), which gets no argument.
    m_pendingClear = clearDocument;
    connect(resources, &ResourceLoadingSet::allResourcesLoaded, this, &BDocumentManager::allResourcesLoaded,
            Qt::UniqueConnection);
}

void BDocumentManager::allResourcesLoaded()
{
    emit fileLoaded(m_pendingClear);
    ResourceLoadingSet::instance()->clearPendingResources();
}

bool BDocumentManager::saveToFile(const QString &fileName)
{
    const SupportedFormats format = formatForFileName(fileName);
    return format != NotSupported && save(fileName, format, QString());
}

bool BDocumentManager::save(const QString &fileName, SupportedFormats format, const QString &password,
                            bool asStored)
{
    // Null for a format that is not built; one that is built may still be read-only, which
    // canSave() tells below.
    IOPages *io = m_formats.value(format);
    if (!io) {
        qCritical("Failed to save format: %s", formatName(format).constData());
        return false;
    }
    if (!io->canSave()) {
        const QString error =
            QStringLiteral("Save not supported for format: ") + QString::fromLatin1(formatName(format));
        emit loadError(error, tr("Info"));
        qDebug() << "Info:" << error;
        return false;
    }
    connectFormat(io);
    // For a native format the first pass notes name and password and calls save() once more with
    // asStored true, which skips this block, so the recursion is one level deep.
    if (m_remembersFileName && io->isNativeFormat() && !asStored) {
        m_fileName = fileName;
        m_password = password;
        return save(m_fileName, format, m_password, true);
    }
    // The file is the board document, in desktop mode too: the desktop layer is never the lesson.
    // Its preview is made once a save (a page of many objects takes a while to render).
    emit m_board->previewUpdateRequest();
    // A format object keeps the document it was last given, which after a load in desktop mode is
    // the desktop one.
    io->setDocument(m_board);
    const QString used = m_password;
    // Tells fileLoadError() that an error now comes from writing, not from reading.
    m_saving = true;
    const bool saved = io->save(fileName, m_password);
    m_saving = false;
    m_password = QString();
    if (!saved)
        return false;
    // Reached only after a successful write, so a failed save leaves the known password as it was.
    if (io->isNativeFormat())
        m_documentPassword = used;
    // The modified flag is not touched in this method.
    emit fileSaved();
    return true;
}

void BDocumentManager::setCurrentDocument(int index)
{
    // 0 is the desktop document and 1 the board; another index leaves document and undo stack as
    // they are.
    if (index != 0 && index != 1) {
        qWarning() << "BDocumentManager: no document" << index;
        return;
    }
    m_current = index == 0 ? m_desktop : m_board;
    m_undoGroup.setActiveStack(m_current->undoStack());
}

int BDocumentManager::currentDocumentIndex() const
{
    if (m_current == m_desktop)
        return 0;
    return m_current == m_board ? 1 : -1;
}

BPage *BDocumentManager::pageById(const QString &id) const
{
    // Pages are looked up on the board even while the desktop document is current.
    return m_board->pageById(id);
}

int BDocumentManager::pageIndexById(const QString &id) const
{
    return m_board->pageIndex(id);
}

void BDocumentManager::removeAllPages()
{
    m_board->undoStack()->clear();
    // The ids are gathered first, so that the loop does not run over a list that is being changed.
    QStringList ids;
    for (BPage *page : m_board->pages())
        ids.append(page->pageId());
    m_board->removePages(ids);
    // The emptied document is a new one and must not inherit the old protection.
    m_documentPassword.clear();
}

void BDocumentManager::removePagesNotIn(const QStringList &pageIds)
{
    // With pages a, b, c and the list a, c, page b goes; an empty list removes them all. Repeated
    // ids in the list make no difference.
    const QSet<QString> keep(pageIds.cbegin(), pageIds.cend());
    QStringList ids;
    for (BPage *page : m_board->pages()) {
        if (!keep.contains(page->pageId()))
            ids.append(page->pageId());
    }
    m_board->removePages(ids);
}

void BDocumentManager::removeObjectsNotIn(const QStringList &objectIds)
{
    for (BPage *page : m_board->pages()) {
        // The loop runs over its own copy of the list, since removeObject() changes the page's.
        const BObjectList objects = page->objects(false);
        for (BObject *object : objects) {
            if (!objectIds.contains(object->objectId()))
                page->removeObject(object, true);
        }
    }
}

// The receiver is known only as a QObject, so its slot is found by name at run time; a missing
// slot shows as a Qt warning, not a compile error. Connecting the same peer twice delivers actions
// twice unless type includes Qt::UniqueConnection.
void BDocumentManager::connectDocumentActions(QObject *peer, Qt::ConnectionType type)
{
    connect(m_board, SIGNAL(sendAction(QString)), peer, SLOT(sendAction(QString)), type);
    connect(m_desktop, SIGNAL(sendAction(QString)), peer, SLOT(sendAction(QString)), type);
}

bool BDocumentManager::isModified() const
{
    // The setting only hides the flag; m_modified goes on being kept and shows again when the
    // setting is off.
    return Settings::instance()->surpassSaveNotification() ? false : m_modified;
}

void BDocumentManager::setModified(bool modified)
{
    m_modified = modified;
    // Sent even when the value stays the same, so receivers must not take it for a change.
    emit documentModifiedChanged(modified);
}

QWidget *BDocumentManager::mainWindow() const
{
    // The parent may be any QObject; one that is not a widget gives null.
    return qobject_cast<QWidget *>(parent());
}

// Applies one received page record: deletes, updates or adds the page with its id. The result is
// true when the record marks the page as current and is not a deletion.
bool BDocumentManager::applyPageUpdate(const BProperties &page, bool noUndo)
{
    Q_UNUSED(noUndo) // an applied update is never an undo step of its own
    m_current->setUndoEnabled(false);
    const QString id = page.value(Keys::PageId);
    // A record without the key counts as "0", so a page is deleted only on an explicit "1".
    const bool deletion = page.value(Keys::DeletePage, QStringLiteral("0")) == QLatin1String("1");
    const bool current = page.value(Keys::CurrentPage) == QLatin1String("1");
    const bool result = !deletion && current;

    auto place = [&](BPage *target) {
        const int from = m_board->pageIndex(id);
        // A record without an index gives -1, which leaves the page where it is. A page at 5 with
        // index 2 is moved to 2.
        const int to = page.value(Keys::PageIndex, QStringLiteral("-1")).toInt();
        if (to >= 0 && to != from)
            m_current->movePage(from, to);
        target->setProperties(page);
        if (current)
            m_current->setCurrentPageById(id);
    };

    BPage *found = m_board->pageById(id);
    // A deletion for an id that is not there matches none of the three branches and changes
    // nothing.
    if (found && deletion) {
        m_current->removePage(id);
    } else if (found) {
        place(found);
    } else if (!deletion) {
        QString group = page.value(Keys::PageGroup);
        if (group.isEmpty())
            group = QStringLiteral("Default");
        if (BPage *added = m_board->addPage(id, group))
            place(added);
    }
    // Must be reached on each path, or edits after the update could no longer be undone; so don't
    // return early above.
    m_current->setUndoEnabled(true);
    return result;
}
