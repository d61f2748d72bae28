// ViewController: files dropped or inserted on the board, and the pages an Office import brings.
#include "board/viewcontroller.h"

#include "app/services/codecs.h"
#include "app/services/uniqueids.h"
#include "app/services/usermessage.h"
#include "app/settings/settings.h"
#include "board/boardmenuhooks.h"
#include "board/dropcontent.h"
#include "board/graphicsview.h"
#include "board/officeimporthook.h"
#include "board/selection.h"
#include "document/bdocument.h"
#include "document/bimage.h"
#include "document/bobject.h"
#include "document/bpage.h"
#include "document/bpageundo.h"
#include "document/btext.h"
#include "document/mediafactory.h"
#include "document/propertykeys.h"

#include <QBuffer>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QGraphicsView>
#include <QImageReader>
#include <QImageWriter>
#include <QPainterPath>
#include <QUrl>
#include <QWidget>

namespace {
// Turns files into board content: pictures, media, text, Flash placeholders and the pages of an
// Office import. addDroppedFiles splits a drop into single files, and addDropItem chooses a route
// for each by its suffix, returning the new object, or null when the file was refused or handled
// elsewhere. A picture loaded in the background is reported later, by onImageThreadedLoaded.
// Office pages arrive from the importer one by one; addImportedPage gives each a page of its own
// and notes the id, so that withdrawImportedPages can take the whole batch back.
bool hasSuffixIn(const QString &path, const QStringList &suffixes)
{
    // suffix() is the part after the last dot, without the dot, so the lists must hold bare
    // entries such as "png"; "a.tar.gz" is compared as "gz".
    const QString suffix = QFileInfo(path).suffix();
    for (const QString &entry : suffixes) {
        if (suffix.compare(entry, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// The picture as a page object's map stores it; PNG keeps the page as the converter drew it.
QString encodedPicture(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "PNG");
    writer.setCompression(1);
    if (!writer.write(image)) {
        qDebug() << "Failed to write image" << writer.errorString();
        return QString();
    }
    // Base64 is plain ASCII, so Latin-1 loses nothing; importedOfficePageFile stores its pictures
    // in the same form.
    return QString::fromLatin1(bytes.toBase64());
}
} // namespace

void ViewController::addDroppedFiles(const QPointF &pos, const QString &text)
{
    const QStringList parts = text.split(QStringLiteral("file:///"), Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        const QString url =
            part.startsWith(QLatin1String("file://")) ? part : QStringLiteral("file:///") + part;
        addDropItem(pos, url.trimmed());
    }
}

BObject *ViewController::addDropItem(const QPointF &pos, const QString &text)
{
    if (!_page)
        return nullptr;
    qDebug() << Q_FUNC_INFO << "pos:" << pos << "text:" << text;
    if (text.isEmpty()) {
        qDebug() << "Mime data is empty!";
        return nullptr;
    }
    Settings *settings = Settings::instance();
    // Takes a plain path as well as a file URL. A web address has no local file and leaves the
    // path empty.
    const QString path = QUrl::fromUserInput(text).toLocalFile();
    const QFileInfo info(path);
    // Asked before the suffix is looked at, since a folder may be named like a file.
    if (info.isDir()) {
        qDebug() << "A folder was dropped:" << path;
        UserMessage::post(
            tr("%1 is a folder. Drop pictures, media or documents one by one.").arg(info.fileName()));
        return nullptr;
    }
    if (!settings->isSupportedFile(path)) {
        qDebug() << "Unsupported file type.";
        // The user is told only about a file that exists; text that names none is just logged.
        if (info.isFile())
            UserMessage::post(
                tr("%1 is not a picture, medium or document the board can show.").arg(info.fileName()));
        return nullptr;
    }
    const QString suffix = info.suffix();
    // The order of the tests decides for a suffix found in several lists: media first, then
    // pictures, Office, Flash and the document readers, and web text last.
    if (hasSuffixIn(path, settings->videoFormats()) || hasSuffixIn(path, settings->audioFormats()))
        return dropMedia(pos, path);
    // Images come first: some suffixes are both a picture and an Office format.
    const bool picture = settings->isSupportedImageSuffix(suffix);
    if (!picture && hasSuffixIn(path, settings->officeFormats())) {
        qDebug() << "Document format" << path;
        importOfficeDocument(path);
        return nullptr;
    }
    if (!picture && hasSuffixIn(path, settings->flashFormats())) {
        // addFileItem sends every suffix that does not contain SWF back to this method, so an
        // entry of flashFormats without those letters would pass between the two without end.
        addFileItem(path, pos.toPoint());
        return nullptr;
    }
    if (!picture &&
        (hasSuffixIn(path, settings->documentFormats()) || hasSuffixIn(path, settings->galleryFormats()))) {
        // The document readers accept only their own formats' contents and report the others.
        emit settings->insertFile(path, false, true);
        // Null is no failure here: the file was handed on, and there is no object to return.
        return nullptr;
    }
    BObject *object = nullptr;
    if (picture)
        object = dropImage(pos, path);
    else if (hasSuffixIn(path, settings->webFormats()))
        object = dropText(pos, path);
    if (!object) {
        qDebug() << "Error durring creation or Item not implemented:"
                 << ToolSelection::instance()->currentTool();
        return nullptr;
    }
    // A picture still loading is recorded once it has arrived, by onImageThreadedLoaded.
    auto *image = dynamic_cast<BImage *>(object);
    addObjectToPage(object, image && image->loadState() == 1);
    Selection *frame = selection();
    frame->removeSelectedItems();
    frame->addObject(object);
    return object;
}

BObject *ViewController::dropMedia(const QPointF &pos, const QString &path)
{
    const QFileInfo info(path);
    BObject *media = DropContent::isMedium(path) ? MediaFactory::make(QString(), path, true) : nullptr;
    // A null medium stays null through the cast, so a file that is no medium, one that could not
    // be made and an object of another class share the refusal below.
    auto *image = dynamic_cast<BImage *>(media);
    if (!image) {
        delete media;
        qDebug() << "Media format" << path << "not opened";
        UserMessage::post(tr("%1 cannot be played on the board.").arg(info.fileName()));
        return nullptr;
    }
    // A file that looks like a clip and opens, but holds nothing its player can play.
    const QString problem = MediaFactory::playProblem(media);
    if (!problem.isEmpty()) {
        // The medium has not reached the page yet and has no connections from here, so it can be
        // deleted at once, unlike the image in onImageThreadedLoaded.
        delete media;
        UserMessage::post(tr("%1 cannot be played on the board: %2").arg(info.fileName(), problem));
        return nullptr;
    }
    image->moveTo(pos);
    addObjectToPage(image, false);
    // A stream learns its size once it plays: the frame and the bar follow that resize.
    Selection *frame = selection();
    connect(image, SIGNAL(requestRectUpdate()), frame, SLOT(updateContentRect()));
    connect(image, SIGNAL(requestRectUpdate()), this, SLOT(updateMediaPos()));
    frame->removeSelectedItems();
    frame->addObject(image);
    return image;
}

BText *ViewController::dropText(const QPointF &pos, const QString &path)
{
    if (!DropContent::isText(path)) {
        UserMessage::post(tr("%1 holds no text.").arg(QFileInfo(path).fileName()));
        return nullptr;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qDebug() << "Unable to read" << path << file.errorString();
        return nullptr;
    }
    // The whole file is read into memory and taken as UTF-8; bytes that are not valid UTF-8 turn
    // into replacement characters.
    const QByteArray bytes = file.readAll();
    auto *text = new BText(pos.x(), pos.y(), -1, -1, QString(), QString());
    const QString suffix = QFileInfo(path).suffix();
    // A match on part of the suffix, so htm, html and xhtml all count as markup.
    if (suffix.contains(QLatin1String("HTM"), Qt::CaseInsensitive))
        text->setHtml(QString::fromUtf8(bytes));
    else
        text->setPlainText(QString::fromUtf8(bytes));
    // Not on the page yet: addDropItem places and selects it.
    return text;
}

BImage *ViewController::dropImage(const QPointF &pos, const QString &path)
{
    auto *image = new BImage;
    bool loaded = false;
    // An animated picture takes the movie path, without the threaded load and its two signals.
    if (QFileInfo(path).suffix().contains(QLatin1String("GIF"), Qt::CaseInsensitive)) {
        loaded = image->loadMovie(pos, path);
    } else {
        image->setThreaded(true);
        // Connected before the load starts, so that its end cannot be missed.
        connect(image, &BImage::requestRectUpdate, selection(), &Selection::updateContentRect);
        connect(image, &BImage::imageThreadedLoaded, this, &ViewController::onImageThreadedLoaded);
        loaded = image->loadImage(pos, path, true);
    }
    if (!loaded) {
        // The message is read from the image, so it has to be posted before the delete.
        UserMessage::post(image->loadError());
        delete image;
        return nullptr;
    }
    // For a threaded load, success here means only that loading began; whether there is a picture
    // shows in onImageThreadedLoaded.
    return image;
}

void ViewController::onImageThreadedLoaded()
{
    // Works only as a slot: called directly there is no sender, and nothing happens.
    auto *image = qobject_cast<BImage *>(sender());
    if (!image)
        return;
    if (image->pixmap().isNull()) {
        // Never recorded: the page drops it quietly and the user learns why.
        UserMessage::post(image->loadError());
        forgetObject(image);
        if (_selection)
            _selection->removeSelectedItems();
        // The page is found through the image and not through _page, since another page may have
        // been opened while the picture loaded.
        if (auto *page = qobject_cast<BPage *>(image->scene())) {
            page->removeObject(image, false);
            // A scene gives up ownership of an item it removes, which is why the image is deleted
            // by hand below.
            page->removeItem(image);
        }
        // The image is still delivering its signals.
        image->deleteLater();
        return;
    }
    // The record that addDropItem held back while the picture was loading.
    requestObjectPropertiesChanged(image);
}

void ViewController::addFileItem(QString file, QPoint pos)
{
    // A point of (0, 0) counts as no place given and becomes the middle of the view. QRect's right
    // and bottom are the last pixels inside, so a viewport of 800 by 600 gives (399, 299).
    if (pos.isNull() && _view) {
        const QRect area = _view->viewport()->rect();
        pos = QPoint((area.left() + area.right()) / 2, (area.top() + area.bottom()) / 2);
    }
    if (!QFileInfo(file).suffix().contains(QLatin1String("SWF"), Qt::CaseInsensitive)) {
        addDropItem(pos, file);
        return;
    }
    if (!_page)
        return;
    const QString path = QUrl::fromUserInput(file).toLocalFile();
    if (!DropContent::isFlash(path)) {
        UserMessage::post(tr("%1 is no Flash film.").arg(QFileInfo(path).fileName()));
        return;
    }
    // A placeholder: the film is not played here, its link opens it.
    const QPixmap icon(QStringLiteral(":/icons/icons/fileFormats/swf.png"));
    auto *placeholder = new BImage(generateUniqueId(6));
    // Centres the icon on pos: if it is 64 wide and pos.x() is 100, its left edge lies at 68.
    placeholder->setPixmap(QPointF(pos.x() - icon.width() / 2, pos.y() - icon.height() / 2), icon);
    placeholder->setHyperlink(QUrl::fromUserInput(file).toString());
    addObjectToPage(placeholder, false);
    selection()->removeSelectedItems();
    QPainterPath spot;
    // A spot one unit wide at the icon's centre is enough for the selection to meet the
    // placeholder.
    spot.addRect(QRectF(pos, QSizeF(1, 1)));
    setSelection(spot);
}

void ViewController::importOfficeDocument(const QString &path)
{
    if (!_officeImporter) {
        // Made at the first import and kept. If none can be made the pointer stays null, and the
        // next import tries again.
        _officeImporter = OfficeImportHook::create(parent());
        if (!_officeImporter) {
            UserMessage::post(tr("Office documents cannot be imported in this program."));
            return;
        }
        // The importer is known only as a QObject, so signals and slots are matched by name at run
        // time; a renamed one would fail with no more than a warning from Qt.
        connect(_officeImporter, SIGNAL(message(QString)), this, SLOT(postImporterMessage(QString)));
        connect(_officeImporter, SIGNAL(pageFile(QString)), this, SLOT(importedOfficePageFile(QString)));
        connect(_officeImporter, SIGNAL(pagesWithdrawn()), this, SLOT(withdrawImportedPages()));
    }
    // Reset before getDocument is invoked, because the call may run at once and deliver pages
    // before it returns. A withdrawal therefore concerns the latest import only.
    _importedPageIds.clear();
    _pageBeforeImport = _page ? _page->pageId() : QString();
    QMetaObject::invokeMethod(_officeImporter, "getDocument", Q_ARG(QString, path));
}

void ViewController::postImporterMessage(const QString &text)
{
    UserMessage::post(text);
}

void ViewController::reparentToolWidgets()
{
    // Only tools that already exist are moved; the chooser and the importer take the parent of the
    // moment when they are first made.
    if (_backgroundChooser)
        _backgroundChooser->showModalOver(qobject_cast<QWidget *>(parent()));
    if (_officeImporter)
        QMetaObject::invokeMethod(_officeImporter, "setWindowParent",
                                  Q_ARG(QWidget *, qobject_cast<QWidget *>(parent())));
    reparentEditingPanels();
    reparentInstruments();
    // The notebook hangs over the board or the desktop, wherever the board is shown.
    if (QWidget *notebook = toolWindow(QStringLiteral("BoardInBoard")))
        QMetaObject::invokeMethod(notebook, "reparent", Q_ARG(QWidget *, qobject_cast<QWidget *>(parent())));
    if (m_mandalaSettings)
        QMetaObject::invokeMethod(m_mandalaSettings, "reparent",
                                  Q_ARG(QWidget *, qobject_cast<QWidget *>(parent())));
}

void ViewController::importedOfficePages(const QList<QImage> &pages)
{
    // These pages exist only in memory and are encoded here, whereas importedOfficePageFile passes
    // on the bytes of a file as they are.
    for (const QImage &image : pages)
        addImportedPage(image.size(), encodedPicture(image));
}

void ViewController::importedOfficePageFile(const QString &path)
{
    // A page at 600 dpi on a large sheet stays far below this; anything bigger is no page of ours.
    constexpr qint64 largestPageFile = qint64(512) << 20;
    QFile file(path);
    QImageReader reader(path);
    // Asks the reader for the size without decoding the picture; a file it cannot make out gives
    // an invalid size and is refused below.
    const QSize size = reader.size();
    // The limit is 512 times 2 to the 20th, or 536870912 bytes; a file of exactly that size still
    // passes.
    if (!file.open(QIODevice::ReadOnly) || file.size() > largestPageFile || !size.isValid()) {
        qWarning() << "ViewController: imported page" << path << "is no picture that can be read";
        return;
    }
    addImportedPage(size, QString::fromLatin1(file.readAll().toBase64()));
}

void ViewController::addImportedPage(const QSize &size, const QString &pictureText)
{
    // Measured before setPage below, while the view still stands as the user left it; the
    // picture's corner goes to this point.
    const QPointF topLeft = _view ? _view->mapToScene(_view->viewport()->rect().topLeft()) : QPointF(0, 0);
    BDocument *document = currentDocument();
    if (!document) {
        qDebug() << "Page list manager is NULL!";
        return;
    }
    BPage *page = document->addPage(QString(), QStringLiteral("Default"));
    if (!page) {
        qDebug() << "Error adding page. Page is NULL!";
        return;
    }
    // Noted before the picture is placed, so that a page whose picture fails is withdrawn with the
    // others.
    _importedPageIds.append(page->pageId());
    // Adding the page made it current; the picture goes through the page's object factory, so
    // it becomes the board's image object, or is kept as its map where that kind is not built.
    if (_page != page)
        setPage(page);
    BProperties map;
    map.insert(Keys::ObjectId, UniqueIds::fresh(UniqueIds::Object, 6));
    map.insert(Keys::ObjectType, ToolSelection::toolName(ToolSelection::T_IMAGE));
    // One pixel becomes one scene unit: a picture of 1600 by 1200 with its corner at (0, 0) covers
    // the rectangle from there to (1600, 1200).
    map.insert(Keys::ContentRect, rectToString(QRectF(topLeft, QSizeF(size))));
    map.insert(Keys::Pixmap, pictureText);
    BObject *object = page->applyObjectProperties(map);
    if (!object)
        return;
    _currentItem = object;
    requestObjectPropertiesChanged(object);
}

void ViewController::withdrawImportedPages()
{
    BDocument *document = currentDocument();
    if (!document || _importedPageIds.isEmpty())
        return;
    BPropertiesList oldPages;
    QStringList ids;
    for (const QString &id : qAsConst(_importedPageIds)) {
        // A page deleted since the import is no longer found and is left out of both lists.
        if (BPage *page = document->pageById(id)) {
            // Taken while the pages still exist, since the undo command is built from these maps.
            oldPages += document->pageProperties(page);
            ids.append(id);
        }
    }
    // The batch is given up here, so a second signal finds nothing to withdraw.
    _importedPageIds.clear();
    if (ids.isEmpty())
        return;
    qDebug() << "ViewController: withdrawing" << ids.size() << "imported pages";
    // addImportedPage set this to a picture on one of the pages about to go.
    _currentItem = nullptr;
    auto *command = new BPageUndo(tr("Removing pages"));
    // When the push is refused the command still belongs to this method and is deleted. The pages
    // go all the same, but without an undo step and without a documentUpdate from here.
    if (!document->pushUndo(command)) {
        delete command;
    } else {
        command->setDocument(document);
        // The command only describes the deletion; the pages themselves are removed by the loop
        // below.
        command->setPagesDeletion(oldPages, BProperties());
        emit documentUpdate(command->redoProperties(), false);
    }
    for (const QString &id : qAsConst(ids))
        document->removePage(id);
    // The earlier page may be gone, or there was none and the id is empty; the document's own
    // choice of current page then stands.
    if (document->pageById(_pageBeforeImport))
        document->setCurrentPageById(_pageBeforeImport);
    // Only the pointers are compared, as _page may be one of the pages just removed; setPage
    // brings the board back in step with the document.
    if (_page != document->currentPage())
        setPage(document->currentPage());
}
