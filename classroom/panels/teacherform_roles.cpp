// TeacherForm: the students' roles and teams, and the promotion of a student to presenter with
// the safeguards for the teacher's own document.
#include "classroom/panels/teacherform.h"

#include "app/services/usermessage.h"
#include "app/settings/settings.h"
#include "board/selection.h"
#include "board/viewcontroller.h"
#include "document/documentpages.h"

#include <QDebug>
#include <QTreeWidget>

#include <algorithm>

// A help or ready mark shown after the role does not change the role: decisions read the role
// the student was last given.
QString TeacherForm::roleTextOf(const QTreeWidgetItem *row) const
{
    // The map is asked first because the status cell can show something other than the role. A
    // student whose id has no entry in the map falls back to the text of that cell.
    return m_roleTextById.value(row->text(IdColumn), row->text(StatusColumn));
}

// Starts from everything disabled and switches on what the tree and the selection allow, so no
// button keeps a state from an earlier selection. Call it after a change to the selection, a role
// or a team cell.
void TeacherForm::updateRoleButtons()
{
    const QList<CustomWidget *> buttons{
        m_watchPushButton,    m_presentPushButton,      m_collaboratePushButton, m_workAlonePushButton,
        m_allWatchPushButton, m_allWorkAlonePushButton, m_createTeamPushButton,  m_disbandTeamPushButton};
    for (CustomWidget *button : buttons)
        button->setEnabled(false);
    if (m_studentTree->topLevelItemCount() > 0) {
        m_allWatchPushButton->setEnabled(true);
        m_allWorkAlonePushButton->setEnabled(true);
    }
    const QList<QTreeWidgetItem *> selected = m_studentTree->selectedItems();
    if (!selected.isEmpty()) {
        for (CustomWidget *button :
             {m_workAlonePushButton, m_watchPushButton, m_presentPushButton, m_collaboratePushButton})
            button->setEnabled(true);
        m_createTeamPushButton->setEnabled(selected.size() > 1);
        // The first row speaks for the whole selection. This relies on the click handler, which
        // keeps members of different teams, or team members and students without a team, from
        // staying selected together.
        m_disbandTeamPushButton->setEnabled(!selected.first()->text(TeamColumn).isEmpty());
    }
    // Must come last: it takes back Watch and Present, enabled above for a selection of any size.
    // With two students selected both end up disabled, while Work Alone, Collaborate and Create
    // Team stay enabled.
    onSelectionChanged();
}

// Watch and Present need exactly one selected student, and the role that student already has is
// not offered again. A student who watches gets Watch disabled and Present enabled. Roles are
// compared by their display text, so both sides must come from roleDisplayText.
void TeacherForm::onSelectionChanged()
{
    const QList<QTreeWidgetItem *> selected = m_studentTree->selectedItems();
    if (selected.size() != 1) {
        m_watchPushButton->setEnabled(false);
        m_presentPushButton->setEnabled(false);
        return;
    }
    QTreeWidgetItem *current = m_studentTree->currentItem() ? m_studentTree->currentItem() : selected.first();
    const QString role = roleTextOf(current);
    m_watchPushButton->setEnabled(role != roleDisplayText(Tamsel::Watch));
    m_presentPushButton->setEnabled(role != roleDisplayText(Tamsel::Present));
}

// Makes a team behave as one unit in the selection. Clicking a member of team 2 selects all of
// team 2 and deselects everyone else; clicking a student without a team drops selected team
// members but keeps other students without a team; deselecting one member deselects the whole
// team.
void TeacherForm::on_studentTreeWidget_itemClicked(QTreeWidgetItem *item, int column)
{
    Q_UNUSED(column)
    if (!item) {
        qDebug() << Q_FUNC_INFO << "Something is wrong";
        return;
    }
    // An empty team cell means the student is in no team; the other methods here rely on the same
    // rule.
    const QString team = item->text(TeamColumn);
    const QList<QTreeWidgetItem *> rows = allRows();
    if (item->isSelected()) {
        for (QTreeWidgetItem *row : rows) {
            if (row == item)
                continue;
            const QString rowTeam = row->text(TeamColumn);
            if (team.isEmpty()) {
                if (!rowTeam.isEmpty() && row->isSelected())
                    row->setSelected(false);
            } else {
                row->setSelected(rowTeam == team);
            }
        }
    } else if (!team.isEmpty()) {
        for (QTreeWidgetItem *row : rows) {
            if (row->text(TeamColumn) == team)
                row->setSelected(false);
        }
    }
    updateRoleButtons();
}

// A presenting team counts as well: two never present at once.
bool TeacherForm::isAnyStudentPresenting() const
{
    const QStringList presenting{roleDisplayText(Tamsel::Collaborate), roleDisplayText(Tamsel::Present),
                                 roleDisplayText(Tamsel::PresentTeamMember)};
    const QList<QTreeWidgetItem *> rows = allRows();
    return std::any_of(rows.begin(), rows.end(),
                       [&](const QTreeWidgetItem *row) { return presenting.contains(roleTextOf(row)); });
}

void TeacherForm::studentRoleChangeRequest(Tamsel::Role role, QTreeWidgetItem *row)
{
    // The explicit list type picks the list overload, so a single row follows the same rules as a
    // selection.
    studentRoleChangeRequest(role, QList<QTreeWidgetItem *>{row});
}

// Present and Collaborate take the first branch, which displaces the current presenter and sets
// the teacher's role; other roles take the second, which refuses teams. The team is read from the
// first row only, so the rows are expected to share one team or to have none.
void TeacherForm::studentRoleChangeRequest(Tamsel::Role role, const QList<QTreeWidgetItem *> &rows)
{
    if (rows.isEmpty()) {
        qDebug() << "This should not happen." << Q_FUNC_INFO;
        return;
    }
    const QString text = roleDisplayText(role);
    const QString team = rows.first()->text(TeamColumn);
    if (role == Tamsel::Present || role == Tamsel::Collaborate) {
        // A team may present with any number of members; without a team exactly one student is
        // accepted. The check stands before any signal, so a refused request changes nothing.
        if (team.isEmpty() && rows.size() != 1) {
            qDebug() << "Only single student can present or collaborate. Selected"
                     << "student count is:" << rows.size();
            UserMessage::post(
                tr("Only single student can present or collaborate. Please deselect other students"));
            return;
        }
        // Whoever presents outside this request goes back to Watch before the new role is sent, so
        // that two do not present at once. Rows within the request are skipped: a student moving
        // from Present to Collaborate is not sent to Watch in between.
        if (isAnyStudentPresenting()) {
            const QStringList presenting{roleDisplayText(Tamsel::Present),
                                         roleDisplayText(Tamsel::PresentTeamMember)};
            for (QTreeWidgetItem *row : allRows()) {
                if (rows.contains(row) || !presenting.contains(roleTextOf(row)))
                    continue;
                qDebug() << "Force old presenting student back to Watch role";
                const QString id = row->text(IdColumn);
                emit studentChangeRole(Tamsel::Watch, id);
                // The row says what the student now does.
                row->setText(StatusColumn, roleDisplayText(Tamsel::Watch));
                updateStudentStatus(id, roleDisplayText(Tamsel::Watch));
            }
        }
        m_collaborationActive = role == Tamsel::Collaborate;
        // Only a collaboration gives the teacher a role; when a student simply presents, the
        // teacher's role is cleared, which also ends an earlier collaboration.
        emit setTeacherRole(role == Tamsel::Collaborate ? Tamsel::Collaborate : Tamsel::None);
        const QString teamText = roleDisplayText(Tamsel::PresentTeamMember);
        const QString presentText = roleDisplayText(Tamsel::Present);
        for (QTreeWidgetItem *row : rows) {
            const QString id = row->text(IdColumn);
            if (!team.isEmpty()) {
                row->setText(StatusColumn, teamText);
                emit studentChangeRole(Tamsel::PresentTeamMember, id);
                // Compares with the requested role, not with the one written. A presenting student
                // asked to present again gets no signal, but asked to collaborate gets Present
                // once more, because the text for Collaborate differs from the text for Present.
                updateStudentStatus(id, teamText);
            } else if (roleTextOf(row) != text) {
                // A collaboration gives the student the role Present and the teacher Collaborate.
                row->setText(StatusColumn, presentText);
                emit studentChangeRole(Tamsel::Present, id);
                updateStudentStatus(id, presentText);
            }
        }
        // Selection and team cells are unchanged here, so only Watch and Present, which depend on
        // the role, need a refresh.
        onSelectionChanged();
        return;
    }
    m_collaborationActive = false;
    emit setTeacherRole(Tamsel::None);
    if (!team.isEmpty()) {
        qDebug() << "Can't change role to" << role << "because a team member"
                 << rows.first()->text(NameColumn) << "is selected";
        UserMessage::post(
            tr("You have selected a team and their state can't be changed. Please disband the team first"));
        return;
    }
    for (QTreeWidgetItem *row : rows) {
        // Students who already have the role are left out, so they get no repeated signal.
        if (roleTextOf(row) == text)
            continue;
        const QString id = row->text(IdColumn);
        row->setText(StatusColumn, text);
        emit studentChangeRole(role, id);
        updateStudentStatus(id, text);
    }
    updateRoleButtons();
}

// Works on the rows of the whole tree, whatever is selected, and does not compare roles first: a
// student who already has the role is signalled again.
void TeacherForm::setAllStudentsRole(Tamsel::Role role)
{
    const QString text = roleDisplayText(role);
    for (QTreeWidgetItem *row : allRows()) {
        const QString id = row->text(IdColumn);
        row->setText(StatusColumn, text);
        emit studentChangeRole(role, id);
        updateStudentStatus(id, text);
    }
    updateRoleButtons();
}

// ---- the buttons

void TeacherForm::on_watchPushButton_clicked()
{
    studentRoleChangeRequest(Tamsel::Watch, m_studentTree->selectedItems());
}

void TeacherForm::on_allWatchPushButton_clicked()
{
    setAllStudentsRole(Tamsel::Watch);
}

void TeacherForm::on_workAlonePushButton_clicked()
{
    if (m_studentTree->selectedItems().isEmpty())
        return;
    if (Settings::instance()->disableTamselWarnings()) {
        studentRoleChangeRequest(Tamsel::WorkAlone, m_studentTree->selectedItems());
        return;
    }
    if (isAnyStudentPresenting()) {
        continueWorkAlone(false);
        return;
    }
    // The answer arrives in continueWorkAlone. The slot is named in a string, so renaming it or
    // changing its parameters still compiles but breaks the connection at run time.
    UserMessage::ask(
        tr("Do you want to restore the document you had been working on before you have started the "
           "screen share?"),
        this, SLOT(continueWorkAlone(bool)));
}

// Either answer changes the role; the answer decides only whether the restore signal goes out
// first. The selection is read now, not when the button was pressed, and an empty one ends in the
// guard of studentRoleChangeRequest.
void TeacherForm::continueWorkAlone(bool result)
{
    if (result)
        emit restoreUndoStateAfterStudentPromoted();
    studentRoleChangeRequest(Tamsel::WorkAlone, m_studentTree->selectedItems());
}

void TeacherForm::on_allWorkAlonePushButton_clicked()
{
    if (Settings::instance()->disableTamselWarnings() || isAnyStudentPresenting()) {
        setAllStudentsRole(Tamsel::WorkAlone);
        return;
    }
    UserMessage::ask(
        tr("Do you want to restore the document you had been working on before student started presenting?"),
        this, SLOT(continueAllWorkAlone(bool)));
}

void TeacherForm::continueAllWorkAlone(bool result)
{
    if (result)
        emit restoreUndoStateAfterStudentPromoted();
    setAllStudentsRole(Tamsel::WorkAlone);
}

// ---- promotion

bool TeacherForm::promotionNeedsSafeguard(bool collaborate) const
{
    // Turning the warnings off skips more than the question: promoteStudent then does not ask for
    // the undo state to be saved either.
    if (Settings::instance()->disableTamselWarnings())
        return false;
    // Example for Collaborate: the one selected student already presents and no collaboration is
    // active. Present is then disabled, both conditions are false, and the promotion goes ahead
    // without the safeguard.
    return collaborate ? m_collaborationActive || m_presentPushButton->isEnabled()
                       : !m_collaborationActive || m_collaboratePushButton->isEnabled();
}

// A modified document stops here with a question; the promotion then goes on through
// continueOnPresent or continueOnCollaborate, the save, and continueStudentPresentAfterSave.
// Otherwise the student is promoted at once.
void TeacherForm::promoteStudent(bool collaborate)
{
    if (promotionNeedsSafeguard(collaborate)) {
        DocumentPages *manager = ViewController::instance()->documentManager();
        // Without a document manager there is nothing to save, so it is treated like an unmodified
        // document.
        if (manager && manager->isModified()) {
            UserMessage::ask(tr("Do you want to save work before work of Student is shown?"), this,
                             collaborate ? SLOT(continueOnCollaborate(bool)) : SLOT(continueOnPresent(bool)));
            return;
        }
        // Has to precede studentPresent, so that the state asked for is the one from before the
        // promotion.
        emit saveUndoStateBeforeStudentPromoted();
    }
    studentPresent(collaborate);
}

void TeacherForm::on_presentPushButton_clicked()
{
    qDebug() << Q_FUNC_INFO;
    ViewController::instance()->selection()->removeSelectedItems();
    promoteStudent(false);
}

void TeacherForm::on_collaboratePushButton_clicked()
{
    qDebug() << Q_FUNC_INFO;
    promoteStudent(true);
}

// Cancel cancels the promotion: the board and the teacher's unsaved work stay as they are.
void TeacherForm::continueOnPresent(bool result)
{
    if (!result) {
        qDebug() << "TeacherForm: the work is not saved, the student does not present";
        return;
    }
    emit saveUndoStateBeforeStudentPromoted();
    // Set before the save signal: a directly connected receiver may finish the save and reach
    // continueStudentPresentAfterSave before emit returns.
    m_collaborateAfterSave = false;
    emit onSaveChangesBeforeStudentPromote();
}

void TeacherForm::continueOnCollaborate(bool result)
{
    if (!result) {
        qDebug() << "TeacherForm: the work is not saved, the student does not collaborate";
        return;
    }
    emit saveUndoStateBeforeStudentPromoted();
    m_collaborateAfterSave = true;
    emit onSaveChangesBeforeStudentPromote();
}

// The teacher who pressed Collaborate still collaborates once the document is saved.
void TeacherForm::continueStudentPresentAfterSave()
{
    qDebug() << "Sorvel file saved. Student promote.";
    studentPresent(m_collaborateAfterSave);
    // Cleared only after it was used, so the choice does not carry over to a later promotion.
    m_collaborateAfterSave = false;
}

// The teacher's document is kept aside and comes back when the presenting ends; it counts as saved
// only when it was saved.
void TeacherForm::studentPresent(bool collaborate)
{
    qDebug() << Q_FUNC_INFO << "Ordered to start presenting" << collaborate;
    // Uses the selection of this moment, which may have changed while the question was open or the
    // document was being saved.
    studentRoleChangeRequest(collaborate ? Tamsel::Collaborate : Tamsel::Present,
                             m_studentTree->selectedItems());
}

// ---- teams

int TeacherForm::nextTeamIndex() const
{
    // Returns the lowest free number from 1 upwards, so numbers of disbanded teams are used again.
    // Team cells 1, 1 and 3 give 2; cells 1 and 2 give 3; cells 2 and 3 give 1.
    QList<int> used;
    for (const QTreeWidgetItem *row : allRows()) {
        bool ok = false;
        const int number = row->text(TeamColumn).toInt(&ok);
        // Empty cells fail the conversion and drop out, and a number shared by several members is
        // kept once.
        if (ok && !used.contains(number))
            used.append(number);
    }
    // Also protects the code below, since last() must not be called on an empty list.
    if (used.isEmpty())
        return 1;
    // Sorting makes last() the highest number, which bounds the search: without a gap it ends at
    // one above it.
    std::sort(used.begin(), used.end());
    int next = 1;
    while (next <= used.last() + 1 && used.contains(next))
        ++next;
    qDebug() << "Next team index is:" << next;
    return next;
}

void TeacherForm::on_createTeamPushButton_clicked()
{
    const QList<QTreeWidgetItem *> selected = m_studentTree->selectedItems();
    if (selected.size() < 2) {
        qDebug() << "Attempting to create a team from less than 2 students."
                 << "That is not possible.";
        return;
    }
    // Taken before the loop writes any cell, because the numbers in use are read from those cells.
    const int index = nextTeamIndex();
    const QString inTeam = roleDisplayText(Tamsel::TeamMember);
    QStringList members;
    for (QTreeWidgetItem *row : selected) {
        const QString id = row->text(IdColumn);
        members.append(id);
        row->setText(StatusColumn, inTeam);
        row->setText(TeamColumn, QString::number(index));
        updateStudentStatus(id, inTeam);
    }
    // One signal carries the number and the ids of all members, so it waits until the loop has
    // collected them; no separate role signal is sent per student.
    emit createStudentTeam(index, members);
    updateRoleButtons();
}

void TeacherForm::on_disbandTeamPushButton_clicked()
{
    const QList<QTreeWidgetItem *> selected = m_studentTree->selectedItems();
    if (selected.isEmpty()) {
        qDebug() << "Can't disband team - no students selected";
        return;
    }
    // Read before the loop below empties the team cells.
    const QString text = selected.first()->text(TeamColumn);
    qDebug() << "Disbanding team:" << text;
    emit disbandStudentTeam(text.toInt());
    const QString watching = roleDisplayText(Tamsel::Watch);
    // Only selected rows are reset, which covers the team because clicking one member selects all
    // of them. They return to Watch, and the empty cell frees the number for nextTeamIndex.
    for (QTreeWidgetItem *row : selected) {
        row->setText(StatusColumn, watching);
        row->setText(TeamColumn, QString());
        updateStudentStatus(row->text(IdColumn), watching);
    }
    updateRoleButtons();
}
