/*
 * Shows one question of a vote and gives back the student's answer as text. The question stands
 * above a stack of two pages, a text field and a column of radio buttons, and setAnswers chooses
 * between them: an empty list means an open question. The visible page is the only record of that
 * choice, and answer() reads from that page alone. Font sizes follow the interface scale, both
 * when it changes and when new answers are filled in.
 */
#include "classroom/panels/studentvoteanswer.h"

#include "app/settings/settings.h"
#include "widgets/widgetscaling.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {
// These are positions in the stacked widget, so they must match the order in which buildForm adds
// the pages.
enum Page { AssessedPage = 0, MultiChoicePage = 1 };
}

StudentVoteAnswer::StudentVoteAnswer(QWidget *parent) : CustomWidget(parent)
{
    // updateScale touches the label, the field and the buttons, so the form has to exist first.
    buildForm();
    updateScale();
    connect(Settings::instance(), &Settings::scaleUpdateRequest, this, &StudentVoteAnswer::updateScale);
}

void StudentVoteAnswer::buildForm()
{
    setObjectName(QStringLiteral("StudentVoteAnswer"));
    resize(400, 146);
    auto *layout = new QVBoxLayout(this);
    m_questionLabel = new QLabel(tr("Question"), this);
    m_questionLabel->setObjectName(QStringLiteral("questionLabel"));
    // The question comes from the teacher's computer: shown as typed, never as markup.
    m_questionLabel->setTextFormat(Qt::PlainText);
    m_questionLabel->setWordWrap(true);
    layout->addWidget(m_questionLabel);

    m_stackedWidget = new QStackedWidget(this);
    m_stackedWidget->setObjectName(QStringLiteral("stackedWidget"));
    auto *assessedPage = new QWidget(m_stackedWidget);
    assessedPage->setObjectName(QStringLiteral("assessedPage"));
    auto *assessedLayout = new QVBoxLayout(assessedPage);
    m_assessedAnswer = new QLineEdit(assessedPage);
    m_assessedAnswer->setObjectName(QStringLiteral("assessedAnswer"));
    m_assessedAnswer->setFont(QFont(QStringLiteral("Source Sans Pro"), 11));
    m_assessedAnswer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    assessedLayout->addWidget(m_assessedAnswer);
    m_stackedWidget->addWidget(assessedPage);

    m_multiChoicePage = new QWidget(m_stackedWidget);
    m_multiChoicePage->setObjectName(QStringLiteral("multiChoicePage"));
    m_multiChoiceLayout = new QVBoxLayout(m_multiChoicePage);
    m_multiChoiceLayout->setObjectName(QStringLiteral("multiChoiceLayout"));
    m_multiChoiceLayout->setSpacing(0);
    // Two buttons to start with; setAnswers renames them, adds more or deletes the surplus.
    for (int i = 0; i < 2; ++i) {
        auto *button = new QRadioButton(QStringLiteral("answer %1").arg(i), m_multiChoicePage);
        button->setObjectName(QStringLiteral("answerRadioButton%1").arg(i));
        m_multiChoiceLayout->addWidget(button);
    }
    m_stackedWidget->addWidget(m_multiChoicePage);
    m_stackedWidget->setCurrentIndex(MultiChoicePage);
    layout->addWidget(m_stackedWidget);

    m_line = new QFrame(this);
    m_line->setObjectName(QStringLiteral("line"));
    m_line->setFrameShape(QFrame::HLine);
    m_line->setFrameShadow(QFrame::Sunken);
    layout->addWidget(m_line);
}

void StudentVoteAnswer::setQuestion(const QString &text)
{
    m_questionLabel->setText(text);
}

QString StudentVoteAnswer::question() const
{
    return m_questionLabel->text();
}

void StudentVoteAnswer::setLastItem(bool last)
{
    m_line->setVisible(!last);
}

QList<QRadioButton *> StudentVoteAnswer::radioButtons() const
{
    // Children come back in the order they were created, which is also their order in the layout.
    // setAnswers relies on this to match button i with answer i.
    return m_multiChoicePage->findChildren<QRadioButton *>();
}

QFont StudentVoteAnswer::answerFont() const
{
    QFont font = m_assessedAnswer->font();
    // The size is cut to whole pixels: at scale 1.5, 19 becomes 28.5 and then 28. The floor of 1
    // is there because Qt refuses a pixel size of zero.
    font.setPixelSize(qMax(1, int(19 * Settings::instance()->uiScale())));
    return font;
}

void StudentVoteAnswer::setAnswers(const QStringList &possibleAnswers)
{
    const QFont font = answerFont();
    if (possibleAnswers.isEmpty()) {
        m_stackedWidget->setCurrentIndex(AssessedPage);
        return;
    }
    m_stackedWidget->setCurrentIndex(MultiChoicePage);
    const QList<QRadioButton *> buttons = radioButtons();
    for (int i = 0; i < possibleAnswers.size(); ++i) {
        // value(i) gives null past the end instead of failing. With two buttons and four answers,
        // the first two are renamed and two are created; with one answer, the second button is
        // deleted further down.
        QRadioButton *button = buttons.value(i);
        if (button) {
            button->setText(possibleAnswers.at(i));
        } else {
            button = new QRadioButton(possibleAnswers.at(i), m_multiChoicePage);
            m_multiChoiceLayout->addWidget(button);
        }
        button->setFont(font);
    }
    // Rows left from the form beyond the answers would offer answers the teacher never gave.
    const QList<QRadioButton *> all = radioButtons();
    // The list is a copy, so deleting does not shift the indexes. A deleted button leaves its
    // parent at once, and the next radioButtons() call no longer returns it.
    for (int i = possibleAnswers.size(); i < all.size(); ++i)
        delete all.at(i);
    // Nothing is chosen for the student: a tick on OK must not send an answer never picked.
    for (QRadioButton *button : radioButtons()) {
        // Qt does not let the checked button of an exclusive group be unchecked, so exclusivity is
        // lifted for the reset and then restored.
        button->setAutoExclusive(false);
        button->setChecked(false);
        button->setAutoExclusive(true);
    }
}

bool StudentVoteAnswer::isOpenQuestion() const
{
    return m_stackedWidget->currentIndex() == AssessedPage;
}

QString StudentVoteAnswer::answer() const
{
    if (isOpenQuestion())
        return m_assessedAnswer->text();
    for (const QRadioButton *button : radioButtons()) {
        if (button->isChecked())
            return button->text();
    }
    return QString();
}

void StudentVoteAnswer::updateScale()
{
    Settings *settings = Settings::instance();
    scaleWidgetTree(m_questionLabel, settings->scaleRatio());
    const int pixels = qMax(1, int(19 * settings->uiScale()));
    for (QWidget *widget :
         {static_cast<QWidget *>(m_assessedAnswer), static_cast<QWidget *>(m_questionLabel)}) {
        // Set after scaleWidgetTree, so this pixel size is the one that stands for the question
        // label.
        QFont font = widget->font();
        font.setPixelSize(pixels);
        widget->setFont(font);
    }
    // Buttons that setAnswers creates later take the same size from answerFont, so this loop need
    // only reach those present now.
    for (QRadioButton *button :
         m_multiChoicePage->findChildren<QRadioButton *>(QString(), Qt::FindDirectChildrenOnly)) {
        QFont font = button->font();
        font.setPixelSize(pixels);
        button->setFont(font);
    }
}
