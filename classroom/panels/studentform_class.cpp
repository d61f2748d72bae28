// StudentForm: the class list, joining, leaving and the teacher's refusals.
#include "classroom/panels/studentform.h"

#include "app/services/usermessage.h"
#include "classroom/panels/studentvotedialog.h"
#include "widgets/customlineedit.h"

#include <QDebug>
#include <QLabel>
#include <QTextDocument>
#include <QTreeWidget>

// The conversion escapes markup characters, so an angle bracket in a peer's text appears as typed,
// and it turns a blank line into a paragraph break.
void StudentForm::postWithPeerText(const QString &text)
{
    UserMessage::post(Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal));
}

// ---- the class list

QTreeWidgetItem *StudentForm::findClassItem(const QString &id) const
{
    // Null if no row has this id. peerChanged looks here before it adds a row, so one id does not
    // get a second row from there.
    const QList<QTreeWidgetItem *> items = m_classTree->findItems(id, Qt::MatchExactly, IdColumn);
    return items.isEmpty() ? nullptr : items.first();
}

void StudentForm::peerChanged(PeerData data, QHostAddress address)
{
    if (QTreeWidgetItem *row = findClassItem(data.id())) {
        // Hearing from a teacher also turns a manually added entry from UNKNOWN to OK. The address
        // stored when the row was added is left as it was.
        row->setText(StatusColumn, QStringLiteral("OK"));
        row->setText(SessionColumn, data.className());
        row->setText(TeacherColumn, data.name());
        row->setText(IdColumn, data.id());
    } else {
        const bool wasEmpty = m_classTree->topLevelItemCount() == 0;
        auto *added =
            new QTreeWidgetItem({data.manuallyAdded() ? QStringLiteral("UNKNOWN") : QStringLiteral("OK"),
                                 data.className(), data.name(), data.id()});
        // A null address is stored as an empty string, which later makes onClassJoinAllowed join
        // by id instead of by address.
        added->setData(AddressColumn, AddressRole, address.isNull() ? QString() : address.toString());
        added->setData(SendFileColumn, Qt::DecorationRole, m_sendFileIcon);
        m_classTree->addTopLevelItem(added);
        // The first row becomes both selected and current, so the student can join without
        // clicking it: the join button checks the selection, and onClassJoinAllowed reads the
        // current item.
        if (wasEmpty) {
            added->setSelected(true);
            m_classTree->setCurrentItem(added);
        }
    }
    m_classTree->resizeColumnToContents(SessionColumn);
    m_classTree->resizeColumnToContents(TeacherColumn);
    // The row just added or refreshed may be the class the student is waiting to rejoin.
    rejoinWhenHeard();
}

void StudentForm::peerRemoved(QString peerId)
{
    peerRemoved(QStringList{peerId});
}

void StudentForm::peerRemoved(QStringList peerId)
{
    bool ownTeacherLost = false;
    // Runs backwards because deleting a row moves the later ones down by one index.
    for (int i = m_classTree->topLevelItemCount() - 1; i >= 0; --i) {
        QTreeWidgetItem *row = m_classTree->topLevelItem(i);
        const QString id = row->text(IdColumn);
        if (!peerId.contains(id))
            continue;
        delete row;
        if (!m_teacherId.isEmpty() && id == m_teacherId) {
            qDebug() << "Leaving the class because connection with teacher has been lost";
            setClassLeft();
            // Remembered in a flag because setClassLeft has just cleared m_teacherId; the message
            // is posted once, after the loop.
            ownTeacherLost = true;
        }
    }
    m_classTree->resizeColumnToContents(SessionColumn);
    m_classTree->resizeColumnToContents(TeacherColumn);
    if (!ownTeacherLost)
        return;
    UserMessage::post(
        tr("The classroom has been closed, because the teacher has left or is no longer visible on "
           "the network. If there are any pending votes, they will be discarded"));
    m_readyToPresentPushButton->setChecked(false);
    m_readyToPresentPushButton->setEnabled(false);
}

// ---- joining

void StudentForm::on_joinClassPushButton_clicked()
{
    // m_teacherId is already set while a join is under way, so a second click, Enter or double
    // click does nothing then.
    if (!m_teacherId.isEmpty() || m_classTree->selectedItems().size() != 1)
        return;
    // A join of the student's own choosing ends the wait for a broken class.
    m_rejoinWanted = false;
    m_needHelpPushButton->setChecked(false);
    // The join stops here for now. onClassJoinAllowed sets m_teacherId and sends the request, so
    // isInClass stays false until that slot is called.
    emit isDocumentSaved();
}

void StudentForm::on_classTreeWidget_doubleClicked(QModelIndex)
{
    on_joinClassPushButton_clicked();
}

void StudentForm::onClassJoinAllowed()
{
    QTreeWidgetItem *row = m_classTree->currentItem();
    if (!row)
        return;
    m_role = Tamsel::Normal;
    // Recorded before the teacher has answered, so the panel counts as being in the class from
    // this point. setClassLeft clears it again.
    m_teacherId = row->text(IdColumn);
    const QString password = m_classPassworLineEdit->text();
    const QString address = row->data(AddressColumn, AddressRole).toString();
    if (!address.isEmpty())
        emit joinClassWithIp(address, m_teacherId, password);
    else
        emit joinClass(m_teacherId, password);
    setConnectingToClass();
}

// While the answer is awaited, joining, leaving, asking for help and the password are all
// disabled; setClassJoined or setClassLeft ends this state.
void StudentForm::setConnectingToClass()
{
    const QTreeWidgetItem *row = m_classTree->currentItem();
    m_classStatusLabel->setText(tr("Connecting to class %1").arg(row ? row->text(SessionColumn) : QString()));
    m_leaveClassPushButton->setEnabled(false);
    m_needHelpPushButton->setEnabled(false);
    m_joinClassPushButton->setEnabled(false);
    m_classPassworLineEdit->setEnabled(false);
}

void StudentForm::setClassJoined(QString classId)
{
    const QTreeWidgetItem *row = findClassItem(classId);
    if (!row)
        return;
    const QString text = tr("Joined class %1").arg(row->text(SessionColumn));
    // The status text doubles as the record of what was announced: a repeated joined signal for
    // the same class gives the same text and stops here, so studentInClass is not emitted twice in
    // a row.
    if (text == m_classStatusLabel->text())
        return;
    m_classStatusLabel->setText(text);
    m_leaveClassPushButton->setEnabled(true);
    m_needHelpPushButton->setEnabled(true);
    m_joinClassPushButton->setEnabled(false);
    m_classPassworLineEdit->setEnabled(false);
    emit studentInClass(true, row->text(SessionColumn));
}

// Resets the panel only and tells the student peer nothing; performClassLeave emits leaveClass
// itself. Losing the teacher and a wrong password end here too. Clearing m_teacherId is what
// permits the next join.
void StudentForm::setClassLeft()
{
    emit studentInClass(false, QString());
    m_classStatusLabel->setText(tr("Not in any class"));
    m_leaveClassPushButton->setEnabled(false);
    m_joinClassPushButton->setEnabled(true);
    m_classPassworLineEdit->setEnabled(true);
    m_needHelpPushButton->setEnabled(false);
    m_readyToPresentPushButton->setEnabled(false);
    m_teacherId.clear();
    m_role = Tamsel::Normal;
    dropVoteDialog();
}

void StudentForm::dropVoteDialog()
{
    if (!m_voteDialog)
        return;
    m_voteDialog->hide();
    delete m_voteDialog;
    m_voteDialog = nullptr;
}

// ---- refusals

void StudentForm::onClassJoinRejected(QString reason)
{
    QString text = tr("Teacher refused to allow you into the class") + QStringLiteral(". ") +
                   tr("Could not join class.");
    if (!reason.isEmpty())
        text += tr(" Teacher gave this as the reason:\n\n") + reason;
    postWithPeerText(text);
}

void StudentForm::onWrongPassword()
{
    // Makes the password field and the join button usable again before the student is asked to
    // retry.
    setClassLeft();
    UserMessage::post(tr("Please check class password and try again"));
}

void StudentForm::onErrorNotification(QString, QString message)
{
    postWithPeerText(message);
}

// ---- leaving

void StudentForm::on_leaveClassPushButton_clicked()
{
    // The answer comes back through a slot named as text, which is not checked at compile time, so
    // renaming performClassLeave means changing this line as well.
    UserMessage::ask(tr("Leave class?"), this, SLOT(performClassLeave(bool)), true);
}

void StudentForm::performClassLeave(bool doLeave)
{
    if (!doLeave)
        return;
    m_readyToPresentPushButton->setChecked(false);
    m_needHelpPushButton->setChecked(false);
    setClassLeft();
    emit leaveClass();
    m_readyToPresentPushButton->setEnabled(false);
}

// ---- a broken connection

void StudentForm::onConnectionLost(QString teacherId, QString className)
{
    qDebug() << "StudentForm: the connection to the class" << className << "was lost";
    // Kept apart from m_teacherId, which setClassLeft clears, so the class can still be found
    // afterwards. The wish to rejoin stays false until the question is answered.
    m_rejoinTeacherId = teacherId;
    m_rejoinWanted = false;
    // Not modal: the board and the other windows stay usable while the question waits.
    UserMessage::ask(tr("The connection to the class \"%1\" was lost. Do you want to join it again as soon "
                        "as it can be reached?")
                         .arg(className),
                     this, SLOT(continueRejoin(bool)), false);
}

void StudentForm::continueRejoin(bool result)
{
    m_rejoinWanted = result && !m_rejoinTeacherId.isEmpty();
    // The teacher may have been heard again while the question was open, so the list is checked at
    // once.
    rejoinWhenHeard();
}

// The class's row comes back with its teacher's next heartbeat; the join then catches the board up.
void StudentForm::rejoinWhenHeard()
{
    // Called after each peerChanged, so it returns early unless a rejoin is wanted and no other
    // join has begun.
    if (!m_rejoinWanted || isInClass())
        return;
    QTreeWidgetItem *row = findClassItem(m_rejoinTeacherId);
    if (!row)
        return;
    qDebug() << "StudentForm: joining the class again";
    // Both the selection and the current item are set, because the join handler requires exactly
    // one selected row and onClassJoinAllowed takes the current one.
    m_classTree->clearSelection();
    m_classTree->setCurrentItem(row);
    row->setSelected(true);
    // Also resets m_rejoinWanted, so the teacher's next heartbeat does not start the join a second
    // time.
    on_joinClassPushButton_clicked();
}
