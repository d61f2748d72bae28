/*
 * Lets the teacher edit one question of a vote: its text, its kind and, for multiple choice, its
 * answers. The widgets themselves hold the state: setters fill them from a stored vote, and each
 * edit ends in editingFinished(), upon which the panel reads them back. Answer rows are known by
 * object names ending in a running number from 1, so rows are added and removed only at the end.
 * Closing the form marks it as removed, tells the panel and leaves the deletion for later.
 */
#include "classroom/panels/teachervotequestion.h"

#include "app/settings/settings.h"
#include "widgets/customlineedit.h"
#include "widgets/widgetscaling.h"

#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>

namespace {
// The toggle style sheet below spells this folder out in full, so a move of the icons has to
// change both.
const QString VoteIconFolder = QStringLiteral(":/icons/icons/Lumora/Teacher/Vote/");
// The row number is added to these two names, as in "answerLabel3" and "answerLineEdit3". Counting
// the rows and removing the last one both rely on them.
const QString AnswerLabelName = QStringLiteral("answerLabel");
const QString AnswerEditName = QStringLiteral("answerLineEdit");
const QString VoteFontFamily = QStringLiteral("Source Sans Pro");

const QString ToggleSheet = QStringLiteral(
    "QRadioButton { border-color: rgba(255, 255, 255, 0); }"
    "QRadioButton::indicator { width: 18px; height: 18px; }"
    "QRadioButton::indicator:unchecked { image: url(:/icons/icons/Lumora/Teacher/Vote/ToggleOff.png); }"
    "QRadioButton::indicator:checked { image: url(:/icons/icons/Lumora/Teacher/Vote/ToggleOn.png); }");
} // namespace

// The form has to be built before updateScale(), which goes through its widgets; after that it
// runs again on each scale request from the settings.
TeacherVoteQuestion::TeacherVoteQuestion(QWidget *parent) : CustomWidget(parent)
{
    buildForm();
    setThemeObject(QStringLiteral("TeacherVoteQuestion"));
    connect(Settings::instance(), &Settings::scaleUpdateRequest, this, &TeacherVoteQuestion::updateScale);
    updateScale();
}

// The side serves as both width and height. The button starts out as a child of the form; those
// for the answers are moved to the frame afterwards.
CustomWidget *TeacherVoteQuestion::makeButton(const QString &name, const QString &icon, const QString &tip,
                                              int side)
{
    auto *button = new CustomWidget(this);
    button->setObjectName(name);
    button->setFixedWidgetSize(side, side);
    button->setIconPaths(VoteIconFolder + icon);
    button->setToolTip(tip);
    return button;
}

// The order counts: both first answer rows must exist before the tab order and the connections at
// the end, which pick their edits by index.
void TeacherVoteQuestion::buildForm()
{
    setObjectName(QStringLiteral("TeacherVoteQuestion"));
    resize(558, 217);
    setStyleSheet(QStringLiteral("border-color: rgba(255, 255, 255, 0);"));
    const QFont labelFont(VoteFontFamily, 14);
    const QFont editFont(VoteFontFamily, 12);
    auto *grid = new QGridLayout(this);

    m_questionLabel = new QLabel(tr("Question:"), this);
    m_questionLabel->setObjectName(QStringLiteral("questionLabel"));
    m_questionLabel->setFont(labelFont);
    grid->addWidget(m_questionLabel, 0, 0);
    m_questionLineEdit = new CustomLineEdit(this);
    m_questionLineEdit->setObjectName(QStringLiteral("questionLineEdit"));
    m_questionLineEdit->setMinimumHeight(30);
    m_questionLineEdit->setFont(editFont);
    grid->addWidget(m_questionLineEdit, 0, 1, 1, 3);
    m_closePushButton =
        makeButton(QStringLiteral("closePushButton"), QStringLiteral("Close.png"), tr("Remove question"), 35);
    grid->addWidget(m_closePushButton, 0, 4);

    m_typeLabel = new QLabel(tr("Type:"), this);
    m_typeLabel->setObjectName(QStringLiteral("typeLabel"));
    m_typeLabel->setFont(labelFont);
    grid->addWidget(m_typeLabel, 1, 0);
    auto *types = new QHBoxLayout;
    m_multiChoiceRadioButton = new QRadioButton(tr("Multi-choice"), this);
    m_multiChoiceRadioButton->setObjectName(QStringLiteral("multiChoiceRadioButton"));
    m_multiChoiceRadioButton->setChecked(true);
    m_assessedRadioButton = new QRadioButton(tr("Assessed"), this);
    m_assessedRadioButton->setObjectName(QStringLiteral("assessedRadioButton"));
    for (QRadioButton *radio : {m_multiChoiceRadioButton, m_assessedRadioButton}) {
        radio->setFont(labelFont);
        radio->setStyleSheet(ToggleSheet);
        types->addWidget(radio);
    }
    types->addStretch();
    grid->addLayout(types, 1, 1, 1, 4);

    m_frame = new QFrame(this);
    m_frame->setObjectName(QStringLiteral("frame"));
    m_frame->setFrameShape(QFrame::NoFrame);
    m_frameLayout = new QFormLayout(m_frame);
    m_frameLayout->setObjectName(QStringLiteral("frameLayout"));
    m_frameLayout->setHorizontalSpacing(5);
    m_frameLayout->setVerticalSpacing(5);
    m_frameLayout->setContentsMargins(0, 0, 0, 0);
    auto *rowButtons = new QHBoxLayout;
    rowButtons->setSpacing(8);
    m_plusPushButton =
        makeButton(QStringLiteral("plusPushButton"), QStringLiteral("AddAnswer.png"), tr("Add"), 45);
    // As children of the frame, both row buttons disappear with the answers when the question is
    // an assessed one.
    m_plusPushButton->setParent(m_frame);
    m_plusPushButton->setTextElided(true);
    m_plusPushButton->setText(tr("Add"), Qt::AlignBottom | Qt::AlignHCenter);
    m_minusPushButton =
        makeButton(QStringLiteral("minusPushButton"), QStringLiteral("RemoveAnswer.png"), tr("Remove"), 45);
    m_minusPushButton->setParent(m_frame);
    m_minusPushButton->setTextElided(true);
    m_minusPushButton->setText(tr("Clear"), Qt::AlignBottom | Qt::AlignHCenter);
    // A new question has just the two answers it must keep, so there is nothing to remove yet.
    m_minusPushButton->setEnabled(false);
    rowButtons->addWidget(m_plusPushButton);
    rowButtons->addWidget(m_minusPushButton);
    rowButtons->addStretch();
    // Added ahead of the answers, so the buttons stay on top while addRow() puts new answers at
    // the bottom.
    m_frameLayout->addRow(QString(), rowButtons);
    addAnswerRow(1, tr("Yes"));
    addAnswerRow(2, tr("No"));
    grid->addWidget(m_frame, 2, 0, 1, 5);

    m_line = new QFrame(this);
    m_line->setObjectName(QStringLiteral("line"));
    m_line->setFrameShape(QFrame::HLine);
    m_line->setFrameShadow(QFrame::Sunken);
    // A new question counts as the last one until setLastItem(false) shows the line.
    m_line->hide();
    grid->addWidget(m_line, 3, 0, 1, 5);
    setTabOrder(m_questionLineEdit, answerEdits().value(1));

    connect(m_plusPushButton, &CustomWidget::clicked, this, &TeacherVoteQuestion::on_plusPushButton_clicked);
    connect(m_minusPushButton, &CustomWidget::clicked, this,
            &TeacherVoteQuestion::on_minusPushButton_clicked);
    connect(m_closePushButton, &CustomWidget::clicked, this,
            &TeacherVoteQuestion::on_closePushButton_clicked);
    connect(m_assessedRadioButton, &QRadioButton::clicked, this,
            &TeacherVoteQuestion::on_assessedRadioButton_clicked);
    connect(m_multiChoiceRadioButton, &QRadioButton::clicked, this,
            &TeacherVoteQuestion::on_multiChoiceRadioButton_clicked);
    connect(m_questionLineEdit, &QLineEdit::editingFinished, this,
            &TeacherVoteQuestion::on_questionLineEdit_editingFinished);
    // Only the first two edits are connected here; on_plusPushButton_clicked() connects those of
    // later rows.
    const QList<CustomLineEdit *> edits = answerEdits();
    connect(edits.at(0), &QLineEdit::editingFinished, this,
            &TeacherVoteQuestion::on_answerLineEdit1_editingFinished);
    connect(edits.at(1), &QLineEdit::editingFinished, this,
            &TeacherVoteQuestion::on_answerLineEdit2_editingFinished);
}

// The number must be one more than the rows present, or the names would repeat or leave a gap. The
// new edit is not connected here; that is left to the caller.
void TeacherVoteQuestion::addAnswerRow(int number, const QString &text)
{
    auto *label = new QLabel(tr("Answer %1").arg(number), m_frame);
    label->setObjectName(AnswerLabelName + QString::number(number));
    auto *edit = new CustomLineEdit(m_frame);
    edit->setObjectName(AnswerEditName + QString::number(number));
    edit->setText(text);
    edit->setMinimumHeight(30);
    edit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Added rows look like the first one.
    const auto *firstLabel = m_frame->findChild<QLabel *>(AnswerLabelName + QStringLiteral("1"));
    const auto *firstEdit = m_frame->findChild<CustomLineEdit *>(AnswerEditName + QStringLiteral("1"));
    // For row 1 the lookup finds the label just created, hence the test on the number, and the
    // base font is used. Later rows copy the first and so take over the size updateScale() gave
    // it.
    label->setFont(number > 1 && firstLabel ? firstLabel->font() : QFont(VoteFontFamily, 14));
    edit->setFont(number > 1 && firstEdit ? firstEdit->font() : QFont(VoteFontFamily, 12));
    m_frameLayout->addRow(label, edit);
}

// Filtered by name, so that another label inside the frame would not count as an answer.
QList<QLabel *> TeacherVoteQuestion::answerLabels() const
{
    QList<QLabel *> labels;
    for (QLabel *label : m_frame->findChildren<QLabel *>()) {
        if (label->objectName().startsWith(AnswerLabelName))
            labels.append(label);
    }
    return labels;
}

// Takes every line edit in the frame for an answer; the question's own edit is a child of the form
// and stays out. The order is that in which the rows were created, which is the order of the
// answers.
QList<CustomLineEdit *> TeacherVoteQuestion::answerEdits() const
{
    return m_frame->findChildren<CustomLineEdit *>();
}

int TeacherVoteQuestion::answerRowCount() const
{
    return answerLabels().size();
}

QString TeacherVoteQuestion::questionText() const
{
    return m_questionLineEdit->text();
}

void TeacherVoteQuestion::setQuestionText(const QString &text)
{
    m_questionLineEdit->setText(text);
}

// One button is enough to tell the kind: radio buttons with the same parent exclude each other.
bool TeacherVoteQuestion::isMultipleChoice() const
{
    return m_multiChoiceRadioButton->isChecked();
}

// The empty list is how an assessed question is stored; setAnswers() reads it back as such.
QStringList TeacherVoteQuestion::answers() const
{
    QStringList texts;
    if (!isMultipleChoice())
        return texts;
    for (const CustomLineEdit *edit : answerEdits())
        texts.append(edit->text());
    return texts;
}

// One blank choice makes the whole question incomplete: "Yes", "No" and an empty third row keep it
// out of the vote. An assessed question needs only its text.
bool TeacherVoteQuestion::isComplete() const
{
    if (questionText().isEmpty())
        return false;
    if (!isMultipleChoice())
        return true;
    for (const CustomLineEdit *edit : answerEdits()) {
        if (edit->text().isEmpty())
            return false;
    }
    return true;
}

void TeacherVoteQuestion::setAnswers(const QStringList &answers)
{
    // Fewer than two answers cannot be a choice, so an empty list and a single answer both make
    // the question an assessed one.
    if (answers.size() < 2) {
        m_assessedRadioButton->setChecked(true);
        // setChecked() does not emit clicked(), so the slot that hides the answers has to be
        // called directly. The same goes for the multiple-choice case below.
        on_assessedRadioButton_clicked();
        return;
    }
    m_multiChoiceRadioButton->setChecked(true);
    on_multiChoiceRadioButton_clicked();
    // Rows are added as if by the plus button, so that they are connected too: from 2 rows to 4
    // answers takes two rounds.
    while (answerEdits().size() < answers.size())
        on_plusPushButton_clicked();
    // Fetched after the loop, so that the new rows are in the list and at(i) stays in range.
    const QList<CustomLineEdit *> edits = answerEdits();
    for (int i = 0; i < answers.size(); ++i)
        edits.at(i)->setText(answers.at(i));
}

// The line divides a question from the next one, so the last has none.
void TeacherVoteQuestion::setLastItem(bool last)
{
    m_line->setVisible(!last);
}

void TeacherVoteQuestion::on_plusPushButton_clicked()
{
    // Counted before the row is added: with 2 rows present the new one is number 3.
    const int number = answerLabels().size() + 1;
    addAnswerRow(number, QString());
    m_minusPushButton->setEnabled(true);
    // The last edit is the one just created, as children are listed in order of creation.
    connect(answerEdits().last(), &QLineEdit::editingFinished, this, &TeacherVoteQuestion::editingFinished);
}

// A multiple-choice question keeps at least two answers.
void TeacherVoteQuestion::on_minusPushButton_clicked()
{
    const int count = answerLabels().size();
    if (count < 3) {
        m_minusPushButton->setEnabled(false);
        return;
    }
    // The count is also the number of the last row: with 4 rows, "answerLabel4" and
    // "answerLineEdit4" are removed.
    auto *label = m_frame->findChild<QLabel *>(AnswerLabelName + QString::number(count));
    auto *edit = m_frame->findChild<CustomLineEdit *>(AnswerEditName + QString::number(count));
    for (QWidget *widget : {static_cast<QWidget *>(label), static_cast<QWidget *>(edit)}) {
        if (!widget)
            continue;
        // Taken out of the layout before the widget is destroyed.
        m_frameLayout->removeWidget(widget);
        delete widget;
    }
    // The count dates from before the removal: starting from 3, two rows are left and the button
    // goes off.
    if (count - 1 <= 2)
        m_minusPushButton->setEnabled(false);
}

// The answers are only hidden, and their texts stay in the edits, so switching back to multiple
// choice brings them up again.
void TeacherVoteQuestion::on_assessedRadioButton_clicked()
{
    m_frame->hide();
    emit editingFinished();
}

void TeacherVoteQuestion::on_multiChoiceRadioButton_clicked()
{
    m_frame->show();
    emit editingFinished();
}

// Hidden before the panel hears of it, so that the vote built at once leaves the question out.
void TeacherVoteQuestion::on_closePushButton_clicked()
{
    m_removed = true;
    close();
    emit editingFinished();
    // This runs inside a signal of the close button, a child of this form; deleting the form at
    // once would destroy the sender while it is still emitting.
    deleteLater();
}

void TeacherVoteQuestion::on_questionLineEdit_editingFinished()
{
    emit editingFinished();
}

void TeacherVoteQuestion::on_answerLineEdit1_editingFinished()
{
    emit editingFinished();
}

void TeacherVoteQuestion::on_answerLineEdit2_editingFinished()
{
    emit editingFinished();
}

// Fits the caption to the button: the size starts at 30% of the height, 13 pixels for a height of
// 45, and drops by one pixel until the text is no wider than the button or the size is 1. A button
// without a caption is left alone.
void TeacherVoteQuestion::updateButtonText(CustomWidget *button)
{
    if (!button || button->text().isEmpty())
        return;
    button->setTextColor(QColor(254, 254, 254));
    int size = int(button->height() * 0.3);
    button->setTextPixelSize(size);
    while (size > 1) {
        // The width is measured with a copy of the font, and each smaller size is set on the
        // button before the next round.
        QFont font = button->textFont();
        font.setPixelSize(size);
        if (QFontMetrics(font).horizontalAdvance(button->text()) <= button->width())
            break;
        --size;
        button->setTextPixelSize(size);
    }
}

void TeacherVoteQuestion::updateScale()
{
    const Settings *settings = Settings::instance();
    // Truncated to whole pixels: a scale of 1.5 gives 30.
    const int pixels = int(20 * settings->uiScale());
    // Two lists, because the widgets need different treatment: these get a new font size, the ones
    // below go through scaleWidgetTree(), and some are in both.
    QList<QWidget *> sized{m_typeLabel, m_questionLabel, m_questionLineEdit, m_multiChoiceRadioButton,
                           m_assessedRadioButton};
    QList<QWidget *> scaled{m_closePushButton,        m_plusPushButton,      m_minusPushButton,
                            m_multiChoiceRadioButton, m_assessedRadioButton, m_questionLineEdit};
    // Gathers the answer rows as they are now, including those added later. Only direct children
    // are taken, so widgets nested inside the buttons are not resized on their own.
    for (QWidget *child : m_frame->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (qobject_cast<QLabel *>(child) || qobject_cast<CustomLineEdit *>(child))
            sized.append(child);
        if (qobject_cast<CustomLineEdit *>(child))
            scaled.append(child);
    }
    for (QWidget *widget : sized) {
        QFont font = widget->font();
        // A pixel size replaces the point size set when the form was built.
        font.setPixelSize(pixels);
        widget->setFont(font);
    }
    for (QWidget *widget : scaled)
        scaleWidgetTree(widget, settings->scaleRatio());
    // Last, since the caption size is worked out from the height the button has after scaling.
    updateButtonText(m_plusPushButton);
    updateButtonText(m_minusPushButton);
}
