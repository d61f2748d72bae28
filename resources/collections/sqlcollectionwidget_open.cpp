// SqlCollectionWidget: placing the checked rows of a search on the current page.
#include "resources/collections/sqlcollectionwidget.h"

#include "app/settings/settings.h"
#include "board/graphicsview.h"
#include "board/viewcontroller.h"
#include "document/bimage.h"
#include "document/bpage.h"
#include "resources/collections/checkdelegate.h"
#include "resources/collections/icondelegate.h"
#include "resources/collections/sqltableview.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGraphicsSceneDragDropEvent>
#include <QImageReader>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QUrl>

#include <cmath>

namespace {
// Index of the result column whose text may give a picture's size as "width,height", such as
// "640,480".
constexpr int SizeColumn = 7;
// A picture larger than this on a side is no collection item: the row is passed over.
constexpr int MaxPictureSide = 100000;

// A file named in the database that is not where it says: the part from "Collections" on is looked
// for in this computer's resource folder.
QString correctedPath(const QString &path, const QString &resources)
{
    if (QFileInfo::exists(path))
        return path;
    // The first match counts, whatever its case: with resources "D:/Res/", the path
    // "C:/Old/Collections/Pets/cat.png" becomes "D:/Res/Collections/Pets/cat.png". No separator is
    // put in between, so resources has to end with a slash.
    const int at = path.indexOf(QLatin1String("Collections"), 0, Qt::CaseInsensitive);
    if (at < 0) {
        qDebug() << "Collection, failed to correct path.";
        return QString();
    }
    const QString corrected = resources + path.mid(at);
    if (!QFileInfo::exists(corrected))
        qDebug() << "Failed to correct path, file is missing:" << corrected;
    return corrected;
}

// Two comma-separated parts are taken as the size, so "640, 480" gives 640 x 480 without opening
// the file; otherwise the image file itself is asked. Text that is no number gives 0 and an
// unreadable file an invalid size, and placeCheckedRows passes over both.
QSize pictureSize(const QString &sizeText, const QString &path)
{
    const QStringList parts = sizeText.split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (parts.size() == 2)
        return QSize(parts.at(0).trimmed().toInt(), parts.at(1).trimmed().toInt());
    return QImageReader(path).size();
}
} // namespace

// Serves several buttons and tells them apart by sender(): Reset clears the ticks and leaves the
// window open, YesToAll ticks everything and then goes on like a plain open.
void SqlCollectionWidget::openFiles()
{
    QObject *origin = sender();
    if (origin == m_openButtons->button(QDialogButtonBox::Reset)) {
        if (m_checkDelegate)
            m_checkDelegate->clearSelections();
        return;
    }
    if (origin == m_openButtons->button(QDialogButtonBox::YesToAll) && m_checkDelegate)
        m_checkDelegate->selectAll();
    // With no result at all there is nothing to complain about, so the window simply closes.
    if (m_model && m_model->rowCount() > 0) {
        int checked = 0;
        for (int row = 0; row < m_model->rowCount(); ++row)
            checked += m_checkDelegate && m_checkDelegate->checkState(row) > 0 ? 1 : 0;
        if (checked == 0) {
            QMessageBox box(QMessageBox::NoIcon, QString(), tr("No objects selected..."), QMessageBox::Cancel,
                            this);
            box.exec();
            return;
        }
        placeCheckedRows();
    }
    ViewController *board = ViewController::instance();
    if (board) {
        board->updatePagesList();
        board->requestObjectPropertiesChanged(static_cast<BObject *>(nullptr));
    }
    qDebug() << "Sql search widget now closed or cancelled";
    // Deletion waits for the event loop because this slot is still running on the object, called
    // from one of its buttons.
    hide();
    close();
    deleteLater();
}

// Relies on openFiles having counted at least one ticked row: the delegate then exists and n is at
// least 1, which keeps k from being 0 in the divisions below.
void SqlCollectionWidget::placeCheckedRows()
{
    ViewController *board = ViewController::instance();
    BPage *page = board ? board->page() : nullptr;
    if (!page)
        return;
    // Every row of the result, not only those fetched for the table so far.
    while (m_model->canFetchMore())
        m_model->fetchMore();
    const int rows = m_model->rowCount();
    int n = 0;
    for (int row = 0; row < rows; ++row)
        n += m_checkDelegate->checkState(row) > 0 ? 1 : 0;
    // The grid has k + 1 columns and k lines, enough for n cells. Five rows give k = 3, so 4
    // columns by 3 lines; in a view of 800 x 600 a cell is 197 x 196.
    const int k = int(std::ceil(std::sqrt(double(n))));
    const QWidget *view = board->view();
    const int w = view ? view->width() : 800;
    const int h = view ? view->height() : 600;
    const int cellWidth = (w - 10) / (k + 1);
    const int cellHeight = (h - 10) / k;
    const QString resources =
        QString(Settings::instance()->resourcePath()).replace(QLatin1Char('\\'), QLatin1Char('/'));
    qDebug() << "Collection path:" << resources;

    BObjectList placed;
    int cell = 0;
    for (int row = 0; row < rows; ++row) {
        if (m_checkDelegate->checkState(row) <= 0)
            continue;
        const int column = cell % (k + 1);
        const int line = cell / (k + 1);
        ++cell;
        const QString path =
            correctedPath(m_model->index(row, IconDelegate::PathColumn).data().toString(), resources);
        if (path.isEmpty())
            continue;
        const QString type = m_model->index(row, IconDelegate::TypeColumn).data().toString();
        const QString sizeText = m_model->index(row, SizeColumn).data().toString();
        if (type == QLatin1String("Image")) {
            const QSize size = pictureSize(sizeText, path);
            // A size of 0 (or none, or an absurd one) cannot be fitted into a cell: the row is passed over.
            if (size.width() <= 0 || size.height() <= 0 || size.width() > MaxPictureSide ||
                size.height() > MaxPictureSide) {
                qDebug() << "Collection: no usable picture size for" << path << sizeText;
                continue;
            }
            // The tighter side decides, less 5 percent as a gap: 1000 x 500 in a cell of 197 x 196
            // gives about 0.187, so 187 x 93. Small pictures are enlarged the same way.
            const float s =
                std::min(float(cellWidth) / float(size.width()), float(cellHeight) / float(size.height())) *
                0.95f;
            const QRectF rect(column * cellWidth + 10, line * cellHeight + 10, int(size.width() * s),
                              int(size.height() * s));
            if (BImage *image = page->addImage(rect, path, QString()))
                placed.append(image);
            continue;
        }
        // Other types reach the page as a drop event at the cell's corner. The event queue owns
        // the posted event but not its mime data, whose deletion is therefore queued after the
        // event and comes once the drop has been handled.
        auto *mime = new QMimeData;
        const QUrl url = QUrl::fromUserInput(path);
        mime->setUrls({url});
        mime->setText(url.toString());
        mime->setParent(page);
        auto *event = new QGraphicsSceneDragDropEvent(QEvent::GraphicsSceneDrop);
        event->setMimeData(mime);
        event->setScenePos(QPointF(column * cellWidth + 10, line * cellHeight + 10));
        QCoreApplication::postEvent(page, event);
        QMetaObject::invokeMethod(mime, &QObject::deleteLater, Qt::QueuedConnection);
    }
    // Holds just the images added directly; objects made from the posted drops do not exist yet at
    // this point.
    board->recordAddedObjects(placed);
}
