/*
 * Lays out a title and a close button in proportion to the header's height. The button only emits
 * hideWidgetRequest(); hiding the dialog is left to whoever is connected.
 */
#include "widgets/customdialogheader.h"

#include <QLabel>
#include <QResizeEvent>

CustomDialogHeader::CustomDialogHeader(QWidget *parent) : CustomWidget(parent)
{
    m_closeButton = new CustomWidget(this);
    m_closeButton->setIconPaths(QStringLiteral(":/icons/icons/modernMenu/Close.png"));
    m_title = new QLabel(this);
    m_title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setMinMaxHeight(50);
    setThemeObject(QStringLiteral("DialogHeader"));
    connect(m_closeButton, &CustomWidget::clicked, this, &CustomDialogHeader::hideWidgetRequest);
}

void CustomDialogHeader::setTitle(const QString &title)
{
    m_title->setText(title);
    m_title->adjustSize();
    m_title->move(int(0.05 * width()), int(0.2 * height()));
}

void CustomDialogHeader::setCloseButtonVisible(bool visible)
{
    m_closeButton->setVisible(visible);
}

void CustomDialogHeader::resizeEvent(QResizeEvent *event)
{
    CustomWidget::resizeEvent(event);
    const int h = height();
    const int a = int(0.68 * h);
    m_closeButton->setFixedWidgetSize(a, a);
    QFont font = m_title->font();
    font.setPixelSize(qMax(1, int(0.45 * h)));
    m_title->setFont(font);
    // The label is sized again after the font change, or it would keep the old text's extent.
    m_title->adjustSize();
    const int m = int(0.5 * h);
    m_title->move(m, int(0.2 * h));
    // At 400 by 50 the button is 34 square and sits at x 353, y 10, about a quarter of the height
    // from the right edge.
    m_closeButton->move(int(width() - m * 0.5 - a), int(0.2 * h));
}
