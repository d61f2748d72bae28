// ViewController: a selected object saved as a picture or a one-page PDF.
#include "board/viewcontroller.h"

#include "app/services/usermessage.h"
#include "app/settings/settings.h"
#include "board/selection.h"
#include "document/bimage.h"
#include "document/bobject.h"

#include <QDebug>
#include <QFileDialog>
#include <QGraphicsItem>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>

namespace {
// A4 at this resolution is the page the picture is fitted to.
const int pdfResolution = 91;
} // namespace

void ViewController::itemExport()
{
    // The empty name is what makes the other overload ask for a file.
    itemExport(QString());
}

// Exports the first selected object only, however many are selected. A given name is used as it
// stands, without dialog or added extension; an empty one opens the save dialog.
void ViewController::itemExport(QString saveName)
{
    const BObjectList selected = selection()->selectedObjects();
    BObject *target = selected.isEmpty() ? nullptr : selected.first();
    if (!target) {
        qDebug() << "Error: image object is NULL!";
        return;
    }
    bool transparent = false;
    QString name = saveName;
    if (name.isEmpty()) {
        Settings *settings = Settings::instance();
        QFileDialog dialog(qobject_cast<QWidget *>(parent()), tr("Save File"), settings->savePath(),
                           settings->imageSaveFilter({QStringLiteral("pdf")}, true));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setModal(true);
        // Cancelling the dialog leaves before anything is drawn or written.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
            qDebug() << "Error: file name is empty";
            return;
        }
        // The extension is completed before the PNG test, because that test is given the final
        // name.
        name = exportFileName(dialog.selectedFiles().first(), dialog.selectedNameFilter());
        transparent = settings->isPngFile(name);
        if (!transparent) {
            // The message only informs: the export goes on afterwards with the chosen format.
            UserMessage::post(
                tr("The format you have chosen does not support transparency.\nIf you image has a "
                   "transparent background this will show as black.\nChoose another format (e.g "
                   "PNG) to preserve transparency."));
            qDebug() << "After show message";
        }
    }
    exportObject(target, name, transparent);
}

QString ViewController::exportFileName(const QString &chosen, const QString &filter)
{
    // Captures what stands between "(*" and the closing bracket: "PNG (*.png)" gives ".png", so
    // "note" becomes "note.png" and "note.png" stays. Each filter must hold a single pattern,
    // since "(*.png *.jpg)" would be captured whole as ".png *.jpg".
    static const QRegularExpression extension(QStringLiteral(".+?\\(\\*(.+?)\\)$"));
    const QRegularExpressionMatch match = extension.match(filter);
    const QString suffix = match.hasMatch() ? match.captured(1) : QString();
    // Case matters: "note.PNG" under the PNG filter becomes "note.PNG.png".
    if (!suffix.isEmpty() && !chosen.endsWith(suffix))
        return chosen + suffix;
    return chosen;
}

QImage ViewController::objectPicture(BObject *object, bool transparent)
{
    if (!object)
        return QImage();
    // An image object hands over its own picture, so the transparent flag and the background fill
    // play no part for it.
    if (object->objectType() == ToolSelection::T_IMAGE) {
        if (auto *image = dynamic_cast<BImage *>(object))
            return image->toImage();
    }
    QGraphicsItem *item = object->graphicsItem();
    if (!item)
        return QImage();
    const QRectF area = item->sceneBoundingRect();
    // The size is rounded to whole pixels: an area of 120.4 by 80.6 gives a picture of 120 by 81.
    QImage picture(area.size().toSize(), QImage::Format_ARGB32);
    // An empty area gives a null image, which cannot be painted on; the caller reports it.
    if (picture.isNull())
        return picture;
    // A new QImage holds undefined pixels, so it has to be filled before painting, even when
    // transparent.
    picture.fill(transparent ? Qt::transparent : Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // Moves the object's top left corner to the picture's origin: an object at (200, 150) is
    // painted from (0, 0).
    paintObject(&painter, object, QTransform::fromTranslate(-area.x(), -area.y()));
    return picture;
}

bool ViewController::exportObject(BObject *object, const QString &name, bool transparent)
{
    const QImage picture = objectPicture(object, transparent);
    if (name.isEmpty())
        return false;
    if (picture.isNull()) {
        qDebug() << "Error: null pixmap!";
        return false;
    }
    // Only the last three letters are compared, in either case, so "a.PDF" is written as a PDF
    // too. Other names leave the format to QImage, which picks it from the extension.
    if (name.endsWith(QLatin1String("pdf"), Qt::CaseInsensitive))
        return writePdf(picture, name);
    if (!picture.save(name)) {
        qDebug() << "Error: unable save picture to:" << name;
        return false;
    }
    qDebug() << "Picture saved to:" << name;
    return true;
}

bool ViewController::writePdf(const QImage &picture, const QString &name)
{
    QPdfWriter writer(name);
    // Page size and resolution come before the fitting, because the writer's width and height in
    // pixels depend on both.
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setResolution(pdfResolution);
    QImage fitted = picture;
    // Shrinks but never enlarges, keeping the proportions. The height is tested on the already
    // narrowed picture: on a page of 700 by 1000, a picture of 1400 by 3000 becomes 700 by 1500,
    // then about 467 by 1000.
    if (fitted.width() > writer.width())
        fitted = fitted.scaledToWidth(writer.width(), Qt::SmoothTransformation);
    if (fitted.height() > writer.height())
        fitted = fitted.scaledToHeight(writer.height(), Qt::SmoothTransformation);
    QPainter painter;
    // This is where a file that cannot be opened for writing shows up.
    if (!painter.begin(&writer)) {
        qDebug() << "Error: unable save picture to:" << name;
        return false;
    }
    painter.drawImage(QPointF(0, 0), fitted);
    // Ending the painter finishes the PDF, so it comes before the success message.
    painter.end();
    qDebug() << "Picture saved to:" << name;
    return true;
}
