// TeacherForm: the rows of the students who joined, their status with the help and ready marks,
// their leaving, and the send-file column.
#include "classroom/panels/teacherform.h"

#include "app/messages/notification.h"
#include "widgets/customlineedit.h"

#include <QDebug>
#include <QTreeWidget>

namespace {
// Stands between role and mark in the status column, as in "role / mark".
const QString Separator = QStringLiteral(" / ");

// Names come from the students' own programs: never read as markup in a notice.
QString bold(const QString &name)
{
    return QStringLiteral("<b>") + name.toHtmlEscaped() + QStringLiteral("</b>");
}
} // namespace

// Looks through the top-level rows for an exact match in the id column. Returns null when no row
// has the id, which callers must check, and the first row found should an id occur twice.
QTreeWidgetItem *TeacherForm::findStudentItem(const QString &id) const
{
    const QList<QTreeWidgetItem *> items = m_studentTree->findItems(id, Qt::MatchExactly, IdColumn);
    return items.isEmpty() ? nullptr : items.first();
}

// The rows are copied into a list so that peerRemoved() can delete them while walking it; deleting
// straight from the tree would shift the indexes.
QList<QTreeWidgetItem *> TeacherForm::allRows() const
{
    QList<QTreeWidgetItem *> rows;
    for (int i = 0; i < m_studentTree->topLevelItemCount(); ++i)
        rows.append(m_studentTree->topLevelItem(i));
    return rows;
}

// Serves both a student who joins and one already listed whose data changed; the id decides which.
// Only a new row selects itself, stores an address and raises a notice.
void TeacherForm::peerChanged(PeerData data, QHostAddress address)
{
    const QString watching = roleDisplayText(Tamsel::Normal);
    if (QTreeWidgetItem *item = findStudentItem(data.id())) {
        item->setText(NameColumn, data.name());
        item->setText(StatusColumn, watching);
        item->setText(IdColumn, data.id());
        // The plain role text is already in the cell; this call puts the help mark back if the
        // student is still waiting for help.
        updateStudentStatus(data.id(), watching);
    } else {
        // Must be read before the row is added, since afterwards the count is at least 1.
        const bool wasEmpty = m_studentTree->topLevelItemCount() == 0;
        auto *row = new QTreeWidgetItem({data.name(), watching, data.id(), QString()});
        // The address travels with the row as text, under its own role on the send-file cell,
        // where clicked() reads it back.
        row->setData(SendFileColumn, AddressRole, address.toString());
        row->setData(SendFileColumn, Qt::DecorationRole, m_sendFileIcon);
        m_studentTree->addTopLevelItem(row);
        qDebug() << "TeacherForm: student shown:" << data.name() << data.id();
        if (wasEmpty) {
            // In the tree's multiple selection making a row current would toggle it.
            m_studentTree->setCurrentItem(row, NameColumn, QItemSelectionModel::NoUpdate);
            // NoUpdate moves the current item without touching the selection, so the first row has
            // to be selected separately.
            row->setSelected(true);
        }
        // Taken from the fresh row before the next call can colour it red; the rows go back to
        // this brush when a mark is lifted.
        m_defaultForeground = row->foreground(NameColumn);
        updateStudentStatus(data.id(), watching);
        // A class joining at once is one notice, not a pile of them over the board.
        Notification::instance()->notifyGrouped(
            Notification::Info, QStringLiteral("studentJoined"),
            tr("Student %1 joined").arg(bold(data.name())),
            [](int count) { return tr("%n students joined", nullptr, count); });
    }
    m_studentTree->resizeColumnToContents(NameColumn);
    updateRoleButtons();
    updateVoteButtons();
}

// Remembers the role text, even for an id with no row yet, and then redraws the mark. Without a
// pending help request only the colours are reset: the status text stays as it is, so
// peerChanged() writes it beforehand.
void TeacherForm::updateStudentStatus(const QString &id, const QString &roleText)
{
    m_roleTextById.insert(id, roleText);
    QTreeWidgetItem *item = findStudentItem(id);
    if (!item)
        return;
    // value() yields false for an id that never asked for help, and adds no entry.
    if (m_needHelpById.value(id)) {
        markRow(item, m_needsHelpText, Qt::red);
    } else {
        item->setForeground(NameColumn, m_defaultForeground);
        item->setForeground(StatusColumn, m_defaultForeground);
    }
}

// The role text the student was last given, with the mark after it.
void TeacherForm::markRow(QTreeWidgetItem *item, const QString &mark, const QBrush &brush)
{
    // Building from the remembered role and not from the cell keeps marks from piling up: role "A"
    // with mark "B" gives "A / B" however often this runs. An empty mark leaves the bare role.
    const QString role = m_roleTextById.value(item->text(IdColumn));
    item->setText(StatusColumn, mark.isEmpty() ? role : role + Separator + mark);
    item->setForeground(NameColumn, brush);
    item->setForeground(StatusColumn, brush);
}

// A request from an id without a row is dropped, flag included. Withdrawing one restores the bare
// role and the default colours.
void TeacherForm::onNeedHelp(QString peerId, bool needHelp)
{
    QTreeWidgetItem *item = findStudentItem(peerId);
    if (!item)
        return;
    if (needHelp) {
        markRow(item, m_needsHelpText, Qt::red);
        Notification::instance()->notifyGrouped(
            Notification::Info, QStringLiteral("studentNeedsHelp"),
            tr("Student %1 needs help").arg(bold(item->text(NameColumn))),
            [](int count) { return tr("%n students need help", nullptr, count); });
    } else {
        markRow(item, QString(), m_defaultForeground);
    }
    // Kept so that updateStudentStatus() can restore the mark after peerChanged() has overwritten
    // the status text.
    m_needHelpById.insert(peerId, needHelp);
}

// Being ready to present ends a request for help.
void TeacherForm::onReadyToPresent(QString peerId, bool ready)
{
    QTreeWidgetItem *item = findStudentItem(peerId);
    if (!item)
        return;
    if (ready)
        markRow(item, m_readyToPresentText, Qt::green);
    else
        markRow(item, QString(), m_defaultForeground);
    // The mark on the row has just been replaced or removed, so the flag must fall too, or the
    // next peerChanged() would bring the help mark back.
    if (m_needHelpById.contains(peerId))
        m_needHelpById.insert(peerId, false);
}

// Only the leaving students' roles and marks are forgotten: the others keep theirs.
void TeacherForm::peerRemoved(QString peerId)
{
    // An empty id stands for every student. An unknown id leaves the list empty, and then no
    // notice is given.
    QList<QTreeWidgetItem *> rows;
    if (peerId.isEmpty())
        rows = allRows();
    else if (QTreeWidgetItem *item = findStudentItem(peerId))
        rows.append(item);
    QString notice;
    // The notice is put together before the rows are deleted, because the names are read from
    // them. It is left out while the close-class button is disabled.
    if (m_closeClassPushButton->isEnabled() && !rows.isEmpty()) {
        notice = rows.size() < 2 ? tr("Student left:") : tr("Students left:");
        for (const QTreeWidgetItem *row : qAsConst(rows))
            notice += QLatin1Char(' ') + bold(row->text(NameColumn));
    }
    for (const QTreeWidgetItem *row : qAsConst(rows))
        qDebug() << "TeacherForm: student row removed:" << row->text(NameColumn) << row->text(IdColumn);
    // A deleted item takes itself out of the tree. From here on the pointers in the list are dead
    // and only its size may be used, as the notice below does.
    qDeleteAll(rows);
    if (peerId.isEmpty()) {
        m_roleTextById.clear();
        m_needHelpById.clear();
    } else {
        m_roleTextById.remove(peerId);
        m_needHelpById.remove(peerId);
    }
    if (!notice.isEmpty())
        Notification::instance()->notifyGrouped(
            Notification::Info, QStringLiteral("studentLeft"), notice,
            [](int count) { return tr("%n students left", nullptr, count); }, rows.size());
    m_studentTree->resizeColumnToContents(NameColumn);
    // The send button of the vote page depends on the number of rows, so this follows the
    // deletion.
    updateRoleButtons();
    updateVoteButtons();
}

void TeacherForm::classClosed()
{
    peerRemoved(QString());
}

// Clicks in other columns are ignored. The student is the tree's current row, not one looked up
// from the index, and without a current row nothing is emitted.
void TeacherForm::clicked(QModelIndex index)
{
    if (index.column() != SendFileColumn)
        return;
    if (!m_classOpen) {
        qDebug() << "FileExchange: not in class.";
        return;
    }
    if (m_fileExchangePanel)
        buttonSendFileClicked();
    QTreeWidgetItem *row = m_studentTree->currentItem();
    if (!row)
        return;
    UiFileInfo info;
    info.kind = 1;
    info.peerAddress = row->data(SendFileColumn, AddressRole).toString();
    info.peerName = row->text(NameColumn);
    info.peerId = row->text(IdColumn);
    info.senderName = m_teacherNameLineEdit->text();
    emit sendFileToPeer(info);
}
