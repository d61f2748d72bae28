// TeacherForm: the vote results by question and by student.
#include "classroom/panels/teacherform.h"

#include "classroom/panels/answerentrywidget.h"

#include <QDebug>
#include <QListWidget>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

// Draws both lists from m_vote and leaves everything selected, so an earlier choice of the teacher
// is not kept.
void TeacherForm::fillResultLists()
{
    // The lists are refilled whole: their selection changes rebuild the views once, at the end.
    const QSignalBlocker questions(m_questionListWidget);
    const QSignalBlocker students(m_studentListWidget);
    m_questionListWidget->clear();
    m_studentListWidget->clear();
    m_questionListWidget->addItems(m_vote.questions());
    // A hash has no fixed order, so neither have the students in the list.
    const QHash<QString, QString> names = m_vote.peerNames();
    for (auto it = names.constBegin(); it != names.constEnd(); ++it) {
        auto *item = new QListWidgetItem(it.value(), m_studentListWidget);
        // The id is kept beside the visible name, since two students may share a name.
        item->setData(Qt::UserRole, it.key());
    }
    m_questionListWidget->selectAll();
    m_studentListWidget->selectAll();
    // Called by hand because the blockers hold back the lists' signals until this method returns.
    on_questionListWidget_itemSelectionChanged();
    on_studentListWidget_itemSelectionChanged();
}

void TeacherForm::populateVoteResults()
{
    fillResultLists();
    m_voteTabWidget->setCurrentWidget(m_tabResultsByStudent);
}

void TeacherForm::studentSelectAllPushButtonClicked()
{
    m_studentListWidget->selectAll();
}

void TeacherForm::studentSelectNonePushButtonClicked()
{
    m_studentListWidget->clearSelection();
}

void TeacherForm::questionSelectAllPushButtonClicked()
{
    m_questionListWidget->selectAll();
}

void TeacherForm::questionSelectNonePushButtonClicked()
{
    m_questionListWidget->clearSelection();
}

// The scroll area takes ownership of the holder. The layout is set before setWidget(), as
// QScrollArea requires, and show() is needed when the area is already visible.
QWidget *TeacherForm::newResultHolder(QScrollArea *area, const QString &name)
{
    auto *holder = new QWidget;
    holder->setObjectName(name);
    auto *layout = new QVBoxLayout(holder);
    layout->setAlignment(Qt::AlignTop);
    area->setWidget(holder);
    holder->show();
    return holder;
}

// The holder must come from newResultHolder(), whose layout is used below. The question view
// passes an empty filter, the student view the ids selected.
void TeacherForm::addAnswerEntry(QWidget *holder, const QString &question, const QStringList &peerFilter)
{
    auto *entry = new AnswerEntryWidget(holder);
    entry->setQuestion(question);
    const QHash<QString, QStringList> grouped = m_vote.peersByAnswer(question, peerFilter);
    // Choices can be counted in a chart; free answers are listed as text with the students' names.
    if (m_vote.isMultipleChoice(question))
        entry->showChartAnswers(grouped);
    else
        entry->showTextAnswers(grouped, m_vote.peerNames());
    holder->layout()->addWidget(entry);
    entry->show();
}

void TeacherForm::on_questionListWidget_itemSelectionChanged()
{
    delete m_questionResultsHolder;
    const QList<QListWidgetItem *> selected = m_questionListWidget->selectedItems();
    if (selected.isEmpty())
        return;
    m_questionResultsHolder = newResultHolder(m_questionScrollArea, QStringLiteral("questionHolder"));
    // The item's text is the question itself, by which the vote finds its answers.
    for (const QListWidgetItem *item : selected)
        addAnswerEntry(m_questionResultsHolder, item->text(), QStringList());
}

void TeacherForm::on_studentListWidget_itemSelectionChanged()
{
    delete m_studentResultsHolder;
    const QList<QListWidgetItem *> selected = m_studentListWidget->selectedItems();
    if (selected.isEmpty()) {
        qDebug() << "Selected is empty";
        return;
    }
    m_studentResultsHolder = newResultHolder(m_studentScrollArea, QStringLiteral("studentHolder"));
    QStringList ids;
    // Ids, not names, go into the filter.
    for (const QListWidgetItem *item : selected)
        ids.append(item->data(Qt::UserRole).toString());
    // Here each question of the vote gets an entry, whatever is selected in the question list.
    for (const QString &question : m_vote.questions())
        addAnswerEntry(m_studentResultsHolder, question, ids);
}
