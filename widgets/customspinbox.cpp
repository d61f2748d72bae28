/*
 * Makes a line edit hold an integer, with the text itself as the storage for the value. Typing,
 * the two buttons and setValue all end in writeClamped, which limits the number to the range and
 * writes it back. setRange keeps the bounds and the validator in step.
 */
#include "widgets/customspinbox.h"

#include "widgets/customwidget.h"

#include <QIntValidator>
#include <QResizeEvent>

CustomSpinBox::CustomSpinBox(QWidget *parent) : CustomLineEdit(parent)
{
    setMouseTracking(true);
    setRange(0, 99);
    setText(QStringLiteral("1"));
    m_upButton = new CustomWidget(this);
    m_upButton->setIconPaths(
        QStringLiteral(":/icons/icons/SessionTools/PresentationTools/Table/ToggleUp.png"));
    m_downButton = new CustomWidget(this);
    m_downButton->setIconPaths(
        QStringLiteral(":/icons/icons/SessionTools/PresentationTools/Table/ToggleDown.png"));
    for (CustomWidget *button : {m_upButton, m_downButton}) {
        button->setBackgroundColors(Qt::white, QColor(2, 180, 254));
        connect(button, &CustomWidget::mouseEnter, this, &CustomSpinBox::buttonMouseEnter);
        connect(button, &CustomWidget::mouseLeft, this, &CustomSpinBox::buttonMouseLeave);
    }
    connect(m_upButton, &CustomWidget::clicked, this, &CustomSpinBox::valueUp);
    connect(m_downButton, &CustomWidget::clicked, this, &CustomSpinBox::valueDown);
    // QLineEdit sends textEdited for user input and not for setText, so writing the clamped text
    // from the slot does not call it again.
    connect(this, &QLineEdit::textEdited, this, &CustomSpinBox::textEdited);
}

void CustomSpinBox::setRange(int min, int max)
{
    // The old validator is a child of this widget and would otherwise stay alive until the widget
    // goes. On the first call it is null, which delete accepts.
    delete validator();
    // Keeps at least two values in the range: 5 and 5 become 5 to 6.
    if (min >= max)
        max = min + 1;
    m_minimum = min;
    m_maximum = max;
    setValidator(new QIntValidator(min, max, this));
}

void CustomSpinBox::writeClamped(int value)
{
    setText(QString::number(qBound(m_minimum, value, m_maximum)));
}

void CustomSpinBox::setValue(int value)
{
    writeClamped(value);
}

void CustomSpinBox::valueUp()
{
    // toInt gives 0 for text that is not a number, so stepping then starts from 0.
    writeClamped(text().toInt() + m_step);
}

void CustomSpinBox::valueDown()
{
    writeClamped(text().toInt() - m_step);
}

void CustomSpinBox::textEdited(const QString &text)
{
    // The field never stays empty or out of range while the user types.
    writeClamped(text.toInt());
}

void CustomSpinBox::buttonMouseEnter()
{
    // Shows an arrow over the buttons in place of the text cursor, which buttonMouseLeave
    // restores.
    setCursor(Qt::ArrowCursor);
}

void CustomSpinBox::buttonMouseLeave()
{
    setCursor(Qt::IBeamCursor);
}

void CustomSpinBox::resizeEvent(QResizeEvent *event)
{
    CustomLineEdit::resizeEvent(event);
    const int h = height(), w = width();
    QFont f = font();
    f.setPixelSize(qMax(1, int(0.7 * h)));
    setFont(f);
    // Two buttons share the height less 4 pixels: h = 24 gives a = 10 and b = 15, with the upper
    // one on rows 2 to 11 and the lower one on rows 13 to 22.
    const int a = int((h - 4) * 0.5);
    const int b = int(1.5 * a);
    m_upButton->setFixedWidgetSize(b, a);
    m_downButton->setFixedWidgetSize(b, a);
    m_upButton->move(w - b - 2, 2);
    m_downButton->move(w - b - 2, a + 3);
}
