// FileExchangeWidget: the history page and its file, written whenever the list changes.
#include "exchange/window/fileexchangewidget.h"

#include "app/settings/settings.h"
#include "exchange/window/historyfile.h"
#include "exchange/window/historyitemwidget.h"
#include "exchange/window/queuerow.h"
#include "exchange/wire/metadata.h"
#include "widgets/customcheckbox.h"

#include <QDebug>
#include <QListWidget>
#include <QTreeWidgetItem>

using namespace QueueRow;

QString FileExchangeWidget::historyFilePath() const
{
    // The file name is appended without a separator, so settingsPath() has to end with one.
    return Settings::instance()->settingsPath() + QStringLiteral("filehistory.data");
}

// Appends a record to the list as an item with its own widget. It does not write the file, which
// lets readHistory use it for every stored record without rewriting the file each time.
void FileExchangeWidget::addEntry(const HistoryFile::Record &record)
{
    auto *item = new QListWidgetItem(m_history);
    auto *entry = new HistoryItemWidget(m_history);
    entry->setPeerType(record.peerType);
    entry->setTypeIcon(peerTypeIcon(record.peerType));
    entry->setSent(record.sent);
    entry->setFilePath(record.filePath);
    entry->setOtherSide(record.otherSide);
    entry->setTransferred(record.transferred);
    // The notification state is passed in as it is now; an entry made later gets the state of that
    // later moment.
    entry->setMetaData(record.metaData, m_notifyAboutDueDate->isChecked());
    // A list item does not take its size from the widget placed on it, so the row height must be
    // given here.
    item->setSizeHint(entry->size());
    m_history->setItemWidget(item, entry);
}

// Turns a finished queue row into a history record. The row may already be out of its tree, but it
// must not be deleted yet, since everything except the time is read from it.
void FileExchangeWidget::addHistoryEntry(QTreeWidgetItem *row, bool sent)
{
    QHash<QString, QVariant> metaData;
    const QVariant note = row->data(TypeColumn, AnnotationRole);
    const QVariant due = row->data(TypeColumn, DueDateRole);
    // A note or date that was not set stays out of the hash, so its absence can be told from an
    // empty value.
    if (note.isValid())
        metaData.insert(MetaData::Annotation, note);
    if (due.isValid())
        metaData.insert(MetaData::DueDate, due);
    HistoryFile::Record record;
    record.filePath = row->text(FileColumn);
    record.metaData = metaData;
    record.sent = sent;
    record.peerType = row->data(TypeColumn, PeerTypeRole).toInt();
    record.otherSide = row->text(PeerColumn);
    record.transferred = QDateTime::currentDateTime();
    addEntry(record);
    // Written at once: an abnormal end keeps the history.
    writeHistory();
}

// Finds the list item by its widget. A widget that is not in the list changes nothing, and the
// file is then not written.
void FileExchangeWidget::removeHistoryEntry(QWidget *entry)
{
    for (int i = m_history->count() - 1; i >= 0; --i) {
        QListWidgetItem *item = m_history->item(i);
        if (m_history->itemWidget(item) != entry)
            continue;
        m_history->removeItemWidget(item);
        // Deleted later, so that a call that started in the entry itself can return first.
        entry->deleteLater();
        // takeItem hands the item over to the caller, which has to delete it.
        delete m_history->takeItem(i);
        writeHistory();
        return;
    }
}

void FileExchangeWidget::clearHistory()
{
    // Runs from the end, so removing an item does not shift those still to come. The file is
    // written once, after the loop.
    for (int i = m_history->count() - 1; i >= 0; --i) {
        QListWidgetItem *item = m_history->item(i);
        if (QWidget *entry = m_history->itemWidget(item)) {
            m_history->removeItemWidget(item);
            entry->deleteLater();
        }
        delete m_history->takeItem(i);
    }
    writeHistory();
}

void FileExchangeWidget::notifyAboutDueDate(bool checked)
{
    Settings::instance()->setNotifyAboutHistoryTask(checked);
}

void FileExchangeWidget::readHistory()
{
    for (const HistoryFile::Record &record : HistoryFile::read(historyFilePath()))
        addEntry(record);
}

// Rewrites the whole file from the list, in the order shown. The entry widgets hold the data, so
// an item without one is left out.
void FileExchangeWidget::writeHistory()
{
    QList<HistoryFile::Record> records;
    for (int i = 0; i < m_history->count(); ++i) {
        const auto *entry = qobject_cast<HistoryItemWidget *>(m_history->itemWidget(m_history->item(i)));
        if (!entry) {
            qDebug() << "FileExchangeWidget: error history item dont have widget";
            continue;
        }
        // The values fill the Record by position, so they must follow the order of its fields.
        records.append({entry->filePath(), entry->metaData(), entry->sent(), entry->peerType(),
                        entry->otherSide(), entry->transferred()});
    }
    HistoryFile::write(historyFilePath(), records);
}
