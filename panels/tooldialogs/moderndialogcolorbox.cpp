#include "panels/tooldialogs/moderndialogcolorbox.h"

#include "widgets/colorpaletewidget.h"

#include <QVBoxLayout>

namespace {
// Room around the palette cells.
constexpr int kMargin = 8;
} // namespace

ModernDialogColorBox::ModernDialogColorBox(int position, QWidget *parent)
    : CustomWidget(parent), m_position(position)
{
    hide();
    setAutoHide(true);
    setAnimationType(OPACITY);
    setBackgroundColor(QColor(246, 246, 246));
    setBorder(true, QColor(66, 71, 82), 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    m_palette = new ColorPaleteWidget(this);
    m_palette->setBackgroundColor(QColor(246, 246, 246));
    layout->addWidget(m_palette);
    connect(m_palette, &ColorPaleteWidget::colorChanged, this, [this](const QColor &color) {
        emit colorChanged(color);
        hideWidget();
    });
    onModernMenuPositionChanged();
}

void ModernDialogColorBox::setCurrentColor(const QColor &color)
{
    if (color.isValid())
        m_palette->setCurrentColor(color);
}

QColor ModernDialogColorBox::currentColor() const
{
    return m_palette->currentColor();
}

void ModernDialogColorBox::setScale(double scale)
{
    m_scale = scale;
    onModernMenuPositionChanged();
}

void ModernDialogColorBox::onModernMenuPositionChanged()
{
    const QSize cells = m_palette->sizeHint();
    setFixedSize(cells.width() + 2 * kMargin, cells.height() + 2 * kMargin);
}
