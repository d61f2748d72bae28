// ViewController: files dropped or inserted on the board, and the pages an Office import brings.
#include "board/viewcontroller.h"

#include "app/codecs.h"
#include "app/settings.h"
#include "app/usermessage.h"
#include "board/graphicsview.h"
#include "board/officeimporthook.h"
#include "board/selection.h"
#include "document/bdocument.h"
#include "document/bimage.h"
#include "document/bobject.h"
#include "document/bpage.h"
#include "document/propertykeys.h"

#include <QBuffer>
#include <QDebug>
#include <QFileInfo>
#include <QGraphicsView>
#include <QImageWriter>
#include <QUrl>
#include <QWidget>

namespace {
bool hasSuffixIn(const QString &path, const QStringList &suffixes)
{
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
    const QString path = QUrl::fromUserInput(text).toLocalFile();
    if (!settings->isSupportedFile(path)) {
        qDebug() << "Unsupported file type.";
        return nullptr;
    }
    // Images come first: some suffixes are both a picture and an Office format.
    if (hasSuffixIn(path, settings->officeFormats()) &&
        !settings->isSupportedImageSuffix(QFileInfo(path).suffix())) {
        qDebug() << "Document format" << path;
        importOfficeDocument(path);
        return nullptr;
    }
    BObject *object = nullptr;
    if (settings->isSupportedImageSuffix(QFileInfo(path).suffix()))
        object = dropImage(pos, path);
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

BImage *ViewController::dropImage(const QPointF &pos, const QString &path)
{
    auto *image = new BImage(generateUniqueId(6));
    bool loaded = false;
    if (QFileInfo(path).suffix().contains(QLatin1String("GIF"), Qt::CaseInsensitive)) {
        loaded = image->loadMovie(pos, path);
    } else {
        image->setThreaded(true);
        connect(image, &BImage::requestRectUpdate, selection(), &Selection::updateContentRect);
        connect(image, &BImage::imageThreadedLoaded, this, &ViewController::onImageThreadedLoaded);
        loaded = image->loadImage(pos, path, true);
    }
    if (!loaded) {
        UserMessage::post(image->loadError());
        delete image;
        return nullptr;
    }
    return image;
}

void ViewController::onImageThreadedLoaded()
{
    auto *image = qobject_cast<BImage *>(sender());
    if (!image)
        return;
    if (image->pixmap().isNull()) {
        // Never recorded: the page drops it quietly and the user learns why.
        UserMessage::post(image->loadError());
        forgetObject(image);
        if (_selection)
            _selection->removeSelectedItems();
        if (auto *page = qobject_cast<BPage *>(image->scene())) {
            page->removeObject(image, false);
            page->removeItem(image);
        }
        // The image is still delivering its signals.
        image->deleteLater();
        return;
    }
    requestObjectPropertiesChanged(image);
}

void ViewController::addFileItem(QString file, QPoint pos)
{
    if (pos.isNull() && _view) {
        const QRect area = _view->viewport()->rect();
        pos = QPoint((area.left() + area.right()) / 2, (area.top() + area.bottom()) / 2);
    }
    addDropItem(pos, file);
}

void ViewController::importOfficeDocument(const QString &path)
{
    if (!_officeImporter) {
        _officeImporter = OfficeImportHook::create(parent());
        if (!_officeImporter) {
            UserMessage::post(tr("Office documents cannot be imported in this program."));
            return;
        }
        connect(_officeImporter, SIGNAL(message(QString)), this, SLOT(postImporterMessage(QString)));
        connect(_officeImporter, SIGNAL(pages(QList<QImage>)), this,
                SLOT(importedOfficePages(QList<QImage>)));
    }
    QMetaObject::invokeMethod(_officeImporter, "getDocument", Q_ARG(QString, path));
}

void ViewController::postImporterMessage(const QString &text)
{
    UserMessage::post(text);
}

void ViewController::reparentToolWidgets()
{
    if (_officeImporter)
        QMetaObject::invokeMethod(_officeImporter, "setWindowParent",
                                  Q_ARG(QWidget *, qobject_cast<QWidget *>(parent())));
    reparentEditingPanels();
}

void ViewController::importedOfficePages(const QList<QImage> &pages)
{
    const QPointF topLeft = _view ? _view->mapToScene(_view->viewport()->rect().topLeft()) : QPointF(0, 0);
    BDocument *document = currentDocument();
    if (!document) {
        qDebug() << "Page list manager is NULL!";
        return;
    }
    for (const QImage &image : pages) {
        BPage *page = document->addPage(QString(), QStringLiteral("Default"));
        if (!page) {
            qDebug() << "Error adding page. Page is NULL!";
            return;
        }
        // Adding the page made it current; the picture goes through the page's object factory, so
        // it becomes the board's image object, or is kept as its map where that kind is not built.
        if (_page != page)
            setPage(page);
        BProperties map;
        map.insert(Keys::ObjectId, generateUniqueId(6));
        map.insert(Keys::ObjectType, ToolSelection::toolName(ToolSelection::T_IMAGE));
        map.insert(Keys::ContentRect, rectToString(QRectF(topLeft, QSizeF(image.size()))));
        map.insert(Keys::Pixmap, encodedPicture(image));
        BObject *object = page->applyObjectProperties(map);
        if (!object)
            continue;
        _currentItem = object;
        requestObjectPropertiesChanged(object);
    }
}
