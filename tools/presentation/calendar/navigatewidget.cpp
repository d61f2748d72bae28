/*
 * Lays out a back arrow, a caption and a next arrow in one row, and passes clicks on them on as
 * signals of its own. A click does not change the caption; new text comes in through
 * setNavigateText. That text is kept, so setScale can set it again after changing the font.
 */
#include "tools/presentation/calendar/navigatewidget.h"

#include <QGridLayout>

namespace {
const QString navigatewidgetIconFolder =
    QStringLiteral(":/icons/icons/SessionTools/PresentationTools/Calendar/");

CustomWidget *arrow(QWidget *parent, const QString &icon)
{
    auto *button = new CustomWidget(parent);
    button->setIconPaths(navigatewidgetIconFolder + icon);
    button->setBackgroundColor(QColor(255, 255, 255, 5));
    return button;
}
} // namespace

NavigateWidget::NavigateWidget(QWidget *parent) : CustomWidget(parent)
{
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(8);
    m_back = arrow(this, QStringLiteral("MonthBack.png"));
    m_caption = new CustomWidget(this);
    m_caption->setThemeObject(QStringLiteral("CalendarNavigator"));
    m_next = arrow(this, QStringLiteral("MonthNext.png"));
    m_line = new CustomWidget(this);
    m_line->setBackgroundColor(Qt::white);
    m_line->setFixedHeight(2);
    grid->addWidget(m_back, 0, 0);
    grid->addWidget(m_caption, 0, 1);
    grid->addWidget(m_next, 0, 2);
    // Row 1, column 1 puts the line under the caption only, not under the arrows.
    grid->addWidget(m_line, 1, 1);
    connect(m_caption, &CustomWidget::clicked, this, &NavigateWidget::buttonDateClicked);
    connect(m_back, &CustomWidget::clicked, this, &NavigateWidget::buttonBackClicked);
    connect(m_next, &CustomWidget::clicked, this, &NavigateWidget::buttonNextClicked);
}

void NavigateWidget::setNavigateText(const QString &text)
{
    m_text = text.toUpper();
    m_caption->setText(m_text, Qt::AlignCenter);
}

void NavigateWidget::setScale(double scale)
{
    // The cast relies on the constructor having installed a QGridLayout. At a scale of 1.5 the
    // side margins are 15, the height limit 90 and the arrows 52, as int() drops the half of 52.5.
    auto *grid = static_cast<QGridLayout *>(layout());
    grid->setContentsMargins(int(10 * scale), int(10 * scale), int(10 * scale), 0);
    setMaximumHeight(int(60 * scale));
    m_back->setFixedWidgetSize(int(35 * scale), int(35 * scale));
    m_next->setFixedWidgetSize(int(35 * scale), int(35 * scale));
    QFont font = m_caption->textFont();
    font.setBold(true);
    // A QFont pixel size must be above zero, so a tiny scale still gives 1.
    font.setPixelSize(qMax(1, int(24 * scale)));
    m_caption->setTextFont(font);
    m_caption->setFixedWidth(m_line->width());
    m_caption->setText(m_text, Qt::AlignCenter);
}
