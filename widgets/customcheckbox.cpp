/*
 * Builds a check box from a square icon and a label that both let the mouse through, so the
 * surrounding CustomWidget takes the clicks. Checked state is set on the outer widget and the icon
 * together and read back from the icon. The width follows one rule, box height plus text width
 * plus 8, unless eliding is on, when the text is cut to the space left. m_resizing marks width
 * changes made here, so that resize events arriving meanwhile stop before laying out again.
 */
#include "widgets/customcheckbox.h"

#include <QLabel>
#include <QResizeEvent>

CustomCheckBox::CustomCheckBox(QWidget *parent) : CustomWidget(parent)
{
    setCheckable(true);
    // Alpha 1: invisible, but a colour, so the whole box takes clicks.
    setBackgroundColor(QColor(0, 0, 0, 1));
    m_icon = new CustomWidget(this);
    m_icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    setCheckIcons(QStringLiteral(":/icons/icons/modernMenu/CheckBox.png"),
                  QStringLiteral(":/icons/icons/modernMenu/CheckBoxActive.png"));
    m_label = new QLabel(this);
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_label->hide();
    // A toggle of the outer widget reaches the icon through this connection.
    connect(this, &CustomWidget::toggled, this, &CustomCheckBox::setChecked);
}

void CustomCheckBox::setChecked(bool checked)
{
    CustomWidget::setChecked(checked);
    m_icon->setChecked(checked);
}

bool CustomCheckBox::isChecked() const
{
    return m_icon->isChecked();
}

void CustomCheckBox::setCheckIcons(const QString &unchecked, const QString &checked)
{
    // An empty path keeps the stored one, which lets the single-icon setters pass QString() for
    // the other state.
    if (!unchecked.isEmpty())
        m_uncheckedIcon = unchecked;
    if (!checked.isEmpty())
        m_checkedIcon = checked;
    m_icon->setIconPaths(unchecked, checked);
}

void CustomCheckBox::setText(const QString &text)
{
    m_text = text;
    setToolTip(text);
    m_label->setText(text);
    m_label->setVisible(!text.isEmpty());
    fitText();
}

void CustomCheckBox::setTextColor(const QColor &color)
{
    m_textColor = color;
    m_label->setStyleSheet(labelColorSheet(color));
}

void CustomCheckBox::setIconOnLeft(bool onLeft)
{
    m_iconOnLeft = onLeft;
    m_label->setAlignment((onLeft ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
    placeParts(width() - height() - 8);
}

// The icon is a square of the box height. With labelWidth at 100, a 148 by 40 box has the label
// start at x 48 when the icon is on the left, or end at 100 with the icon at 108.
void CustomCheckBox::placeParts(int labelWidth)
{
    const int w = width(), h = height();
    if (m_iconOnLeft) {
        m_icon->setFixedWidgetSize(h, h);
        m_icon->move(0, 0);
        m_label->setGeometry(h + 8, 0, labelWidth, h);
    } else {
        m_icon->setFixedWidgetSize(h, h);
        m_icon->move(w - h, 0);
        m_label->setGeometry(0, 0, labelWidth, h);
    }
}

void CustomCheckBox::setTextElided(bool elided)
{
    if (elided == m_elided)
        return;
    m_elided = elided;
    CustomWidget::setTextElided(elided);
    fitText();
}

void CustomCheckBox::applyLabelFont()
{
    QFont font = m_label->font();
    // A negative point size means scaling with the box: height 40 gives 30 pixels. The floor of 1
    // is there because QFont rejects a pixel size of zero.
    if (m_textPointSize < 0)
        font.setPixelSize(qMax(1, int(0.75 * height())));
    else
        font.setPointSize(m_textPointSize);
    m_label->setFont(font);
}

void CustomCheckBox::setTextPointSize(int pointSize)
{
    m_textPointSize = pointSize;
    applyLabelFont();
    fitText();
}

void CustomCheckBox::fitText()
{
    const QFontMetrics metrics(m_label->font());
    const int tw = metrics.horizontalAdvance(m_text);
    if (m_elided) {
        if (m_label->width() < tw)
            m_label->setText(metrics.elidedText(m_text, Qt::ElideRight, m_label->width()));
        return;
    }
    m_resizing = true;
    setMinMaxWidth(height() + tw + 8);
    m_resizing = false;
}

void CustomCheckBox::resizeEvent(QResizeEvent *event)
{
    m_label->setText(m_text);
    // An elided box pinned to one width is released, down to the icon's square, so that a layout
    // can narrow it.
    if (m_elided && !m_resizing && minimumWidth() == maximumWidth()) {
        setMinimumWidth(height());
        setMaximumWidth(QWIDGETSIZE_MAX);
    }
    CustomWidget::resizeEvent(event);
    if (m_resizing)
        return;
    if (m_textPointSize < 0)
        applyLabelFont();
    const QFontMetrics metrics(m_label->font());
    const int tw = metrics.horizontalAdvance(m_text);
    int b = width() - height() - 8;
    if (!m_elided) {
        m_resizing = true;
        setMinMaxWidth(height() + tw + 8);
        m_resizing = false;
        // The width may just have changed, so the label's share is worked out again.
        b = width() - height() - 8;
    } else if (b < tw) {
        m_label->setText(metrics.elidedText(m_text, Qt::ElideRight, b));
    }
    placeParts(b);
}
