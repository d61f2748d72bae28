// FileExchangeWidget: the settings page, the values it keeps in the settings, and the scale.
#include "exchange/window/fileexchangewidget.h"

#include "app/settings/settings.h"
#include "exchange/window/queuerow.h"
#include "widgets/captionfit.h"
#include "widgets/customcheckbox.h"
#include "widgets/customwidget.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QDebug>
#include <QEvent>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>

namespace {
constexpr qint64 MegaByte = 1048576;
}

void FileExchangeWidget::loadSettings()
{
    // Before the controls are connected: nothing is written back.
    const Settings *settings = Settings::instance();
    m_fileSavePath->setText(settings->defaultFileSavePath());
    m_notifyAboutDueDate->setChecked(settings->notifyAboutHistoryTask());
    m_maxFileSize->setValue(
        int(qBound<qint64>(0, settings->maxFileSize() / MegaByte, m_maxFileSize->maximum())));
    m_requireConfirmation->setChecked(settings->requireConfirmation());
    m_udp->setChecked(settings->fileExchangeUseUDP());
    m_speedLimit->setValue(settings->speedLimit());
    m_udpBroadcast->setChecked(!settings->fileExchangeUseMulticast());
    m_udpMulticast->setChecked(settings->fileExchangeUseMulticast());
    loadDropBoxSettings();
}

void FileExchangeWidget::storeSettings()
{
    Settings::instance()->setNotifyAboutHistoryTask(m_notifyAboutDueDate->isChecked());
    storeDropBoxSettings();
}

void FileExchangeWidget::maxFileSendSizeChanged(int value)
{
    Settings::instance()->setMaxFileSize(qint64(value) * MegaByte);
}

void FileExchangeWidget::speedLimitChanged(int value)
{
    Settings::instance()->setSpeedLimit(value);
}

void FileExchangeWidget::requireConfirmToggled(bool checked)
{
    Settings::instance()->setRequireConfirmation(checked);
}

void FileExchangeWidget::udpToggled(bool checked)
{
    Settings::instance()->setFileExchangeUseUDP(checked);
}

void FileExchangeWidget::udpMulticastToggled(bool checked)
{
    Settings::instance()->setFileExchangeUseMulticast(checked);
}

void FileExchangeWidget::getSavePath()
{
    if (m_lastSaveDir.isEmpty())
        m_lastSaveDir = Settings::instance()->savePath();
    const QString folder =
        QFileDialog::getExistingDirectory(this, tr("Select save directory"), m_lastSaveDir,
                                          QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    if (folder.isEmpty())
        return;
    m_lastSaveDir = folder;
    // The Dropbox page's button chooses where downloads from Dropbox go.
    if (sender() == m_pickDropBoxSavePath) {
        Settings::instance()->setDropboxSavePath(folder);
        m_dropBoxSavePath->setText(folder);
        return;
    }
    Settings::instance()->setDefaultFileSavePath(folder);
    m_fileSavePath->setText(folder);
}

// ---- the scale

namespace {
// What a widget measured before the scale first touched it. Every run sizes from there, so the
// window built at a scale and shown afterwards, or rescaled again and again, is scaled once.
double unscaled(QWidget *widget, const char *key, double current)
{
    const QVariant kept = widget->property(key);
    if (kept.isValid())
        return kept.toDouble();
    widget->setProperty(key, current);
    return current;
}

const char BaseFontPixels[] = "lumoraUnscaledFontPixels";
const char BaseFontPoints[] = "lumoraUnscaledFontPoints";
const char BaseHeight[] = "lumoraUnscaledHeight";
} // namespace

void FileExchangeWidget::scaleFonts(double factor)
{
    QList<QWidget *> widgets;
    for (QWidget *each : findChildren<QWidget *>()) {
        if (qobject_cast<QLabel *>(each) || qobject_cast<QLineEdit *>(each) ||
            qobject_cast<QTextEdit *>(each) || qobject_cast<QCheckBox *>(each) ||
            qobject_cast<QAbstractSpinBox *>(each) || qobject_cast<QGroupBox *>(each) ||
            qobject_cast<QToolButton *>(each) || qobject_cast<QHeaderView *>(each))
            widgets.append(each);
    }
    // Every size is kept before any font is set: a child inherits its parent's new font at once.
    QList<QPair<double, double>> sizes;
    for (QWidget *each : qAsConst(widgets)) {
        const QFont font = each->font();
        sizes.append({unscaled(each, BaseFontPixels, font.pixelSize()),
                      unscaled(each, BaseFontPoints, font.pointSizeF())});
    }
    for (int i = 0; i < widgets.size(); ++i) {
        QWidget *each = widgets.at(i);
        QFont font = each->font();
        if (sizes.at(i).first > 0)
            font.setPixelSize(qMax(1, int(sizes.at(i).first * factor)));
        else if (sizes.at(i).second > 0)
            font.setPointSizeF(sizes.at(i).second * factor);
        else
            qDebug() << "FileExchangeWidget: unable to set font size.";
        each->setFont(font);
    }
}

void FileExchangeWidget::updateScale()
{
    // The factor itself, not the change ratio: sizes start from the unscaled ones each time.
    const double s = Settings::instance()->uiScale();
    for (CustomWidget *button : qAsConst(m_pageButtons))
        button->setMinMaxHeight(int(unscaled(button, BaseHeight, button->minimumHeight()) * s));
    sizePageButtons();
    scaleFonts(s);
    for (CustomWidget *kit : findChildren<CustomWidget *>()) {
        if (kit->objectName().isEmpty() || kit->objectName().contains(QLatin1String("page_")) ||
            m_pageButtons.contains(kit))
            continue;
        if (auto *box = qobject_cast<CustomCheckBox *>(kit)) {
            if (box->height() < 0)
                qDebug() << "Warning: widget height < 0";
            box->setMinMaxHeight(int(unscaled(box, BaseHeight, qMax(0, box->height())) * s));
        }
    }
    // The fonts were scaled above: the peer-type icons keep to the height of a row's text.
    for (QTreeWidget *tree : {m_sendQueue, m_receiveQueue, m_peerList, m_remoteFileList}) {
        const int side = qRound(tree->fontMetrics().height() * 1.2);
        tree->setIconSize(QSize(side, side));
    }
    // A row shows its picture at the picture's own size.
    loadPeerTypeIcons(m_sendQueue->iconSize());
    loadFileKindIcons(m_remoteFileList->iconSize());
    // The file's name takes the room the other columns leave, so that all of them fit the panel;
    // they are as wide as their titles in the font now shown.
    for (QTreeWidget *tree : {m_sendQueue, m_receiveQueue}) {
        QHeaderView *header = tree->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(QueueRow::FileColumn, QHeaderView::Stretch);
        for (int column = 0; column < tree->columnCount(); ++column) {
            if (column != QueueRow::FileColumn)
                tree->setColumnWidth(column, header->sectionSizeHint(column));
        }
        tree->setColumnWidth(QueueRow::TypeColumn, qMax(header->sectionSizeHint(QueueRow::TypeColumn),
                                                        tree->iconSize().width() + 12));
        tree->setColumnWidth(QueueRow::ProgressColumn,
                             qMax(header->sectionSizeHint(QueueRow::ProgressColumn), 100));
    }
    m_chooseFile->setMinMaxHeight(m_filePath->sizeHint().height());
    m_chooseFile->setTextPixelSize(qMax(1, m_chooseFile->minimumHeight() / 2));
    fitToText(m_chooseFile);
    for (CustomWidget *button : qAsConst(m_queueActions)) {
        button->setTextPixelSize(qMax(1, int(button->minimumHeight() * 0.7)));
        fitToText(button);
    }
    m_clearHistory->setTextPixelSize(qMax(1, int(m_clearHistory->minimumHeight() * 0.7)));
    fitToText(m_clearHistory);
    // The label fonts scaled above include the page buttons' captions.
    fitPageCaptions();
}

void FileExchangeWidget::fitToText(CustomWidget *button)
{
    // The kit's buttons take no width from their caption: as wide as it, with a margin each side.
    const int margin = qMax(6, button->minimumHeight() / 3);
    button->setTextElided(true);
    button->setMinMaxWidth(QFontMetrics(button->textFont()).horizontalAdvance(button->text()) + 2 * margin);
}

void FileExchangeWidget::sizePageButtons()
{
    if (m_embedded) {
        // In the panel the row shares the panel's width evenly, however wide the panel is.
        for (CustomWidget *button : qAsConst(m_pageButtons)) {
            button->setMinimumWidth(0);
            button->setMaximumWidth(QWIDGETSIZE_MAX);
            button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        }
    } else {
        // On its own the window is as wide as the row needs: each button as wide as the widest
        // caption at its full size.
        const int pixels = pageCaptionPixels();
        int widest = 0;
        for (CustomWidget *button : qAsConst(m_pageButtons)) {
            QFont font = button->textFont();
            font.setPixelSize(pixels);
            widest =
                qMax(widest, QFontMetrics(font).horizontalAdvance(button->text()) + button->textMarginLeft() +
                                 button->textMarginRight() + 2 * pageCaptionAir(button));
        }
        for (CustomWidget *button : qAsConst(m_pageButtons))
            button->setMinMaxWidth(widest);
    }
    fitPageCaptions();
}

void FileExchangeWidget::fitPageCaptions()
{
    // One size for the whole row: the largest at which every caption is whole.
    const int pixels = pageCaptionPixels();
    int fitted = pixels;
    for (CustomWidget *button : qAsConst(m_pageButtons)) {
        const int room = button->contentsRect().width() - button->textMarginLeft() -
                         button->textMarginRight() - 2 * pageCaptionAir(button);
        fitted = qMin(fitted, captionPixelSize(button->textFont(), button->text(), pixels, room));
    }
    for (CustomWidget *button : qAsConst(m_pageButtons)) {
        button->setTextElided(true);
        button->setTextPixelSize(fitted);
    }
}

int FileExchangeWidget::pageCaptionPixels() const
{
    return qMax(1, m_pageButtons.first()->minimumHeight() / 2);
}

int FileExchangeWidget::pageCaptionAir(const CustomWidget *button)
{
    return qMax(2, button->minimumHeight() / 12);
}

bool FileExchangeWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize && m_pageButtons.contains(qobject_cast<CustomWidget *>(watched)))
        fitPageCaptions();
    return QWidget::eventFilter(watched, event);
}
