// MainWindow: exporting the document to PDF and pictures, printing, and the presentation export.
#include "app/mainwindow/mainwindow.h"

#include "app/services/usermessage.h"
#include "app/settings/settings.h"
#include "board/graphicsview.h"
#include "document/bdocument.h"
#include "document/bobject.h"
#include "document/bpage.h"
#include "panels/saveimagedialog.h"

#include <QDebug>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageWriter>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QScreen>
#include <QSet>
#include <QWindow>

namespace {

// A board view that paints a page's background where it is told to.
class BackgroundPainter : public GraphicsView
{
public:
    // The using declaration below makes drawBackground callable from renderPage; QGraphicsView
    // itself declares it protected.
    BackgroundPainter() : GraphicsView(nullptr, ToolSelection::instance()) {}
    using GraphicsView::drawBackground;
};

// The page's background over the target, then its scene keeping the aspect ratio. What the board
// lays over its current page (the selection frame, the origin mark) is left out.
void renderPage(QPainter &painter, BPage *page, const QRectF &target)
{
    BackgroundPainter background;
    background.setBackground(page->background());
    background.resize(target.size().toSize());
    // drawBackground may change the painter's pen, brush or transform; saving and restoring keeps
    // such changes out of the scene rendering further down.
    painter.save();
    background.drawBackground(&painter, target);
    painter.restore();

    // The graphics items that belong to the page's objects. Top-level items outside this set count
    // as board decoration and are hidden below.
    QSet<QGraphicsItem *> objects;
    for (BObject *object : page->objects()) {
        if (object->graphicsItem())
            objects.insert(object->graphicsItem());
    }
    QList<QGraphicsItem *> hidden;
    for (QGraphicsItem *item : page->items()) {
        // Child items are skipped because they disappear with their parent. Items already
        // invisible are not recorded, so the loop at the end does not switch on something that was
        // hidden before the call.
        if (!item->parentItem() && !objects.contains(item) && item->isVisible()) {
            item->setVisible(false);
            hidden.append(item);
        }
    }
    // The null source rectangle makes Qt render the whole scene rectangle. A 1600x900 scene on an
    // 800x600 target is scaled by 0.5 and covers 800x450; the background painted above still fills
    // all of the target.
    page->render(&painter, target, QRectF(), Qt::KeepAspectRatio);
    for (QGraphicsItem *item : qAsConst(hidden))
        item->setVisible(true);
}

} // namespace

// The bar is centred over the window and shown at once. The caller owns it and deletes it when its
// loop is done; a maximum of 0 gives Qt's busy indicator instead of a percentage.
QProgressBar *MainWindow::showProgressBar(int maximum)
{
    auto *bar = new QProgressBar(this);
    bar->resize(300, 30);
    bar->move((width() - bar->width()) / 2, (height() - bar->height()) / 2);
    bar->setRange(0, maximum);
    bar->show();
    return bar;
}

// Paints the pages first to last, zero-based and inclusive, on any paint device. A negative bound
// means the end of the document on that side, so -1 and -1 on five pages give 0 to 4. onlyCurrent
// filters that range and does not replace it: a current page outside it is not painted. bar may be
// null.
bool MainWindow::printPages(QPaintDevice *device, QProgressBar *bar, bool onlyCurrent, int first, int last)
{
    BDocument *document = boardDocument();
    QPainter painter;
    if (!painter.begin(device)) {
        qDebug() << "Unable to start painter";
        return false;
    }
    // Null for a device that is not a printer; such a device gets no page breaks and is measured
    // by its own width and height.
    auto *printer = dynamic_cast<QPrinter *>(device);
    if (first < 0)
        first = 0;
    // In an empty document last becomes -1 and the loop does not run.
    if (last < 0 || last >= document->pageCount())
        last = document->pageCount() - 1;
    bool pageOpen = false;
    for (int index = first; index <= last; ++index) {
        if (onlyCurrent && index != document->currentPageIndex())
            continue;
        // A break goes only between painted pages. The flag is used instead of the index because
        // onlyCurrent may skip the leading pages, and a break before the first painted one would
        // put out a blank sheet.
        if (pageOpen && printer)
            printer->newPage();
        if (bar)
            bar->setValue(index);
        const QRectF target = printer ? printer->pageRect(QPrinter::DevicePixel)
                                      : QRectF(0, 0, device->width(), device->height());
        // Only the size of the page rectangle is used: the painter's origin already lies at the
        // top left of the printable area, so keeping the rectangle's offset would apply the margin
        // twice.
        renderPage(painter, document->page(index), QRectF(QPointF(0, 0), target.size()));
        pageOpen = true;
    }
    return painter.end();
}

// With a path, as quickSave passes for a remembered PDF, the file is written without asking. With
// an empty path the user picks a name, which becomes the new quick save target.
void MainWindow::savePdfFileDialog(QString filePath)
{
    Settings *settings = Settings::instance();
    // A copy, taken before the branch below clears the live map, so that a failed write can put
    // the former target back.
    const QMap<QString, QString> before = settings->currentDocumentValues();
    QString name = filePath;
    if (name.isEmpty()) {
        const QFileInfo last(settings->lastSavePath());
        // The last saved name with its final suffix replaced: "report.final.sorvel" proposes
        // "report.final.pdf".
        const QString proposed =
            last.absolutePath() + QLatin1Char('/') + last.completeBaseName() + QStringLiteral(".pdf");
        name = QFileDialog::getSaveFileName(this, tr("Save File"), proposed,
                                            tr("Portable Document Format (*.pdf)"));
        if (name.isEmpty())
            return;
        if (!name.endsWith(QLatin1String(".pdf")))
            name += QStringLiteral(".pdf");
        settings->setLastSavePath(name);
        // A reference into the settings, so these inserts are what quickSave reads later:
        // fileExtension selects the PDF branch and filePath spares the dialog.
        QMap<QString, QString> &target = settings->currentDocumentValues();
        target.clear();
        target.insert(QStringLiteral("filePath"), name);
        target.insert(QStringLiteral("fileExtension"), QStringLiteral("PDF"));
    }
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setFullPage(true);
    // The sheet takes the proportions of the main window, and setFullPage above lets the page run
    // to its edges without margins.
    printer.setPageSize(QPageSize(QSizeF(width(), height()), QPageSize::Point));
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(name);
    QProgressBar *bar = showProgressBar(boardDocument()->pageCount());
    const bool written = printPages(&printer, bar, false, -1, -1);
    delete bar;
    if (written)
        return;
    // A quick save does not try the same file again.
    settings->currentDocumentValues() = before;
    UserMessage::post(tr("The PDF file %1 could not be written.").arg(QDir::toNativeSeparators(name)));
}

// Returns as soon as the dialog is open; the printing happens in the handler of its finished
// signal. The printer is on the heap because both the dialog and that handler use it after this
// function has returned.
void MainWindow::printFileDialog(bool onlyCurrent)
{
    auto *printer = new QPrinter(QPrinter::ScreenResolution);
    printer->setOutputFormat(QPrinter::NativeFormat);
    printer->setCreator(QStringLiteral("Kestrovi ") + QCoreApplication::applicationName());
    const int pages = boardDocument()->pageCount();
    printer->setFromTo(0, pages);
    auto *dialog = new QPrintDialog(printer, this);
    QAbstractPrintDialog::PrintDialogOptions options =
        QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize |
        QAbstractPrintDialog::PrintCollateCopies | QAbstractPrintDialog::PrintCurrentPage;
    if (!onlyCurrent)
        options |= QAbstractPrintDialog::PrintPageRange;
    dialog->setOptions(options);
    connect(dialog, &QDialog::finished, this, [this, dialog, printer, onlyCurrent, pages](int result) {
        if (result != QDialog::Accepted) {
            qDebug() << "Printing rejected";
        } else {
            // The printer counts pages from 1 and printPages from 0. Choosing 3 to 5 of 10 pages
            // gives 2 and 4. An unset range, reported as 0, becomes -1, and the checks below widen
            // it to the whole document.
            int first = printer->fromPage() - 1;
            int last = printer->toPage() - 1;
            if (first < 0 || first >= pages)
                first = 0;
            if (last < 0 || last >= pages)
                last = pages - 1;
            const bool current = onlyCurrent || dialog->printRange() == QAbstractPrintDialog::CurrentPage;
            QProgressBar *bar = showProgressBar(last);
            bar->setMinimum(first);
            const bool printed = printPages(printer, bar, current, first, last);
            delete bar;
            if (!printed)
                UserMessage::post(tr("The pages could not be printed."));
        }
        // Deferred, since this runs inside a signal of the dialog itself. Its destruction then
        // triggers the deletion of the printer.
        dialog->deleteLater();
    });
    // The dialog keeps the printer until it goes.
    connect(dialog, &QObject::destroyed, this, [printer] { delete printer; });
    dialog->open();
}

// ---- pictures

SaveImageDialog *MainWindow::imageDialog()
{
    // One dialog serves both picture commands. It is connected only on creation; connecting at
    // each call would save the pictures several times over. Because it is reused, each command
    // sets the single-page mode again before showing it.
    if (!m_imageDialog) {
        m_imageDialog = new SaveImageDialog(this);
        connect(m_imageDialog, &SaveImageDialog::saveFilesDir, this, &MainWindow::savePictures);
        connect(m_imageDialog, &SaveImageDialog::exportPageAsImage, this, &MainWindow::exportPageAsImage);
    }
    return m_imageDialog;
}

void MainWindow::savePictureFileDialog()
{
    SaveImageDialog *dialog = imageDialog();
    dialog->setSinglePage(false);
    dialog->setOutputPath(Settings::instance()->lastSavePath());
    dialog->show();
}

void MainWindow::exportPageFileDialog()
{
    SaveImageDialog *dialog = imageDialog();
    dialog->setSinglePage(true);
    dialog->setOutputPath(Settings::instance()->lastSavePath());
    dialog->show();
}

bool MainWindow::writePageImage(BPage *page, const QString &fileName)
{
    if (fileName.isEmpty()) {
        qDebug() << "File name is empty!";
        return false;
    }
    // The size comes from the dialog's settings. Going through imageDialog() creates the dialog if
    // none has been opened yet, so the member is not read while null.
    QImage image(imageDialog()->imageSize(), QImage::Format_ARGB32);
    // A new QImage holds uninitialised pixels, so it has to be filled before painting.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderPage(painter, page, QRectF(QPointF(0, 0), QSizeF(image.size())));
    // The painter must let go of the image before the writer reads it.
    painter.end();
    QImageWriter writer(fileName);
    if (!writer.write(image)) {
        qDebug() << "MainWindow: unable to write" << fileName << writer.errorString();
        return false;
    }
    return true;
}

// Reached from the dialog and from quickSave, which passes the remembered values. The strings are
// taken by value, so clearing the settings map below does not touch them.
void MainWindow::savePictures(QString directoryPath, QString suffix, QString prefix)
{
    qDebug() << "MainWindow::savePictures" << directoryPath;
    if (directoryPath.isEmpty())
        return;
    Settings *settings = Settings::instance();
    QMap<QString, QString> &target = settings->currentDocumentValues();
    target.clear();
    // No file gets exactly this name, as the pictures carry a number. It is stored because
    // quickSave opens a dialog when filePath is empty; the separate directory, suffix and prefix
    // entries are what it passes back here.
    target.insert(QStringLiteral("filePath"),
                  directoryPath + QLatin1Char('/') + prefix + QLatin1Char('.') + suffix);
    target.insert(QStringLiteral("fileImageDir"), directoryPath);
    target.insert(QStringLiteral("fileImageSuffix"), suffix);
    target.insert(QStringLiteral("fileImagePreffix"), prefix);
    target.insert(QStringLiteral("fileExtension"), QStringLiteral("IMAGE"));
    settings->setLastSavePath(directoryPath + QLatin1Char('/') + prefix);

    QString folder = directoryPath;
    if (!folder.endsWith(QLatin1Char('/')) && !folder.endsWith(QDir::separator()))
        folder += QDir::separator();
    BDocument *document = boardDocument();
    QProgressBar *bar = showProgressBar(document->pageCount());
    // Failures are collected so that one unwritable picture does not stop the remaining pages, and
    // the user gets a single message.
    QStringList failed;
    int number = 0;
    for (int index = 0; index < document->pageCount(); ++index) {
        bar->setValue(index);
        QString name;
        // The number runs on across pages and skips names already taken, so existing pictures are
        // not overwritten. With page_0.png and page_1.png present, the first page is written as
        // page_2.png and the next search starts at 3. It is therefore not the page index.
        do {
            name = folder + prefix + QLatin1Char('_') + QString::number(number++) + QLatin1Char('.') + suffix;
        } while (QFileInfo::exists(name));
        if (!writePageImage(document->page(index), name))
            failed.append(QDir::toNativeSeparators(name));
    }
    delete bar;
    if (!failed.isEmpty())
        UserMessage::post(tr("%n picture(s) could not be written: %1", nullptr, failed.size())
                              .arg(failed.join(QStringLiteral(", "))));
}

// Writes the current page to exactly the path given and leaves the quick save target alone, unlike
// savePictures.
void MainWindow::exportPageAsImage(QString path)
{
    if (path.isEmpty()) {
        qDebug() << "File name is empty!";
        return;
    }
    if (!writePageImage(boardDocument()->currentPage(), path))
        UserMessage::post(tr("The picture %1 could not be written.").arg(QDir::toNativeSeparators(path)));
}

// Chooses and remembers its target as savePdfFileDialog does, then renders each page to an image
// and hands the whole list to the presentation writer. All the images stay in memory until it has
// finished.
void MainWindow::savePptxPresentation(QString fileName)
{
    Settings *settings = Settings::instance();
    QString name = fileName;
    if (name.isEmpty()) {
        const QFileInfo last(settings->lastSavePath());
        const QString proposed =
            last.absolutePath() + QLatin1Char('/') + last.completeBaseName() + QStringLiteral(".pptx");
        name = QFileDialog::getSaveFileName(this, tr("Save File"), proposed,
                                            tr("Presentation File Format (*.pptx)"));
        if (name.isEmpty())
            return;
        if (!name.endsWith(QLatin1String(".pptx")))
            name += QStringLiteral(".pptx");
        settings->setLastSavePath(name);
        QMap<QString, QString> &target = settings->currentDocumentValues();
        target.clear();
        target.insert(QStringLiteral("filePath"), name);
        target.insert(QStringLiteral("fileExtension"), QStringLiteral("PPTX"));
    }

    BDocument *document = boardDocument();
    // windowHandle() is null until the window has a native counterpart, hence the fallback to the
    // primary screen and then to fixed values.
    const QScreen *screen = windowHandle() && windowHandle()->screen() ? windowHandle()->screen()
                                                                       : QGuiApplication::primaryScreen();
    const QSize screenSize = screen ? screen->size() : QSize(1920, 1080);
    const int dpi = screen ? int(screen->logicalDotsPerInch()) : 96;
    QProgressBar *bar = showProgressBar(document->pageCount());
    QVector<QImage> images;
    for (int index = 0; index < document->pageCount(); ++index) {
        bar->setValue(index);
        BPage *page = document->page(index);
        m_presentationWriter.setMaximumSlideSize(screenSize);
        const QSize maximum = m_presentationWriter.getMaximumSlideSize();
        qDebug() << "Maximum slide size: " << maximum;
        // Width and height are capped separately. With a maximum of 1920x1080, a 2400x1000 page
        // gets a 1920x1000 image; renderPage scales the scene by 0.8 to 1920x800, and the rest
        // shows the background.
        const QSize size(qMin(maximum.width(), int(page->sceneRect().width())),
                         qMin(maximum.height(), int(page->sceneRect().height())));
        QImage image(size, QImage::Format_ARGB32);
        // JPEG keeps no transparency; where a page has no background the board shows white.
        image.fill(Qt::white);
        QPainter painter(&image);
        renderPage(painter, page, QRectF(QPointF(0, 0), QSizeF(size)));
        painter.end();
        images.append(image);
        qDebug() << "Image size: " << image.size();
    }
    qDebug() << "Image list size: " << images.size();
    qDebug() << "Dots per inch is " << dpi << ".Screen size is" << screenSize << ".";
    QSize slideSize = screenSize;
    const bool written = m_presentationWriter.createPresentation(name, images, slideSize, dpi);
    delete bar;
    if (!written)
        UserMessage::post(
            tr("The presentation %1 could not be written.").arg(QDir::toNativeSeparators(name)));
}
