// The OCR window's installed languages, its list of downloadable ones, and the thresholding panel.
#include "media/ocr/imageocrform.h"
#include "media/ocr/imageocrwidget.h"

#include "app/settings/settings.h"
#include "media/ocr/languageupdater.h"
#include "media/ocr/thresholds.h"
#include "widgets/customcombobox.h"
#include "widgets/customsliderwidget.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QHeaderView>
#include <QSpinBox>
#include <QToolButton>
#include <QTreeWidget>

// Keeps the installed languages in the language box, shows the downloadable ones in the settings
// tree, and previews thresholding on the picture. A scan of the language folders fills the box and
// m_installedCodes, and the tree later reads m_installedCodes to mark what is installed, so a scan
// has to come before the tree is filled. Thresholding computes from an untouched m_image into the
// preview; applying copies the preview back into m_image, cancelling repaints the preview from it.
void ImageOcrWidget::prepareLanguageList()
{
    QTreeWidget *list = m_form->tW_Langauges;
    list->setColumnCount(3);
    list->setHeaderLabels({tr("Language Name"), tr("Installed"), tr("Progress")});
    list->setAlternatingRowColors(true);
    list->setSortingEnabled(true);
    list->sortByColumn(0, Qt::AscendingOrder);
    list->setRootIsDecorated(false);
    list->setToolTip(tr("List of available languages to download"));
    // The view does not take ownership of a delegate, so the list is made its parent to have it
    // deleted along with the list.
    list->setItemDelegateForColumn(2, new LangListProgressDelegate(list));
    list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
}

QStringList ImageOcrWidget::languageFolders() const
{
    const QString application = QCoreApplication::applicationDirPath();
    // The program's own folder comes first, then the one under the settings path. The second name
    // is joined without a separator, so settingsPath() has to end with one.
    return {application + QStringLiteral("/tessdata"),
            Settings::instance()->settingsPath() + QStringLiteral("tessdata")};
}

void ImageOcrWidget::setSystemLanguageFolder(const QString &folder)
{
    m_systemLanguageFolder = folder;
    searchForLanguageFiles();
}

// Rebuilds the box and the list of codes from scratch, so it can be called again whenever the
// folders change. The selection is not kept: the first language becomes the current one.
void ImageOcrWidget::searchForLanguageFiles()
{
    CustomComboBox *box = m_form->cB_Languages;
    box->clear();
    m_installedCodes.clear();
    QStringList scanned;
    const auto addLanguage = [&](const QFileInfo &entry) {
        // The code is the file name up to its first dot: "eng.traineddata" gives "eng".
        const QString code = entry.fileName().section(QLatin1Char('.'), 0, 0);
        m_installedCodes << code;
        // The engine's orientation data finds how a page is turned; it reads no text.
        if (code == QLatin1String("osd"))
            return;
        // The folder goes in as the row's data and the code one role higher; applyLanguage() reads
        // both back from these roles, so the two places have to change together.
        box->addItem(m_updater->languageName(code), entry.absolutePath());
        box->setItemData(box->count() - 1, code, Qt::UserRole + 1);
    };
    for (const QString &folder : languageFolders()) {
        // Remembered as an absolute path so that a system folder equal to one of our own is
        // recognised below and not listed twice.
        scanned << QDir(folder).absolutePath();
        const QFileInfoList entries = QDir(folder).entryInfoList();
        for (const QFileInfo &entry : entries) {
            if (!entry.isFile())
                continue;
            // A leftover of a download that did not finish. suffix() is the part after the last
            // dot, so "eng.traineddata.download" lands here and not among the languages.
            if (entry.suffix() == QLatin1String("download")) {
                if (QFile::remove(entry.filePath()))
                    qDebug() << "ImageOcrWidget: removed partially downloaded language file."
                             << entry.filePath();
                else
                    qDebug() << "ImageOcrWidget: error unable to remove partially downloaded language file."
                             << entry.filePath();
            } else if (entry.suffix() == QLatin1String("traineddata")) {
                addLanguage(entry);
            }
        }
    }
    // The system's folder belongs to the package manager: only read, and a language downloaded
    // into our own folder takes the place of the system's copy.
    if (!m_systemLanguageFolder.isEmpty() && !scanned.contains(QDir(m_systemLanguageFolder).absolutePath())) {
        const QFileInfoList entries =
            QDir(m_systemLanguageFolder).entryInfoList({QStringLiteral("*.traineddata")}, QDir::Files);
        for (const QFileInfo &entry : entries) {
            if (!m_installedCodes.contains(entry.fileName().section(QLatin1Char('.'), 0, 0)))
                addLanguage(entry);
        }
    }
    if (box->count() > 0) {
        box->setCurrentIndex(0);
    } else {
        // Without a language neither recognition nor analysis can be started.
        m_form->ocrImage->setEnabled(false);
        m_form->analyseImage->setEnabled(false);
    }
}

void ImageOcrWidget::getAvailableLangList()
{
    // Shows the list the updater already holds. During a download nothing happens, because filling
    // the tree again deletes its items, and the updater was given one of them.
    if (!m_updater->isDownloading())
        emit m_updater->remoteLanguageList(m_updater->languages);
}

void ImageOcrWidget::updateLanguagesList(QHash<QString, QString> langs)
{
    // Installed also when the language box does not offer it (the orientation data).
    const QStringList &installed = m_installedCodes;
    QList<QTreeWidgetItem *> items;
    for (auto it = langs.constBegin(); it != langs.constEnd(); ++it) {
        auto *item = new QTreeWidgetItem;
        item->setText(0, it.value());
        // The code stays with the row out of sight, as the visible text is only the language's
        // name.
        item->setData(0, Qt::UserRole, it.key());
        item->setText(1, installed.contains(it.key()) ? tr("Yes") : tr("No"));
        items << item;
    }
    // clear() deletes the old items, so no pointer to a row may be kept across this call.
    m_form->tW_Langauges->clear();
    m_form->tW_Langauges->addTopLevelItems(items);
}

void ImageOcrWidget::downloadLang()
{
    QTreeWidget *list = m_form->tW_Langauges;
    if (!list->selectedItems().isEmpty())
        m_updater->download(list->currentItem());
}

void ImageOcrWidget::cancelDownload()
{
    QTreeWidget *list = m_form->tW_Langauges;
    if (!list->selectedItems().isEmpty())
        m_updater->cancelDownload(list->currentItem());
}

void ImageOcrWidget::prepareThresholds()
{
    ImageOcrForm &f = *m_form;
    const char *names[] = {QT_TR_NOOP("Binary"),
                           QT_TR_NOOP("Binary inverted"),
                           QT_TR_NOOP("Truncate"),
                           QT_TR_NOOP("Threshold to Zero"),
                           QT_TR_NOOP("Threshold to Zero Inverted"),
                           QT_TR_NOOP("Adaptive")};
    // The row number is stored as the type: 0 is "Binary", 5 is "Adaptive". The switch in
    // threshold() relies on this order, so a new type belongs at the end of the names. The names
    // are only marked for translation above and translated here.
    for (int i = 0; i < 6; ++i)
        f.cB_ThresholdType->addItem(tr(names[i]), i);
    f.cB_ThresholdType->setCurrentIndex(0);
    f.hS_Threashold->setRange(0, 255);
    f.hS_Threashold->setValue(50);
    f.thAdaptiveOptions->hide();
}

void ImageOcrWidget::thTypeChanged(int)
{
    ImageOcrForm &f = *m_form;
    // Changing the range or the value would otherwise make the slider signal a change while the
    // panel is still being switched.
    const QSignalBlocker blocker(f.hS_Threashold);
    if (f.cB_ThresholdType->currentData().toInt() == 5) {
        f.hS_Threashold->setRange(0, 100);
        // The adaptive type reads the slider as a percentage. A value still above 100 from another
        // type, such as 200, is replaced by 16.
        if (f.hS_Threashold->value() > 100)
            f.hS_Threashold->setValue(16);
        f.thAdaptiveOptions->show();
    } else {
        f.hS_Threashold->setRange(0, 255);
        f.thAdaptiveOptions->hide();
    }
}

void ImageOcrWidget::threshold(int value)
{
    ImageOcrForm &f = *m_form;
    if (m_image.isNull())
        return;
    // Each preview starts from the unchanged picture, so moving the slider back and forth does not
    // pile one threshold on another.
    QImage copy = m_image.copy();
    switch (f.cB_ThresholdType->currentData().toInt()) {
    case 0:
        thresholdBinary(copy, value, false);
        break;
    case 1:
        thresholdBinary(copy, value, true);
        break;
    case 2:
        thresholdTruncate(copy, value);
        break;
    case 3:
        thresholdToZero(copy, value, false);
        break;
    case 4:
        thresholdToZero(copy, value, true);
        break;
    case 5:
        // The slider's 0 to 100 becomes a fraction: 16 is passed on as 0.16.
        thresholdAdaptive(copy, value / 100.0, f.sB_WindowSize->value());
        break;
    default:
        qDebug() << "ImageOcrWidget: error unsupported threashold type";
        return;
    }
    f.imagePreview->updatePixmap(QPixmap::fromImage(copy));
    // Only a move of the slider offers the change for applying or reverting; a call from elsewhere
    // just refreshes the preview.
    if (sender() == f.hS_Threashold) {
        f.pB_ThBlackApply->setEnabled(true);
        f.pB_ThBlackCancel->setEnabled(true);
    }
}

void ImageOcrWidget::applyTh()
{
    ImageOcrForm &f = *m_form;
    // From here on the thresholded picture is the one that runs read and further previews start
    // from; the former one is not kept. Converting to RGB32 gives the picture one fixed pixel
    // format, whatever format the pixmap returns.
    m_image = f.imagePreview->pixmap().toImage().convertToFormat(QImage::Format_RGB32, Qt::AvoidDither);
    if (sender() == f.pB_ThBlackApply) {
        f.pB_ThBlackApply->setEnabled(false);
        f.pB_ThBlackCancel->setEnabled(false);
    }
}

void ImageOcrWidget::cancelTh()
{
    ImageOcrForm &f = *m_form;
    // Drops the preview only: m_image was never touched by threshold(), so showing it again is all
    // that reverting takes.
    f.imagePreview->updatePixmap(QPixmap::fromImage(m_image));
    if (sender() == f.pB_ThBlackCancel) {
        f.pB_ThBlackApply->setEnabled(false);
        f.pB_ThBlackCancel->setEnabled(false);
    }
}
