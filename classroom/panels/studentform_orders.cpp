// StudentForm: the help and presenting flags, the teacher's role orders, votes, files for the
// teacher and teachers added by hand.
#include "classroom/panels/studentform.h"

#include "app/services/usermessage.h"
#include "classroom/panels/newclassdialog.h"
#include "classroom/panels/studentvotedialog.h"
#include "document/toolselection.h"
#include "widgets/customlineedit.h"

#include <QDebug>
#include <QTreeWidget>

// ---- help and presenting: the two flags exclude each other

void StudentForm::needHelpRequest(bool checked)
{
    // Only switching on clears the other flag; switching off leaves it alone. If unchecking the
    // other button calls that button's handler, the call carries false, so the two handlers cannot
    // keep clearing each other in a loop.
    if (checked && m_readyToPresentPushButton->isChecked())
        m_readyToPresentPushButton->setChecked(false);
    emit sendNeedHelpRequest(checked);
}

void StudentForm::readyToPresentRequest(bool checked)
{
    if (checked && m_needHelpPushButton->isChecked())
        m_needHelpPushButton->setChecked(false);
    emit sendReadyToPresentRequest(checked);
}

void StudentForm::setReadyButtonVisible(bool visible)
{
    // Enabling needs a known teacher, disabling does not. The button stays on the form either way:
    // what changes is whether it can be pressed.
    if (visible && m_teacherId.isEmpty())
        return;
    m_readyToPresentPushButton->setEnabled(visible);
}

void StudentForm::on_studentNameLineEdit_textChanged(QString text)
{
    emit studentNameChange(text);
}

// Watching again is told by what it ends: presenting, a team or working alone.
QString StudentForm::watchingAgainText(Tamsel::Role previous)
{
    switch (previous) {
    case Tamsel::TeamMember:
    case Tamsel::PresentTeamMember:
        return tr("Your team has been disbanded. You are watching the teacher's board again, and what you "
                  "draw is no longer shown to your team mates.");
    case Tamsel::WorkAlone:
        return tr("You have stopped working alone. You are watching the teacher's board again.");
    default:
        return tr("You have stopped being a presenter. Changes you make on the board will no longer be shown "
                  "to other students.");
    }
}

void StudentForm::roleChanged(Tamsel::Role role)
{
    // The old role has to be read before it is overwritten, since the text for Normal depends on
    // what has just ended.
    const Tamsel::Role previous = m_role;
    m_role = role;
    QString text;
    switch (role) {
    case Tamsel::Normal:
        text = watchingAgainText(previous);
        break;
    case Tamsel::Present:
        text = tr(
            "You have been made a presenter. You can now manipulate objects on the board, add new ones, and "
            "delete them. All other students in the class will see those changes.");
        break;
    case Tamsel::TeamMember:
    case Tamsel::PresentTeamMember:
        text =
            tr("You are now part of a team. All team members share their work. So whatever you draw will be "
               "seen by your team mates.");
        break;
    case Tamsel::WorkAlone:
        text =
            tr("The teacher designated you to work alone. You will not receive updates from the teacher and "
               "what you draw will not be shown to others.");
        break;
    // A role without a text is still stored and still resets the button below, but no message is
    // posted.
    default:
        break;
    }
    if (!text.isEmpty())
        UserMessage::post(text);
    // A role order of any kind settles a pending offer to present, so the button is unticked and
    // locked. setReadyButtonVisible(true) unlocks it again.
    m_readyToPresentPushButton->setChecked(false);
    m_readyToPresentPushButton->setEnabled(false);
}

// ---- votes

void StudentForm::voteStarted(QString, QString teacherName, Vote vote)
{
    // The dialog is kept for later votes until the teacher cancels one. The connection is made
    // only here, with the dialog, so a second vote does not report its answers twice.
    if (!m_voteDialog) {
        // It belongs to the board's window, not to this panel: the window manager keeps a dialog
        // over the window it belongs to, and the panel is often closed while the class goes on.
        QWidget *board = parentWidget() ? parentWidget()->window() : this;
        m_voteDialog = new StudentVoteDialog(board);
        connect(m_voteDialog, &StudentVoteDialog::finished, this, &StudentForm::voteFinished);
    }
    // setVote has to come before the last two calls, which check whether the vote is already over.
    // With a limit of 500 ms it ends inside setVote: the empty answer goes out, showWidget returns
    // at once and the countdown is not started.
    m_voteDialog->setTeacherName(teacherName);
    m_voteDialog->setVote(vote);
    m_voteDialog->showWidget(false);
    m_voteDialog->startCountdown();
}

// The flag can be ignored because the dialog empties its answers before it reports and fills them
// only for an accepted vote.
void StudentForm::voteFinished(bool)
{
    // Unanswered, the dialog's list is empty: an empty answer is sent then.
    emit voteAnswers(m_voteDialog ? m_voteDialog->answers() : QStringList());
}

void StudentForm::voteEndedByTeacher(QString, QString)
{
    if (!m_voteDialog)
        return;
    // deleteLater leaves the object alive until control is back in the event loop, while the
    // cleared pointer makes the next voteStarted build a new dialog. This path does not emit
    // finished, so cancelling sends no answers.
    m_voteDialog->deleteLater();
    m_voteDialog = nullptr;
    UserMessage::post(tr("The teacher has cancelled the vote"));
}

// ---- files for the teacher

void StudentForm::clicked(QModelIndex index)
{
    // An invalid index passes, so a caller without a cell can still send to the current row. The
    // index serves only as this column check: the receiver is read from the tree's current item.
    if (index.isValid() && index.column() != SendFileColumn)
        return;
    if (m_teacherId.isEmpty()) {
        qDebug() << "FileExchange: not in class.";
        return;
    }
    const QTreeWidgetItem *row = m_classTree->currentItem();
    if (!row)
        return;
    UiFileInfo info;
    info.peerType = PT_LOCAL;
    info.peerIp = row->data(AddressColumn, AddressRole).toString();
    info.peerName = row->text(TeacherColumn);
    info.peerId = row->text(IdColumn);
    info.senderName = m_studentNameLineEdit->text();
    emit sendFileToPeer(info);
}

void StudentForm::showSendFileDialog()
{
    emit ToolSelection::instance()->showFileExchange();
}

// ---- teachers added by hand

void StudentForm::connectByIp()
{
    if (!m_newClassDialog) {
        m_newClassDialog = new NewClassDialog(this);
        connect(m_newClassDialog, &NewClassDialog::addNewClass, this, &StudentForm::addNewClass);
    }
    m_newClassDialog->showDialog();
}

void StudentForm::addNewClass(QString ip, QString id)
{
    if (ip.isEmpty() || id.isEmpty())
        return;
    const QHostAddress address(ip);
    // Comparing the normalised text makes different spellings of one address equal. Text that is
    // no address gives an empty string, which matches a row with the same id and no stored
    // address.
    const QString addressText = address.isNull() ? QString() : address.toString();
    for (int i = 0; i < m_classTree->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = m_classTree->topLevelItem(i);
        if (row->text(IdColumn) != id)
            continue;
        if (row->data(AddressColumn, AddressRole).toString() == addressText) {
            UserMessage::post(tr("Teacher already present on list."));
            return;
        }
        // The same id at another address is no duplicate, and the search goes on because a later
        // row may still match both. If none does, the teacher is handed to peerChanged.
        qDebug() << "Info: Adding teacher with same id but different ip!";
    }
    PeerData teacher(id);
    teacher.setManuallyAdded(true);
    peerChanged(teacher, address);
}
