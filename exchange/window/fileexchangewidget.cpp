/*
 * Creates the file-exchange window on demand, moves it between a panel and a window of its own,
 * and switches its pages. showPage is the way in from outside: it resets the send page, picks the
 * page and then either hands the window to the presenter or places and shows it itself. m_peerType
 * decides which parts of the send page are visible, and m_chosenFiles is the list from which the
 * path field and the size label are filled.
 */
#include "exchange/window/fileexchangewidget.h"

#include "app/settings/settings.h"
#include "exchange/window/windowheader.h"
#include "widgets/customwidget.h"
#include "widgets/keyboard/keyboard.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QDebug>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QSizeGrip>
#include <QStackedWidget>
#include <QTextEdit>
#include <QTreeWidget>

namespace {
// A QPointer turns null when the window is destroyed, so the next instance() call builds a new one
// instead of returning a dangling pointer.
QPointer<FileExchangeWidget> theWindow;
const QString StorageIcons = QStringLiteral(":/storage/icons/fileexchange/");
const QString FileTypeIcons = QStringLiteral(":/fileType/icons/fileexchange/fileType/");
} // namespace

FileExchangeWidget *FileExchangeWidget::instance(QWidget *parent)
{
    if (theWindow)
        return theWindow;
    if (!parent)
        qDebug() << "FileExchange widget: warning widget parent is null";
    theWindow = new FileExchangeWidget(parent);
    return theWindow;
}

FileExchangeWidget::FileExchangeWidget(QWidget *parent) : QWidget(parent), m_homeParent(parent)
{
    // The form comes first because every later step writes into its widgets. Settings are loaded
    // before connectSignals, so filling in the stored values does not set off the slots connected
    // there.
    buildForm();
    loadSettings();
    // An invalid size keeps the pictures at their own size.
    loadPeerTypeIcons(QSize());
    loadFileKindIcons(QSize());
    m_stackedWidget->setCurrentIndex(QueuePage);
    m_header->setTitle(tr("File Exchange"));
    m_header->setMovable(true);
    m_header->setCloseVisible(true);
    m_header->setMaximizeVisible(false);
    m_header->setMinimizeVisible(false);
    setWindowTitle(tr("File Exchange"));
    setWindowFlags((parent ? Qt::Window : Qt::Dialog) | Qt::FramelessWindowHint);
    m_content->setStyleSheet(QStringLiteral(".QWidget{ background-color: rgb(236, 240, 241); }"));
    connectSignals();
    updateScale();
    readHistory();
    Keyboard::instance()->addToMonitor(this, true);
}

FileExchangeWidget::~FileExchangeWidget()
{
    // History and settings are written here because the child widgets still exist; QWidget's
    // destructor deletes them only after this body has run.
    writeHistory();
    storeSettings();
    // The rows' records go with the rows.
    for (QTreeWidget *tree : {m_sendQueue, m_receiveQueue}) {
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            delete recordOf(tree->topLevelItem(i));
    }
}

void FileExchangeWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The constructor has already scaled the form once; the first show does it again, and later
    // shows skip it.
    if (m_firstShow) {
        m_firstShow = false;
        updateScale();
    }
}

void FileExchangeWidget::embedInto(QWidget *parent)
{
    if (parent) {
        setParent(parent);
        setWindowFlags(Qt::Widget);
        m_header->hide();
        m_sizeGrip->hide();
        m_embedded = true;
        sizePageButtons();
        return;
    }
    // setParent hides the widget, so its visibility has to be read before the call and restored at
    // the end. The embedding branch above does not show the window again; that is left to the
    // caller.
    const bool shown = isVisible();
    setParent(m_homeParent, Qt::Dialog | Qt::FramelessWindowHint);
    m_header->show();
    m_sizeGrip->show();
    m_embedded = false;
    sizePageButtons();
    if (shown)
        show();
}

void FileExchangeWidget::closeWindow()
{
    close();
}

// ---- pages

void FileExchangeWidget::showPage(int page)
{
    m_filePath->clear();
    m_chosenFiles.clear();
    updateFileSizeLabel();
    m_dueDateTime->setDateTime(QDateTime::currentDateTime());
    // Only the first three pages can be asked for this way. Any other number leaves the current
    // page in place, while the resets above and the showing below still happen.
    if (page >= QueuePage && page <= HistoryPage)
        m_stackedWidget->setCurrentIndex(page);
    // Applies the type last set through setPeerType, which by itself changes nothing on the form.
    sendFileUiUpdate(m_peerType);
    if (m_presenter) {
        m_presenter(this);
        return;
    }
    placeOnScreen();
    showNormal();
    raise();
}

void FileExchangeWidget::placeOnScreen()
{
    if (m_embedded)
        return;
    const QRect area = Settings::instance()->currentScreenAvailableGeometry();
    // A window that lies wholly inside the screen stays where the user put it; otherwise it is
    // centred. On an area 1920 wide starting at 0, a window 800 wide moves to x = 560.
    if (area.isEmpty() || area.contains(frameGeometry()))
        return;
    move(area.left() + (area.width() - width()) / 2, area.top() + (area.height() - height()) / 2);
}

void FileExchangeWidget::switchPage()
{
    // One slot serves all page buttons and tells them apart by sender(), so a direct call with no
    // signal behind it changes nothing. The two send buttons share SendPage and differ only in the
    // peer type they set up first.
    QObject *button = sender();
    if (button == m_queueButton) {
        m_stackedWidget->setCurrentIndex(QueuePage);
    } else if (button == m_sendFileButton) {
        sendFileUiUpdate(PT_LOCAL);
        m_stackedWidget->setCurrentIndex(SendPage);
    } else if (button == m_historyButton) {
        m_stackedWidget->setCurrentIndex(HistoryPage);
    } else if (button == m_settingsButton) {
        m_stackedWidget->setCurrentIndex(SettingsPage);
    } else if (button == m_sendFileToDropBox) {
        sendFileUiUpdate(PT_DROPBOX);
        m_stackedWidget->setCurrentIndex(SendPage);
    } else if (button == m_dropBoxLogInButton) {
        m_stackedWidget->setCurrentIndex(DropBoxLogInPage);
    } else if (button == m_dropBoxFilesButton) {
        m_stackedWidget->setCurrentIndex(FileManagerPage);
    }
}

void FileExchangeWidget::setPeerType(int type)
{
    m_peerType = type;
}

void FileExchangeWidget::sendFileUiUpdate(int type)
{
    switch (type) {
    case PT_LOCAL:
        m_additionalData->show();
        m_peerListBox->show();
        m_settingsButton->show();
        m_filePath->clear();
        break;
    case PT_DROPBOX:
    case PT_GOOGLE_DRIVE:
    case PT_ICLOUD:
        m_additionalData->hide();
        m_peerListBox->hide();
        m_settingsButton->hide();
        break;
    default:
        qDebug() << "FileExchangeWidget: warning send file update Ui unsupported type.";
        break;
    }
    m_fileSendType->setText(peerTypeName(type));
    m_peerType = type;
    updateFileSizeLabel();
}

QString FileExchangeWidget::peerTypeName(int type)
{
    switch (type) {
    case PT_LOCAL:
        return tr("Peer To Peer");
    case PT_DROPBOX:
        return tr("Drop Box");
    case PT_GOOGLE_DRIVE:
        return tr("Google Drive");
    case PT_ICLOUD:
        return tr("iCloud");
    default:
        return QString();
    }
}

namespace {
QPixmap loadIcon(const QString &path, const QSize &size)
{
    const QPixmap icon(path);
    // QSize() has negative sides and so is not valid, which selects the unscaled picture.
    return size.isValid() ? icon.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation) : icon;
}
} // namespace

void FileExchangeWidget::loadPeerTypeIcons(const QSize &size)
{
    m_p2pIcon = loadIcon(StorageIcons + QLatin1String("p2p.png"), size);
    m_dropBoxIcon = loadIcon(StorageIcons + QLatin1String("dropBox.png"), size);
    m_googleDriveIcon = loadIcon(StorageIcons + QLatin1String("googleDrive.png"), size);
    m_iCloudIcon = loadIcon(StorageIcons + QLatin1String("iCloud.png"), size);
}

void FileExchangeWidget::loadFileKindIcons(const QSize &size)
{
    m_directoryIcon = loadIcon(FileTypeIcons + QLatin1String("directory.png"), size);
    m_fileIcon = loadIcon(FileTypeIcons + QLatin1String("file.png"), size);
}

QPixmap FileExchangeWidget::peerTypeIcon(int type) const
{
    switch (type) {
    case PT_DROPBOX:
        return m_dropBoxIcon;
    case PT_GOOGLE_DRIVE:
        return m_googleDriveIcon;
    case PT_ICLOUD:
        return m_iCloudIcon;
    default:
        return m_p2pIcon;
    }
}

// ---- the files to send

QString FileExchangeWidget::formatSize(qint64 bytes)
{
    if (bytes == 0)
        return QStringLiteral("0 B");
    static const char *const Units[] = {"B", "KB", "MB", "GB", "TB"};
    double value = double(bytes);
    int unit = 0;
    // The comparison is strict and stops at TB: 1024 stays "1024 B", 2048 becomes "2 KB" and 1536
    // becomes "1.50 KB". qAbs lets negative sizes scale the same way.
    while (qAbs(value) > 1024 && unit < 4) {
        value /= 1024;
        ++unit;
    }
    // Two decimals are shown only when the scaled value has a fraction.
    const bool whole = value == double(qint64(value));
    return QStringLiteral("%1 %2").arg(QString::number(value, 'f', whole ? 0 : 2),
                                       QLatin1String(Units[unit]));
}

void FileExchangeWidget::updateFileSizeLabel()
{
    // Sizes are read from disk on each call, and QFileInfo gives 0 for a file that does not exist,
    // so a vanished file still counts in the number but adds nothing to the total.
    qint64 total = 0;
    for (const QString &path : qAsConst(m_chosenFiles))
        total += QFileInfo(path).size();
    const int count = m_chosenFiles.size();
    m_fileSizeData->setText(
        tr("%1 in %2 %3").arg(formatSize(total)).arg(count).arg(count < 2 ? tr("file") : tr("files")));
}

void FileExchangeWidget::showChosenFiles()
{
    // The joined text is for display; the separate paths stay in m_chosenFiles, so a semicolon
    // inside a file name does not split it there.
    m_filePath->setText(m_chosenFiles.join(QLatin1Char(';')));
}

void FileExchangeWidget::chooseFiles(const QStringList &files)
{
    m_chosenFiles = files;
    if (files.isEmpty())
        return;
    showChosenFiles();
    updateFileSizeLabel();
}

void FileExchangeWidget::chooseFile()
{
    m_chosenFiles.clear();
    chooseFiles(QFileDialog::getOpenFileNames(this, tr("Select one or more files to send"), QString(),
                                              QStringLiteral("Files (*.*)")));
}

void FileExchangeWidget::clearSendInfo()
{
    m_annotation->setChecked(false);
    m_dueDate->setChecked(false);
    m_annotationText->clear();
}

bool FileExchangeWidget::isConfirmationRequired() const
{
    return m_requireConfirmation->isChecked();
}
