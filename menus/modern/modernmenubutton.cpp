/*
 * Builds a button from two stacked parts and works out their sizes from one given dimension.
 * setSizeByHeight() and setSizeByWidth() derive the other dimension, size the icon, then let
 * fitCaption() choose the font and placeCaption() set the label below the icon. m_captionText
 * keeps the whole caption, because the label itself may hold a shortened one. Both sizing methods
 * raise m_sizing and record m_sizedTo, by which resizeEvent() tells their own resizes from those
 * of a layout or parent.
 */
#include "menus/modern/modernmenubutton.h"

#include "app/settings/settings.h"

#include <QDebug>
#include <QFontMetrics>
#include <QLabel>
#include <QResizeEvent>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <algorithm>

ModernMenuButton::ModernMenuButton(QWidget *parent) : CustomWidget(parent)
{
    m_layout = new QVBoxLayout(this);
    m_layout->setSpacing(0);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_iconWidget = new CustomWidget(this);
    m_iconWidget->setObjectName(QStringLiteral("iconWidget"));
    m_iconWidget->move(0, 0);
    m_iconWidget->setTextElided(true);
    m_layout->addWidget(m_iconWidget);
    m_layout->addItem(new QSpacerItem(40, 20, QSizePolicy::Minimum, QSizePolicy::Minimum));
    // The caption is a child but not in the layout; placeCaption() sets its geometry by hand.
    m_caption = new QLabel(this);
    m_caption->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // After the caption exists, so that the entry's text colour reaches it.
    setThemeObject(QStringLiteral("ToolbarButton"));
    // Only the icon's clicks are turned into buttonClicked, the signal the menu panels listen to.
    connect(m_iconWidget, &CustomWidget::clicked, this, &ModernMenuButton::buttonClicked);
    connect(m_iconWidget, &CustomWidget::longPress, this, &CustomWidget::longPress);
}

void ModernMenuButton::setIconAndText(int size, const QString &iconPath, const QString &caption)
{
    m_iconWidget->setThemeObject(QStringLiteral("ToolbarButtonIcon"));
    m_iconWidget->setGrayOnDisable(true, {QColor(Qt::transparent), QColor(30, 32, 37)}, -0.6);
    m_iconWidget->setIconPaths(iconPath, QString(), Qt::IgnoreAspectRatio);
    m_captionText = caption;
    m_caption->setText(caption);
    m_caption->setToolTip(caption);
    // Comes last, because the sizing puts m_captionText back into the label and measures it.
    setSizeByHeight(size);
}

// With captions, a height of 100 gives a 77 pixel wide button and icon, and a caption font that
// starts at 19 pixels. Without them the button is a square of side s.
void ModernMenuButton::setSizeByHeight(int s)
{
    m_sizing = true;
    const bool captions = Settings::instance()->modernButtonsDescription();
    const int i = captions ? int(s * 0.77) : s;
    setFixedWidgetSize(i, s);
    m_iconWidget->setFixedWidgetSize(i, i);
    m_sizedTo = QSize(i, s);
    m_caption->setVisible(captions);
    // An earlier fit may have left a shortened text in the label. Without this reset a button that
    // grows would keep it.
    m_caption->setText(m_captionText);
    const int steps = fitCaption(std::max(1, int(s * 0.19)), i);
    placeCaption(int(0.95 * m_iconWidget->height() + steps));
    m_sizing = false;
}

// The counterpart for a given width: with captions, 80 gives a height of 98 and a starting font of
// 18 pixels.
void ModernMenuButton::setSizeByWidth(int w)
{
    m_sizing = true;
    const bool captions = Settings::instance()->modernButtonsDescription();
    const int s = captions ? int(w * 1.23) : w;
    setFixedWidgetSize(w, s);
    m_iconWidget->setFixedWidgetSize(w, w);
    m_sizedTo = QSize(w, s);
    m_caption->setVisible(captions);
    m_caption->setText(m_captionText);
    const int steps = fitCaption(std::max(1, int(s * 0.19)), w);
    placeCaption(int(0.95 * m_iconWidget->height() + steps));
    qDebug() << "ModernMenuButton: icon widget" << m_iconWidget->minimumSize() << m_iconWidget->maximumSize()
             << m_iconWidget->geometry();
    m_sizing = false;
}

// A start of 19 has 14 as its smallest size. Sizes 19 down to 15 are tried at full text; if none
// fits, the font becomes 14, the text is elided where needed, and 4 is returned after 5 steps. The
// callers add the result to the caption's offset, so a smaller font sits slightly lower.
int ModernMenuButton::fitCaption(int startPixelSize, int width)
{
    QFont font = m_caption->font();
    font.setWeight(57);
    font.setPixelSize(startPixelSize);
    const int smallest = std::max(1, int(startPixelSize * 0.75));
    int steps = 0;
    bool fitted = false;
    while (font.pixelSize() > smallest) {
        if (QFontMetrics(font).horizontalAdvance(m_caption->text()) <= width) {
            fitted = true;
            break;
        }
        if (font.pixelSize() - 1 < 1) {
            font.setPixelSize(smallest);
            m_caption->setText(QFontMetrics(font).elidedText(m_captionText, Qt::ElideRight, width));
            fitted = true;
            break;
        }
        font.setPixelSize(font.pixelSize() - 1);
        ++steps;
    }
    if (!fitted) {
        font.setPixelSize(smallest);
        m_caption->setText(QFontMetrics(font).elidedText(m_captionText, Qt::ElideRight, width));
        --steps;
    }
    m_caption->setFont(font);
    return steps;
}

void ModernMenuButton::placeCaption(int offset)
{
    // The two-point QRect includes both corners, hence the minus one.
    m_caption->setGeometry(QRect(QPoint(0, offset), QPoint(width() - 1, height() - 1)));
}

void ModernMenuButton::setIcon(const QString &normal, const QString &checked, Qt::AspectRatioMode aspectMode)
{
    m_iconWidget->setIconPaths(normal, checked, aspectMode);
}

// Writes on the icon itself; the caption below is set through setIconAndText().
void ModernMenuButton::setText(const QString &text)
{
    m_iconWidget->setText(text, Qt::AlignHCenter | Qt::AlignVCenter);
}

void ModernMenuButton::setTextFont(const QFont &font)
{
    m_iconWidget->setTextFont(font);
}

void ModernMenuButton::setTextColor(const QColor &color)
{
    m_iconWidget->setTextColor(color);
}

void ModernMenuButton::setChecked(bool checked)
{
    CustomWidget::setChecked(checked);
    m_iconWidget->setChecked(checked);
}

void ModernMenuButton::resizeEvent(QResizeEvent *event)
{
    CustomWidget::resizeEvent(event);
    // A hidden button gets the resize of its own sizing late, after the flag is down; only a
    // resize from outside sizes it again.
    if (m_sizing || event->size() == m_sizedTo)
        return;
    placeCaption(int(0.95 * m_iconWidget->height()));
    // A resize from outside is taken by its height alone, and the width is derived again from it.
    setSizeByHeight(height());
}
