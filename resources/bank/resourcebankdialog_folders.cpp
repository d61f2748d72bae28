// ResourceBankDialog: the folder dialog that creates, renames and deletes folders of the user's
// bank, and copying files chosen under My Computer into the bank.
#include "resources/bank/resourcebankdialog.h"

#include "resources/bank/customresourcefilewidget.h"
#include "widgets/customlineedit.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLabel>
#include <QMenu>
#include <QTreeView>

namespace {
// A folder name is one name: no separator, and not a name that means another folder.
bool isOneFolderName(const QString &name)
{
    // Both separators are refused on every platform, since the name is joined to its parent with
    // "/": "a/b" would reach a level deeper and ".." the parent. An empty name passes, so callers
    // test for it first.
    return !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
           name != QLatin1String(".") && name != QLatin1String("..");
}
} // namespace

// Shared front of the three folder actions; the caller first stores the folder it is about.
// acceptSlot has to be a SLOT() string, as connect() takes it in that form. m_keepOpen stays
// raised until dialogCancel() resets it.
void ResourceBankDialog::openFolderDialog(const QString &text, bool showLine, const char *acceptSlot)
{
    m_keepOpen = true;
    m_form.labelDialogText->setText(text);
    m_form.lineDialog->setVisible(showLine);
    m_form.widgetDialog->show();
    disconnect(m_form.buttonDialogOk, &CustomWidget::clicked, this, &ResourceBankDialog::acceptNewDir);
    disconnect(m_form.buttonDialogOk, &CustomWidget::clicked, this, &ResourceBankDialog::acceptRename);
    disconnect(m_form.buttonDialogOk, &CustomWidget::clicked, this, &ResourceBankDialog::acceptDelete);
    connect(m_form.buttonDialogOk, SIGNAL(clicked()), this, acceptSlot);
}

void ResourceBankDialog::addResourceDir()
{
    // Fixed now, so a later move in the tree does not change where the folder goes. It is empty
    // without a current row, and acceptNewDir() then creates nothing.
    m_dialogFolder = getPath();
    m_form.lineDialog->clear();
    m_form.labelDialogError->clear();
    openFolderDialog(tr("New Folder"), true, SLOT(acceptNewDir()));
    m_form.lineDialog->setFocus(Qt::OtherFocusReason);
}

void ResourceBankDialog::showContextMenu(const QPoint &pos)
{
    if (!m_form.buttonMyResource->isChecked())
        return;
    const QModelIndex index = m_form.dirTree->indexAt(pos);
    if (!index.isValid())
        return;
    m_form.dirTree->setCurrentIndex(index);
    QMenu menu(this);
    QAction *exportKit = menu.addAction(tr("Export Resource Kit"));
    QAction *importKit = menu.addAction(tr("Import Resource Kit"));
    QAction *rename = menu.addAction(tr("Rename Folder"));
    QAction *remove = menu.addAction(tr("Delete Folder"));
    // Blocks until the menu closes and returns null when it was dismissed. The position is in
    // viewport coordinates, hence the mapping through viewport().
    QAction *chosen = menu.exec(m_form.dirTree->viewport()->mapToGlobal(pos));
    setFocus(Qt::OtherFocusReason);
    if (!chosen)
        return;
    m_form.labelDialogError->clear();
    m_folderName.clear();
    if (chosen == exportKit || chosen == importKit)
        return;
    m_folderName = m_bankModel->fileName(index);
    // Matched by name at any depth: a folder called UserBank can be neither renamed nor deleted
    // from here.
    if (m_folderName.isEmpty() || m_folderName == QLatin1String("UserBank"))
        return;
    // Paths are kept, not the index, so the accept slots do not depend on the row that is current
    // when Ok is pressed.
    m_dialogFolder = m_bankModel->filePath(index);
    m_dialogParent = m_bankModel->filePath(index.parent());
    m_form.lineDialog->setText(m_folderName);
    if (chosen == rename)
        openFolderDialog(tr("Rename Folder"), true, SLOT(acceptRename()));
    else if (chosen == remove)
        openFolderDialog(tr("Do you want remove the folder '") + m_folderName + QStringLiteral("'?"), false,
                         SLOT(acceptDelete()));
}

// A refused name returns before dialogCancel(), so the panel stays open with the error for another
// try.
void ResourceBankDialog::acceptNewDir()
{
    m_form.labelDialogError->clear();
    const QString name = m_form.lineDialog->text();
    if (name.isEmpty()) {
        m_form.labelDialogError->setText(tr("Folder name cannot be empty"));
        return;
    }
    if (!isOneFolderName(name)) {
        m_form.labelDialogError->setText(tr("A folder name cannot hold \"/\" or \"\\\""));
        return;
    }
    if (!m_dialogFolder.isEmpty()) {
        // mkdir() makes a single level and fails on an existing name. The lookup after it then
        // finds the existing folder and selects that one.
        QDir(m_dialogFolder).mkdir(name);
        const QModelIndex created = m_bankModel->index(m_dialogFolder + QLatin1Char('/') + name);
        if (created.isValid())
            m_form.dirTree->setCurrentIndex(created);
    }
    dialogCancel();
}

void ResourceBankDialog::acceptRename()
{
    m_form.labelDialogError->clear();
    const QString name = m_form.lineDialog->text();
    if (name.isEmpty()) {
        m_form.labelDialogError->setText(tr("Folder name cannot be empty"));
        return;
    }
    // Has to come before the exists() test, which would find the folder itself and report a clash.
    if (name == m_folderName) {
        dialogCancel();
        return;
    }
    if (!isOneFolderName(name)) {
        m_form.labelDialogError->setText(tr("A folder name cannot hold \"/\" or \"\\\""));
        return;
    }
    const QString oldPath = m_dialogParent + QLatin1Char('/') + m_folderName;
    const QString newPath = m_dialogParent + QLatin1Char('/') + name;
    if (QFileInfo::exists(newPath)) {
        m_form.labelDialogError->setText(tr("Folder already exists"));
        return;
    }
    if (!QDir().rename(oldPath, newPath))
        qDebug() << "ResourceBankDialog: could not rename" << oldPath << "to" << newPath;
    dialogCancel();
}

void ResourceBankDialog::acceptDelete()
{
    m_form.labelDialogError->clear();
    // Only a folder inside the bank, never the bank or its user bank itself.
    const QString bank = QDir::cleanPath(m_bankRoot) + QLatin1Char('/');
    // Cleaned paths and the closing "/" make the prefix test exact: with the bank at /data/Bank,
    // /data/Bank/Maps passes, while /data/Bank itself and /data/BankOld do not.
    const QString target = QDir::cleanPath(m_dialogFolder);
    if (target.startsWith(bank) && QFileInfo(target).fileName() != QLatin1String("UserBank"))
        QDir(target).removeRecursively();
    dialogCancel();
}

// Ends accepted dialogs as well as cancelled ones, and gives m_keepOpen back the state of the pin
// button.
void ResourceBankDialog::dialogCancel()
{
    m_form.widgetDialog->hide();
    m_form.labelDialogText->clear();
    m_keepOpen = m_form.buttonPin->isChecked();
    setFocus(Qt::OtherFocusReason);
}

// Follows the button's state, so code that changes the button calls this next to bring the tiles
// in line.
void ResourceBankDialog::selectItemsToResource()
{
    const bool on = m_form.buttonSelectItems->isChecked();
    m_form.buttonAddItemsToResource->setVisible(on);
    for (CustomResourceFileWidget *tile : tiles())
        tile->setForSelect(on);
}

void ResourceBankDialog::addItemsToResource()
{
    QStringList paths;
    for (CustomResourceFileWidget *tile : tiles()) {
        if (tile->isChecked())
            paths.append(tile->path());
    }
    if (paths.isEmpty()) {
        m_form.buttonSelectItems->setChecked(false);
        selectItemsToResource();
        return;
    }
    m_keepOpen = true;
    const QString answer = QDir::toNativeSeparators(QFileDialog::getExistingDirectory(
        parentWidget(), tr("Choose folder"), m_bankRoot, QFileDialog::ShowDirsOnly));
    m_keepOpen = m_form.buttonPin->isChecked();
    qDebug() << "ResourceBankDialog: copying" << paths.size() << "files to" << answer;
    const QString bank = QDir::toNativeSeparators(QDir::cleanPath(m_bankRoot));
    // Both sides are cleaned and use native separators, so the comparison holds; the added
    // separator keeps C:\Bank2 from counting as inside C:\Bank. Cancelling gives an empty answer
    // and leaves the tiles chosen.
    const QString chosen = QDir::toNativeSeparators(QDir::cleanPath(answer));
    if (answer.isEmpty() || !(chosen == bank || chosen.startsWith(bank + QDir::separator())))
        return;
    // QFile::copy() does not overwrite, so a file of the same name in the folder stays as it is.
    for (const QString &path : qAsConst(paths))
        QFile::copy(path, answer + QDir::separator() + QFileInfo(path).fileName());
    m_form.buttonSelectItems->setChecked(false);
    selectItemsToResource();
}
