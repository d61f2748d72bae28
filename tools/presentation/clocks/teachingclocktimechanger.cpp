/*
 * Builds a small control from a caption above two arrow buttons and keeps their proportions as its
 * height changes. The constructor creates and arranges the children and forwards the arrows'
 * clicks to the control's own signals, so the owner decides what a step means. The caption is
 * stored in the label alone; setText and text only pass it through.
 */
#include "tools/presentation/clocks/teachingclocktimechanger.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {
const QString teachingclocktimechangerTimerFolder =
    QStringLiteral(":/icons/icons/SessionTools/PresentationTools/Timer/");
} // namespace

TeachingClockTimeChanger::TeachingClockTimeChanger(QWidget *parent) : CustomWidget(parent)
{
    setBackgroundImagePaths(
        QStringLiteral(":/icons/icons/SessionTools/PresentationTools/TeachingClock/CheckerBg.png"), QString(),
        Qt::IgnoreAspectRatio);
    m_label = new CustomWidget(this);
    m_label->setObjectName(QStringLiteral("label"));
    m_label->setTextElided(true);
    m_label->setText(QString(), Qt::AlignCenter);
    m_label->setTextPixelSize(15);
    m_prevButton = new CustomWidget(this);
    m_prevButton->setObjectName(QStringLiteral("prevButton"));
    m_nextButton = new CustomWidget(this);
    m_nextButton->setObjectName(QStringLiteral("nextButton"));
    for (CustomWidget *button : {m_prevButton, m_nextButton}) {
        // A starting size only: resizeEvent replaces it with one taken from the height.
        button->setFixedWidgetSize(20, 20);
        button->setBackgroundImagePaths(teachingclocktimechangerTimerFolder + QStringLiteral("Play.png"),
                                        teachingclocktimechangerTimerFolder +
                                            QStringLiteral("PlayActive.png"));
    }
    // The play arrow turned to point back.
    m_prevButton->setBackgroundFlippedX(true);

    auto *column = new QVBoxLayout(this);
    column->setSpacing(0);
    column->setContentsMargins(0, 2, 0, 5);
    column->addWidget(m_label);
    // Created without a parent, because addLayout below hands it over to the column.
    auto *arrows = new QHBoxLayout();
    arrows->setSpacing(5);
    arrows->setContentsMargins(0, 0, 0, 0);
    // The stretches at both ends hold the two arrows together in the middle at any width.
    arrows->addStretch();
    arrows->addWidget(m_prevButton);
    arrows->addWidget(m_nextButton);
    arrows->addStretch();
    column->addLayout(arrows);

    connect(m_prevButton, &CustomWidget::clicked, this, &TeachingClockTimeChanger::prevButtonClicked);
    connect(m_nextButton, &CustomWidget::clicked, this, &TeachingClockTimeChanger::nextButtonClicked);
}

void TeachingClockTimeChanger::setText(const QString &text)
{
    m_label->setText(text, Qt::AlignCenter);
}

QString TeachingClockTimeChanger::text() const
{
    return m_label->text();
}

void TeachingClockTimeChanger::resizeEvent(QResizeEvent *event)
{
    CustomWidget::resizeEvent(event);
    // A height of 50 gives a 15 px caption and arrows of 20 px, the constructor's sizes. Below a
    // height of 4 the product truncates to 0, which Qt does not accept as a pixel size, hence the
    // lower bound of 1.
    m_label->setTextPixelSize(qMax(1, int(0.3 * height())));
    const int side = int(0.4 * height());
    m_prevButton->setFixedSize(side, side);
    m_nextButton->setFixedSize(side, side);
}
