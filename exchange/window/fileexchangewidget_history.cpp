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
    return Settings::instance()->settingsPath() + QStringLiteral("filehistory.data");
}

void FileExchangeWidget::addEntry(const QString &filePath, const QHash<QString, QVariant> &metaData,
                                  bool sent, int peerType)
{
    auto *item = new QListWidgetItem(m_history);
    auto *entry = new HistoryItemWidget(m_history);
    entry->setPeerType(peerType);
    entry->setTypeIcon(peerTypeIcon(peerType));
    entry->setSent(sent);
    entry->setFilePath(filePath);
    entry->setMetaData(metaData, m_notifyAboutDueDate->isChecked());
    item->setSizeHint(entry->size());
    m_history->setItemWidget(item, entry);
}

void FileExchangeWidget::addHistoryEntry(QTreeWidgetItem *row, bool sent)
{
    QHash<QString, QVariant> metaData;
    const QVariant note = row->data(TypeColumn, AnnotationRole);
    const QVariant due = row->data(TypeColumn, DueDateRole);
    if (note.isValid())
        metaData.insert(MetaData::Annotation, note);
    if (due.isValid())
        metaData.insert(MetaData::DueDate, due);
    addEntry(row->text(FileColumn), metaData, sent, row->data(TypeColumn, PeerTypeRole).toInt());
    // Written at once: an abnormal end keeps the history.
    writeHistory();
}

void FileExchangeWidget::removeHistoryEntry(QWidget *entry)
{
    for (int i = m_history->count() - 1; i >= 0; --i) {
        QListWidgetItem *item = m_history->item(i);
        if (m_history->itemWidget(item) != entry)
            continue;
        m_history->removeItemWidget(item);
        entry->deleteLater();
        delete m_history->takeItem(i);
        writeHistory();
        return;
    }
}

void FileExchangeWidget::clearHistory()
{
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
        addEntry(record.filePath, record.metaData, record.sent, record.peerType);
}

void FileExchangeWidget::writeHistory()
{
    QList<HistoryFile::Record> records;
    for (int i = 0; i < m_history->count(); ++i) {
        const auto *entry = qobject_cast<HistoryItemWidget *>(m_history->itemWidget(m_history->item(i)));
        if (!entry) {
            qDebug() << "FileExchangeWidget: error history item dont have widget";
            continue;
        }
        records.append({entry->filePath(), entry->metaData(), entry->sent(), entry->peerType()});
    }
    HistoryFile::write(historyFilePath(), records);
}
