// TeacherForm: the vote page: its editor, sending and stopping, the answers as they come, and
// the vote files.
#include "classroom/panels/teacherform.h"

#include "app/messages/notification.h"
#include "app/services/usermessage.h"
#include "app/settings/settings.h"
#include "classroom/bvote.h"
#include "classroom/panels/teachervotequestion.h"
#include "classroom/votefile.h"
#include "widgets/customlineedit.h"

#include <QDateTime>
#include <QDebug>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QListWidget>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
const QString VoteSuffix = QStringLiteral(".vote");
// In seconds, as the line edit shows it. The vote itself counts in milliseconds, so uiToVote()
// turns "600" into 600000.
const QString DefaultTimeoutSeconds = QStringLiteral("600");
} // namespace

// ---- the page vote object

void TeacherForm::setVote(const Vote &vote)
{
    m_vote = vote;
    voteToUi();
}

void TeacherForm::setVoteObjectId(const QString &id)
{
    m_voteObjectId = id;
}

// Drops the link to the page object and then clears as if the teacher had confirmed the question,
// which also emits clearVoteAnswers() and endVote(false).
void TeacherForm::clearVoteObject()
{
    m_voteObjectId.clear();
    continueClear(true);
}

// The order matters. Clearing comes first because it would wipe the new vote and its id. The id is
// set before showVoteTab(), as buttonVoteClicked() refuses to open the page while the id is empty.
// An object that is not a vote leaves everything untouched.
void TeacherForm::openVoteObject(BObject *object)
{
    auto *vote = dynamic_cast<BVote *>(object);
    if (!vote)
        return;
    qDebug() << "TeacherForm: editing the vote of the object" << vote->objectId();
    clearVoteObject();
    setVote(vote->vote());
    setVoteObjectId(vote->objectId());
    showVoteTab();
}

// Writes the vote as uiToVote() or a later assignment left it; the form is not read again here.
// Objects of another type are ignored.
void TeacherForm::storeVote(BObject *object) const
{
    if (auto *vote = dynamic_cast<BVote *>(object))
        vote->setVote(m_vote);
}

void TeacherForm::showVoteTab()
{
    // Emitting the button's signal runs the connected slots as a click would, without toggling the
    // button itself.
    emit m_voteButton->clicked();
    m_voteTabWidget->setCurrentWidget(m_tabSettings);
    if (isHidden())
        showWidget(false);
}

void TeacherForm::buttonVoteClicked()
{
    if (m_voteObjectId.isEmpty()) {
        UserMessage::post(tr("You need to first place a vote object on the page, then open it up by double "
                             "clicking or selecting \"Vote settings\" from context menu"));
        // The click may already have checked the button, while the page stays closed.
        m_voteButton->setChecked(false);
        return;
    }
    showPage(m_pageVote, m_voteButton);
}

// Derived afresh from the rows, the vote and the running flag, so it has to be called after a
// change to one of them. Sending needs at least one student and no vote under way.
void TeacherForm::updateVoteButtons()
{
    m_voteSendPushButton->setEnabled(m_studentTree->topLevelItemCount() > 0 && !m_voteRunning);
    m_voteClearPushButton->setEnabled(!m_vote.isEmpty());
    m_voteStopPushButton->setEnabled(m_voteRunning);
}

// ---- editor and vote

QList<TeacherVoteQuestion *> TeacherForm::questionEditors() const
{
    QList<TeacherVoteQuestion *> editors;
    for (int i = 0; i < m_questionHolderLayout->count(); ++i) {
        auto *editor = qobject_cast<TeacherVoteQuestion *>(m_questionHolderLayout->itemAt(i)->widget());
        // A removed question is closed at once and deleted later.
        if (editor && !editor->isRemoved())
            editors.append(editor);
    }
    return editors;
}

// The count must be at least 1: the old last editor gets its dividing line back, and only the last
// new one goes without. With 3 new editors that is the one at i = 2.
void TeacherForm::addQuestions(int count)
{
    const QList<TeacherVoteQuestion *> editors = questionEditors();
    if (!editors.isEmpty())
        editors.last()->setLastItem(false);
    for (int i = 0; i < count; ++i) {
        auto *editor = new TeacherVoteQuestion(m_questionHolder);
        // An edit in one question rebuilds the whole vote.
        connect(editor, &TeacherVoteQuestion::editingFinished, this, &TeacherForm::uiToVote);
        m_questionHolderLayout->addWidget(editor);
        editor->setLastItem(i == count - 1);
        editor->show();
    }
}

// Rebuilds the definition from the form rather than patching it, so removed or renamed questions
// leave nothing behind for the editor to track.
void TeacherForm::uiToVote()
{
    if (m_fillingEditor)
        return;
    qDebug() << Q_FUNC_INFO << "Converting vote UI to vote object in TeacherForm";
    m_vote.clearDefinition();
    m_vote.setName(m_nameLineEdit->text());
    // Text that is not a number counts as 0 seconds.
    m_vote.setTimeout(m_timeoutLineEdit->text().toInt() * 1000);
    for (const TeacherVoteQuestion *editor : questionEditors()) {
        // A question still lacking its text or one of its choices is left out until it is filled
        // in. An assessed question passes an empty list of answers.
        if (editor->isComplete())
            m_vote.setQuestion(editor->questionText(), editor->answers());
    }
    updateVoteButtons();
    emit voteEditingFinished(true);
}

void TeacherForm::voteToUi()
{
    // Filling an editor reports edits of its own; they must not rebuild the vote half filled.
    m_fillingEditor = true;
    m_nameLineEdit->setText(m_vote.name());
    // A vote never given a time (a new vote object's) shows the default time, not 0 seconds, so
    // that sending it as it stands does not end it at once.
    m_timeoutLineEdit->setText(m_vote.timeout() < 0 ? DefaultTimeoutSeconds
                                                    : QString::number(m_vote.timeout() / 1000));
    // The number of editors is matched to the questions first. With 2 editors and 5 questions, 3
    // are added; with 5 editors and 2 questions, the last 3 are deleted, and a deleted widget
    // leaves its layout by itself.
    const QStringList questions = m_vote.questions();
    QList<TeacherVoteQuestion *> editors = questionEditors();
    if (editors.size() < questions.size())
        addQuestions(questions.size() - editors.size());
    while (editors.size() > questions.size())
        delete editors.takeLast();
    // Read again because the earlier list does not hold the editors just added, and at(i) below
    // needs one for each question.
    editors = questionEditors();
    for (int i = 0; i < questions.size(); ++i) {
        editors.at(i)->setQuestionText(questions.at(i));
        editors.at(i)->setAnswers(m_vote.possibleAnswers(questions.at(i)));
        editors.at(i)->setLastItem(false);
    }
    if (!editors.isEmpty())
        editors.last()->setLastItem(true);
    // Lowered only when the last editor is filled; from here edits reach the vote again.
    m_fillingEditor = false;
    fillResultLists();
    updateVoteButtons();
}

void TeacherForm::on_nameLineEdit_editingFinished()
{
    uiToVote();
}

void TeacherForm::on_timeoutLineEdit_editingFinished()
{
    uiToVote();
}

// The dialog accepts 1 to 100, which keeps to what addQuestions() needs. The new editors are
// empty, so they do not enter the vote until completed.
void TeacherForm::on_questionCountPushButton_clicked()
{
    bool ok = false;
    const int count =
        QInputDialog::getInt(this, tr("Add more questions"), tr("Add questions"), 1, 1, 100, 1, &ok);
    if (ok)
        addQuestions(count);
}

// ---- running

void TeacherForm::on_voteSendPushButton_clicked()
{
    // Reads the form once more, so that the vote sent holds what is on it now.
    uiToVote();
    if (!m_vote.isValid()) {
        UserMessage::post(tr(
            "Vote can not be sent out because the vote object is not valid. Please check the vote settings"));
        return;
    }
    if (m_studentTree->topLevelItemCount() == 0) {
        UserMessage::post(tr("Vote can not be sent out because there are no connected students"));
        return;
    }
    qDebug() << Q_FUNC_INFO << "Sending a vote to students";
    // The running flag is not set here; it follows in onVoteStateChanged().
    emit startVote(m_vote);
    Notification::instance()->infoMessage(tr("Vote has been sent to students"));
}

void TeacherForm::on_voteStopPushButton_clicked()
{
    emit endVote(false);
}

void TeacherForm::on_voteClearPushButton_clicked()
{
    // The answer arrives through the slot named here as a string, so renaming continueClear() or
    // changing its argument would break this without a compile error.
    UserMessage::ask(
        tr("This will clear both the vote and all student answers (if any are present). Do you want "
           "to continue?"),
        this, SLOT(continueClear(bool)));
}

// Also called straight from clearVoteObject(). The object id is left alone here, so after the
// teacher's own clearing the page still edits the same object.
void TeacherForm::continueClear(bool result)
{
    if (!result)
        return;
    qDebug() << Q_FUNC_INFO;
    m_vote.clear();
    m_nameLineEdit->clear();
    m_timeoutLineEdit->setText(DefaultTimeoutSeconds);
    // Editors already closed are not in this list; their own deleteLater() disposes of them.
    qDeleteAll(questionEditors());
    m_studentListWidget->clear();
    m_questionListWidget->clear();
    updateVoteButtons();
    emit clearVoteAnswers();
    emit endVote(false);
}

void TeacherForm::onVoteStateChanged(bool isRunning)
{
    // Only the step from stopped to running drops the old answers. A repeated "running" keeps
    // those collected so far, and stopping keeps them for the results.
    if (!m_voteRunning && isRunning) {
        m_vote.clearAnswers();
        m_studentListWidget->clear();
        m_questionListWidget->clear();
    }
    m_voteRunning = isRunning;
    updateVoteButtons();
}

void TeacherForm::voteReceived(QString peerId, QString peerName, QString quizId, QStringList answers)
{
    Q_UNUSED(quizId)
    m_vote.setAnswer(peerId, peerName, answers, QDateTime::currentDateTimeUtc(), false);
    // Redraws the result lists as well as the editor, so an answer shows as soon as it comes in.
    voteToUi();
}

void TeacherForm::votingFinished(Vote vote)
{
    // Must come before populateVoteResults(), which draws from m_vote. The editor is not refilled
    // here.
    m_vote = vote;
    updateVoteButtons();
    populateVoteResults();
    UserMessage::post(
        tr("Voting has finished. You can see the results in teacher panel.\nYou can click on \"See "
           "results\" to see a detailed report on the vote."));
}

// The teacher's vote as it stands; its answers are kept as they are.
void TeacherForm::voteParsed(Vote vote)
{
    m_vote = vote;
    updateVoteButtons();
}

// ---- files

QString TeacherForm::askVoteFileName(bool save)
{
    Settings *settings = Settings::instance();
    // The floating palette, once built, is hidden while the dialog is open.
    QFileDialog dialog(this,
                       save ? tr("Specify where to save the vote file") : tr("Select vote file to load"),
                       settings->lastVoteFilePath(), VoteFile::filter());
    dialog.setObjectName(QStringLiteral("voteFileDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // Cancelling gives an empty name, which both callers take as the sign to stop.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    QString name = dialog.selectedFiles().first();
    // "quiz" becomes "quiz.vote", while "quiz.vote" stays as it is.
    if (save && !name.endsWith(VoteSuffix))
        name += VoteSuffix;
    // Stored with the file name and written at once, so that the next dialog starts from it.
    settings->setLastVoteFilePath(QFileInfo(name).absoluteFilePath());
    settings->writeSettings();
    return name;
}

void TeacherForm::on_voteSavePushButton_clicked()
{
    if (m_vote.answerCount() == 0) {
        doSaveVotes(false);
        return;
    }
    // Saving goes on in continueVoteSave(). Answering no still saves the vote, only without the
    // answers.
    UserMessage::ask(tr("Do you want to include all currently avalable answers in the saved Vote file?"),
                     this, SLOT(continueVoteSave(bool)));
}

void TeacherForm::continueVoteSave(bool result)
{
    doSaveVotes(result);
}

void TeacherForm::doSaveVotes(bool saveAnswers)
{
    const QString name = askVoteFileName(true);
    if (name.isEmpty())
        return;
    // Done after the dialog, so that the file matches the form; a cancelled dialog changes
    // nothing.
    uiToVote();
    qDebug() << "TeacherForm: saving the vote to" << name << (saveAnswers ? "with its answers" : "");
    QString reason;
    if (!VoteFile::save(name, m_vote, saveAnswers, &reason)) {
        qDebug() << "TeacherForm: Could not open the vote file for writing" << name;
        UserMessage::post(tr("Error writing to file") + QStringLiteral(": ") + reason.toHtmlEscaped());
    }
}

// A file that cannot be read leaves the vote being edited as it was.
void TeacherForm::on_voteLoadPushButton_clicked()
{
    const QString name = askVoteFileName(false);
    if (name.isEmpty())
        return;
    qDebug() << "TeacherForm: loading the vote from" << name;
    // Read into a separate vote, so that a failure partway through never touches m_vote.
    Vote loaded;
    QString reason;
    if (!VoteFile::load(name, loaded, &reason)) {
        qDebug() << "TeacherForm: Could not open the vote file for reading or Error when parsing Vote file"
                 << name;
        UserMessage::post(tr("Error reading from file") + QStringLiteral(": ") + reason.toHtmlEscaped());
        return;
    }
    // The object id is unchanged: the loaded vote takes the place of the one being edited for the
    // same page object.
    m_vote = loaded;
    voteToUi();
}
