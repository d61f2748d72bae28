// FileExchangeWidget: the Dropbox sign-in and account page, the Dropbox file page with its path
// bar, and the start of an upload to Dropbox.
#include "exchange/window/fileexchangewidget.h"

#include "app/settings/settings.h"
#include "exchange/dropbox/queueitem.h"
#include "exchange/window/queuerow.h"
#include "resources/cloud/dropbox/qdropboxaccount.h"
#include "widgets/customcheckbox.h"
#include "widgets/customwidget.h"

#include <QDebug>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Set on column 1 of a remote row, next to the name; it marks the row as a folder.
constexpr int FolderFlagRole = Qt::UserRole;

QLabel *named(const QString &name, const QString &text, QWidget *parent)
{
    auto *widget = new QLabel(text, parent);
    widget->setObjectName(name);
    return widget;
}

// The page is made without a parent. The caller has to put it into a stacked widget, which then
// owns it, or return it to a caller that does.
CustomWidget *themedPage(const QString &name)
{
    auto *widget = new CustomWidget;
    widget->setObjectName(name);
    widget->setThemeObject(QStringLiteral("TeacherPanel"));
    return widget;
}
} // namespace

// The page holds a second stack inside it: index 0 is the sign-in form and index 1 the account
// details. loadDropBoxSettings and signOut select 0 and showAccountInfo selects 1, so the two
// pages must be added in this order.
QWidget *FileExchangeWidget::buildDropBoxLogInPage()
{
    CustomWidget *loginPage = themedPage(QStringLiteral("page_DropBoxLogIn"));
    auto *layout = new QVBoxLayout(loginPage);
    auto *logo = new CustomWidget(loginPage);
    logo->setObjectName(QStringLiteral("customwidget"));
    logo->setIconPaths(QStringLiteral(":/storage/icons/fileexchange/dropBox.png"));
    logo->setFixedWidgetSize(64, 64);
    layout->addWidget(logo, 0, Qt::AlignHCenter);

    m_dropBoxAccount = new QStackedWidget(loginPage);
    m_dropBoxAccount->setObjectName(QStringLiteral("dropBox_AccountInfo"));
    CustomWidget *signInPage = themedPage(QStringLiteral("page_DB_SignIn"));
    auto *signIn = new QVBoxLayout(signInPage);
    signIn->addWidget(named(QStringLiteral("l_signIn"), tr("Sign in"), signInPage));
    auto *row = new QHBoxLayout;
    m_signInDropBox = makeButton(QStringLiteral("l_SignIn_DropBox"), tr("Sign in"), signInPage);
    m_signInDropBox->setMinMaxHeight(32);
    m_signInDropBox->setMinimumWidth(120);
    m_autoAuthDropBox = new CustomCheckBox(signInPage);
    m_autoAuthDropBox->setObjectName(QStringLiteral("cB_AutoAuthDropBox"));
    m_autoAuthDropBox->setText(tr("save login"));
    row->addWidget(m_signInDropBox);
    row->addWidget(m_autoAuthDropBox);
    row->addStretch();
    signIn->addLayout(row);
    QLabel *info = named(QStringLiteral("l_db_info"),
                         tr("Sorvel|Lumora does not store DropBox account credentials.\n"
                            "Click \"Sign-In\" to open the browser and log on to DropBox.\n"
                            "Make sure to allow application access to DropBox, for which\n"
                            "you will be prompted in the browser, then come back here\n"
                            "and confirm that the application was allowed."),
                         signInPage);
    info->setWordWrap(true);
    info->setAlignment(Qt::AlignJustify | Qt::AlignVCenter);
    signIn->addWidget(info, 1);
    m_dropBoxAccount->addWidget(signInPage);

    CustomWidget *accountPage = themedPage(QStringLiteral("page_DB_AccountInfo"));
    auto *grid = new QGridLayout(accountPage);
    // Adds one caption and value line and returns the value label, which showAccountInfo fills
    // later. The value spans two columns because the save-path line further down needs a third one
    // for its picker button.
    const auto pair = [accountPage, grid](int line, const QString &captionName, const QString &caption,
                                          const QString &valueName, const QString &value) {
        grid->addWidget(named(captionName, caption, accountPage), line, 0);
        QLabel *label = named(valueName, value, accountPage);
        grid->addWidget(label, line, 1, 1, 2);
        return label;
    };
    m_dbDisplayName = pair(0, QStringLiteral("label_14"), tr("Account info for:"),
                           QStringLiteral("l_DB_DisplayName"), tr("name"));
    m_dbSpaceTotal = pair(1, QStringLiteral("label_15"), tr("Total space:"),
                          QStringLiteral("l_DB_Spacetotal"), QStringLiteral("0"));
    m_dbSpaceNormal = pair(2, QStringLiteral("label_16"), tr("Normal Files:"),
                           QStringLiteral("l_DB_Space_NormalFiles"), QStringLiteral("0"));
    m_dbSpaceShared = pair(3, QStringLiteral("label_17"), tr("Shared Files:"),
                           QStringLiteral("l_DB_Space_SharedFiles"), QStringLiteral("0"));
    m_dbFreeSpace = pair(4, QStringLiteral("label_18"), tr("Free space:"), QStringLiteral("l_DB_FreeSpace"),
                         QStringLiteral("0"));
    m_dbEmail = pair(5, QStringLiteral("label_22"), tr("email:"), QStringLiteral("l_DB_Email"), QString());
    // Lets a link in the label open outside the program. showAccountInfo escapes the address
    // before setting it, so its characters are shown as text and not read as markup.
    m_dbEmail->setOpenExternalLinks(true);
    m_signOutDropBox = makeButton(QStringLiteral("l_SignOut_DropBox"), tr("Sign out"), accountPage);
    m_signOutDropBox->setMinMaxHeight(32);
    m_signOutDropBox->setMinimumWidth(120);
    grid->addWidget(m_signOutDropBox, 6, 0);
    grid->addWidget(named(QStringLiteral("l_saveLocation"), tr("Save location:"), accountPage), 7, 0);
    m_dropBoxSavePath = new QLineEdit(accountPage);
    m_dropBoxSavePath->setObjectName(QStringLiteral("lE_DropBoxSavePath"));
    m_dropBoxSavePath->setPlaceholderText(
        tr("valid path to save directory used by when downloading from DropBox"));
    grid->addWidget(m_dropBoxSavePath, 7, 1);
    m_pickDropBoxSavePath = new QToolButton(accountPage);
    m_pickDropBoxSavePath->setObjectName(QStringLiteral("tB_DropBox_PickSavePath"));
    m_pickDropBoxSavePath->setText(QStringLiteral("..."));
    grid->addWidget(m_pickDropBoxSavePath, 7, 2);
    m_overwriteOnDownload = new CustomCheckBox(accountPage);
    m_overwriteOnDownload->setObjectName(QStringLiteral("cB_DB_OverwriteFileOnDownload"));
    m_overwriteOnDownload->setText(tr("Overwrite existing file on download"));
    grid->addWidget(m_overwriteOnDownload, 8, 0, 1, 3);
    // Row 9 holds nothing and takes up the spare height, which keeps the lines above it together
    // at the top.
    grid->setRowStretch(9, 1);
    m_dropBoxAccount->addWidget(accountPage);
    layout->addWidget(m_dropBoxAccount, 1);
    return loginPage;
}

QWidget *FileExchangeWidget::buildFileManagerPage()
{
    CustomWidget *filePage = themedPage(QStringLiteral("page_FileManager"));
    auto *layout = new QVBoxLayout(filePage);
    auto *title = new QHBoxLayout;
    title->addWidget(named(QStringLiteral("l_FileQueue_Title"), tr("Remote file list for:"), filePage));
    // Starts out empty; addPathItem appends the segments and separators, and clearPathItems takes
    // them away from the end.
    m_remotePathLayout = new QHBoxLayout;
    m_remotePathLayout->setObjectName(QStringLiteral("remoteFilePathLayout"));
    title->addLayout(m_remotePathLayout);
    title->addStretch();
    layout->addLayout(title);
    m_remoteFileList = new QTreeWidget(filePage);
    m_remoteFileList->setObjectName(QStringLiteral("tW_FileList"));
    m_remoteFileList->setColumnCount(3);
    m_remoteFileList->setHeaderLabels({tr("Type"), tr("File Name"), tr("Size")});
    // The list is flat: each entry is a top-level row, and a folder is opened through the
    // double-click signal instead of being expanded. remoteFileItem depends on this when it looks
    // a row up by number alone.
    m_remoteFileList->setRootIsDecorated(false);
    m_remoteFileList->setItemsExpandable(false);
    m_remoteFileList->setExpandsOnDoubleClick(false);
    m_remoteFileList->header()->resizeSection(0, 48);
    m_remoteFileList->header()->resizeSection(1, 320);
    layout->addWidget(m_remoteFileList, 1);
    auto *actions = new QHBoxLayout;
    actions->addStretch();
    m_sendFileToDropBox = makeButton(QStringLiteral("pB_SendFileToDropBox"), tr("Send File"), filePage);
    styleActionButton(m_sendFileToDropBox, QStringLiteral("SendFile.png"),
                      QStringLiteral("SendFileActive.png"));
    actions->addWidget(m_sendFileToDropBox);
    layout->addLayout(actions);
    return filePage;
}

// Needs both Dropbox pages to be built already, since it connects their widgets. signIn, signOut
// and savePathEditFinished compare sender() with the widget connected here, so another widget
// wired to one of them would be ignored until its check is extended.
void FileExchangeWidget::connectDropBoxSignals()
{
    connect(m_signInDropBox, &CustomWidget::clicked, this, &FileExchangeWidget::signIn);
    connect(m_signOutDropBox, &CustomWidget::clicked, this, &FileExchangeWidget::signOut);
    connect(m_pickDropBoxSavePath, &QToolButton::clicked, this, &FileExchangeWidget::getSavePath);
    connect(m_dropBoxSavePath, &QLineEdit::editingFinished, this, &FileExchangeWidget::savePathEditFinished);
    connect(m_overwriteOnDownload, &CustomWidget::toggled, this, &FileExchangeWidget::dbFileOverwriteChanged);
    // One signal is connected straight to another, so the double-click leaves this class
    // unchanged, with the model index; a receiver can turn that into a row through remoteFileItem.
    connect(m_remoteFileList, &QTreeWidget::doubleClicked, this, &FileExchangeWidget::fileDoubleClicked);
}

void FileExchangeWidget::loadDropBoxSettings()
{
    const Settings *settings = Settings::instance();
    m_dropBoxSavePath->setText(settings->dropboxSavePath());
    m_autoAuthDropBox->setChecked(settings->dropboxAutoLogin());
    m_overwriteOnDownload->setChecked(settings->dbOverwriteFile());
    // Begins on the sign-in form; the account page appears only once showAccountInfo has been
    // called.
    m_dropBoxAccount->setCurrentIndex(0);
}

void FileExchangeWidget::storeDropBoxSettings()
{
    Settings *settings = Settings::instance();
    // An empty field does not overwrite the stored path. The overwrite option is not written here
    // because dbFileOverwriteChanged stores it at each toggle.
    if (!m_dropBoxSavePath->text().isEmpty())
        settings->setDropboxSavePath(m_dropBoxSavePath->text());
    settings->setDropboxAutoLogin(m_autoAuthDropBox->isChecked());
}

void FileExchangeWidget::signIn()
{
    if (sender() != m_signInDropBox)
        return;
    // Email and password go out empty because the form has no fields for them: the user logs on in
    // the browser, as the text on the page explains. Only the choice to save the login is passed
    // on.
    emit signIntoDropBox(QString(), QString(), m_autoAuthDropBox->isChecked());
}

void FileExchangeWidget::signOut()
{
    if (sender() != m_signOutDropBox)
        return;
    // The form is put back to its signed-out state before the signal goes out, so directly
    // connected receivers already find the path bar and the file list empty.
    m_dropBoxAccount->setCurrentIndex(0);
    clearPathItems(0);
    m_remoteFileList->clear();
    emit signOutFromDropBox();
}

void FileExchangeWidget::savePathEditFinished()
{
    if (sender() != m_dropBoxSavePath)
        return;
    const QString text = m_dropBoxSavePath->text();
    // An empty field is left alone, and an existing path is accepted without being stored here;
    // storeDropBoxSettings does that later. QFileInfo::exists is also true for a plain file, not
    // just for a directory.
    if (text.isEmpty() || QFileInfo::exists(text))
        return;
    // A path that does not exist is replaced by the general save path, both in the settings and in
    // the field, so the two stay the same.
    const QString fallback = Settings::instance()->savePath();
    Settings::instance()->setDropboxSavePath(fallback);
    m_dropBoxSavePath->setText(fallback);
}

void FileExchangeWidget::dbFileOverwriteChanged(bool checked)
{
    Settings::instance()->setDbOverwriteFile(checked);
}

void FileExchangeWidget::clearRemoteFileList()
{
    m_remoteFileList->clear();
}

void FileExchangeWidget::addRemoteFileItem(const QString &size, const QString &name, bool isDir)
{
    // Giving the tree as parent appends the row at the end, so rows keep the order of the calls,
    // and the tree owns them.
    auto *row = new QTreeWidgetItem(m_remoteFileList);
    row->setIcon(0, QIcon(isDir ? m_directoryIcon : m_fileIcon));
    row->setText(1, name);
    row->setData(1, FolderFlagRole, isDir);
    // A folder's size column stays blank, whatever size the caller passed.
    if (!isDir)
        row->setText(2, size);
}

QTreeWidgetItem *FileExchangeWidget::remoteFileItem(const QModelIndex &index) const
{
    // Only the row number is used, so an index from any column finds the entry. A row number past
    // the end gives null as well, and callers have to check for it.
    return index.isValid() ? m_remoteFileList->topLevelItem(index.row()) : nullptr;
}

void FileExchangeWidget::showAccountInfo(const QDropboxAccount &account)
{
    m_dbDisplayName->setText(account.displayName());
    m_dbSpaceTotal->setText(formatSize(account.quota()));
    m_dbSpaceNormal->setText(formatSize(account.quotaNormal()));
    m_dbSpaceShared->setText(formatSize(account.quotaShared()));
    m_dbFreeSpace->setText(formatSize(account.quota() - account.quotaNormal()));
    m_dbEmail->setText(account.email().toHtmlEscaped());
    m_dropBoxAccount->setCurrentIndex(1);
}

void FileExchangeWidget::addPathItem(const QString &name)
{
    // The first segment gets no separator. After adding "a" and then "b" the layout holds three
    // items: "a" at 0, the slash at 1 and "b" at 2.
    if (m_remotePathLayout->count() > 0) {
        QLabel *separator =
            named(QStringLiteral("pathSeparator"), QStringLiteral("/"), m_remoteFileList->parentWidget());
        m_remotePathLayout->addWidget(separator);
    }
    auto *segment = new CustomWidget(m_remoteFileList->parentWidget());
    segment->setObjectName(QStringLiteral("pathItem"));
    segment->setText(name);
    segment->setCursor(Qt::PointingHandCursor);
    segment->setTextColor(QColor(41, 128, 185));
    segment->setMinMaxHeight(22);
    // The width follows the text in the segment's current font, with 12 pixels to spare.
    segment->setMinimumWidth(segment->fontMetrics().horizontalAdvance(name) + 12);
    connect(segment, &CustomWidget::clicked, this, &FileExchangeWidget::onClickedParentDir);
    m_remotePathLayout->addWidget(segment);
}

QStringList FileExchangeWidget::pathItems() const
{
    QStringList names;
    for (int i = 0; i < m_remotePathLayout->count(); ++i) {
        // Separators are plain QLabels, so the cast fails for them and only the segments' names
        // are collected. Making the separators CustomWidgets would put slashes into the result.
        if (auto *segment = qobject_cast<CustomWidget *>(m_remotePathLayout->itemAt(i)->widget()))
            names.append(segment->text());
    }
    return names;
}

// Removes the layout items from index keep onwards; keep counts separators as well as segments,
// and 0 empties the bar.
void FileExchangeWidget::clearPathItems(int keep)
{
    // Going backwards keeps the lower indexes valid while items are taken out.
    for (int i = m_remotePathLayout->count() - 1; i >= keep; --i) {
        QLayoutItem *item = m_remotePathLayout->takeAt(i);
        if (!item) {
            qDebug() << "FileExchangeWidget: error removing path item";
            continue;
        }
        // takeAt hands over the layout item but not its widget, so both are disposed of
        // separately. deleteLater puts off the widget's end until control is back in the event
        // loop, which matters because this can run inside a click on the path bar.
        if (QWidget *widget = item->widget())
            widget->deleteLater();
        delete item;
    }
}

void FileExchangeWidget::onClickedParentDir()
{
    auto *segment = qobject_cast<CustomWidget *>(sender());
    if (!segment) {
        qDebug() << "FileExchangeWidget: Unable to cast to CustomWidget!";
        return;
    }
    // In a/b/c the segments sit at 0, 2 and 4. A click on "b" gives at = 2, and clearPathItems(3)
    // removes the second slash and "c" but keeps the clicked segment, whose text is still needed
    // below.
    const int at = m_remotePathLayout->indexOf(segment);
    if (at < 0)
        return;
    clearPathItems(at + 1);
    // Sent after trimming, so a receiver that calls pathItems gets the path ending at the clicked
    // segment.
    emit clickedParentDir(segment->text());
}

QueueItem *FileExchangeWidget::queueItemOf(const QTreeWidgetItem *row)
{
    // The record is stored as an untyped pointer, so the peer type has to be checked before the
    // cast; for any other kind of row the result is null. A Dropbox row that has not been started
    // yet holds no item and gives null too.
    if (!row || row->data(QueueRow::TypeColumn, QueueRow::PeerTypeRole).toInt() != PT_DROPBOX)
        return nullptr;
    return static_cast<QueueItem *>(row->data(QueueRow::TypeColumn, QueueRow::RecordRole).value<void *>());
}

// Builds the upload's item from the row and links the two both ways: the item points to its row,
// and the row carries the item. The row's peer type must already be Dropbox, or queueItemOf will
// not return the item.
void FileExchangeWidget::startDropBoxSend(QTreeWidgetItem *row)
{
    qDebug() << "--- create queuItemInfo";
    auto *item = new QueueItem;
    item->localPath = row->text(QueueRow::FileColumn);
    item->download = false;
    item->treeItem = row;
    // Stored before the signal is emitted, so a directly connected receiver can already find the
    // item through the row. The cast to void * must match the type queueItemOf asks for, or the
    // QVariant would give back null.
    row->setData(QueueRow::TypeColumn, QueueRow::RecordRole, QVariant::fromValue(static_cast<void *>(item)));
    qDebug() << "--- emit sendFileToDropBox queuItemInfo";
    emit sendFileToDropBox(item);
}
