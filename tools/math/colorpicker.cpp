/*
 * Builds a panel with a row of colour discs and a row of width buttons, and reports the pen chosen
 * there. A click finds its button through sender(), reads the number in the object name, moves the
 * highlight border, stores the choice and emits penChanged with colour and width together.
 * setSelection() sets the same state from outside but emits nothing. The buttons are built at
 * their base size; updateScale() then runs once in the constructor and again on each scale signal
 * from Settings.
 */
#include "tools/math/colorpicker.h"

#include "app/settings/settings.h"
#include "widgets/widgetscaling.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace PlotColors {

QColor at(int index)
{
    // The order gives each stored colour index its meaning, so moving an entry changes the colour
    // behind indexes already in use.
    static const QColor colors[Count] = {Qt::white,         Qt::black,         Qt::red,
                                         QColor("#003399"), QColor("#33cc33"), QColor(Qt::yellow),
                                         QColor("#9900ff")};
    return index >= 0 && index < Count ? colors[index] : QColor();
}

} // namespace PlotColors

namespace {
const QColor Highlight(2, 180, 254);

// The number after the prefix in a button's object name ("color3" is 3); 0 when there is none.
int numberIn(const QObject *button, const QString &prefix)
{
    // Names count from 1, which leaves 0 free to mean a null button, another prefix or a rest that
    // is no number.
    const QString name = button ? button->objectName() : QString();
    return name.startsWith(prefix) ? name.mid(prefix.size()).toInt() : 0;
}

QHBoxLayout *row(QWidget *widget, const QString &name)
{
    auto *layout = new QHBoxLayout(widget);
    layout->setObjectName(name);
    layout->setSpacing(5);
    layout->setContentsMargins(5, 5, 5, 5);
    // The caller adds a matching stretch after the buttons; the two together keep the row centred.
    layout->addStretch(1);
    return layout;
}
} // namespace

ColorPicker::ColorPicker(QWidget *parent) : CustomWidget(parent)
{
    // The rows must exist before updateScale() hands them on.
    buildForm();
    connect(Settings::instance(), &Settings::scaleUpdateRequest, this, &ColorPicker::updateScale);
    updateScale();
}

void ColorPicker::buildForm()
{
    setObjectName(QStringLiteral("ColorPicker"));
    setWindowTitle(QStringLiteral("Form"));
    resize(594, 110);
    setBackgroundColor(QColor(236, 240, 241));
    auto *layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);

    auto *colors = new CustomWidget(this);
    colors->setObjectName(QStringLiteral("widgetColors"));
    m_colorRow = colors;
    QHBoxLayout *colorLayout = row(colors, QStringLiteral("horizontalLayout"));
    for (int n = 1; n <= PlotColors::Count; ++n) {
        auto *button = new CustomWidget(colors);
        // colorClicked() parses this name, so it has to stay "color" plus the table index plus
        // one. The size buttons below follow the same rule.
        button->setObjectName(QStringLiteral("color%1").arg(n));
        button->setFixedWidgetSize(40, 40);
        button->setCircleShape(true);
        button->setBackgroundColor(PlotColors::at(n - 1));
        colorLayout->addWidget(button);
        m_colorButtons.append(button);
        connect(button, &CustomWidget::clicked, this, &ColorPicker::colorClicked);
    }
    colorLayout->addStretch(1);

    auto *sizes = new CustomWidget(this);
    sizes->setObjectName(QStringLiteral("widgetSizes"));
    sizes->setBackgroundColor(Qt::white);
    m_sizeRow = sizes;
    QHBoxLayout *sizeLayout = row(sizes, QStringLiteral("horizontalLayout_2"));
    for (int n = 1; n <= m_sizes.size(); ++n) {
        auto *button = new CustomWidget(sizes);
        button->setObjectName(QStringLiteral("size%1").arg(n));
        button->setFixedWidgetSize(60, 50);
        button->setBackgroundColor(Qt::black);
        // Thicker sizes look rounder.
        button->setRoundedCorners(true, m_sizes.at(n - 1));
        sizeLayout->addWidget(button);
        m_sizeButtons.append(button);
        connect(button, &CustomWidget::clicked, this, &ColorPicker::sizeClicked);
    }
    sizeLayout->addStretch(1);
    layout->addWidget(colors);
    layout->addWidget(sizes);
}

CustomWidget *ColorPicker::colorButton(int index) const
{
    // value() returns null outside the list, so setSelection() with an index such as -1 just
    // clears the highlight.
    return m_colorButtons.value(index);
}

CustomWidget *ColorPicker::sizeButton(int index) const
{
    return m_sizeButtons.value(index);
}

void ColorPicker::highlightColor(CustomWidget *button)
{
    // The old border goes off before the new one goes on. In the other order, a second click on
    // the same button would leave it without a border.
    if (m_selectedColor)
        m_selectedColor->setBorder(false, Qt::black, 2);
    m_selectedColor = button;
    if (button)
        button->setBorder(true, Highlight, 3);
}

void ColorPicker::highlightSize(CustomWidget *button)
{
    if (m_selectedSize)
        m_selectedSize->setBorder(false, Qt::black, 2);
    m_selectedSize = button;
    if (button)
        button->setBorder(true, Highlight, 2);
}

void ColorPicker::colorClicked()
{
    auto *button = qobject_cast<CustomWidget *>(sender());
    const int n = numberIn(button, QStringLiteral("color"));
    if (n < 1 || n > PlotColors::Count)
        return;
    highlightColor(button);
    m_colorIndex = n - 1;
    emit penChanged(m_colorIndex, m_width);
}

void ColorPicker::sizeClicked()
{
    auto *button = qobject_cast<CustomWidget *>(sender());
    const int n = numberIn(button, QStringLiteral("size"));
    if (n < 1 || n > m_sizes.size())
        return;
    highlightSize(button);
    // "size3" gives m_sizes.at(2), a width of 4.
    m_width = m_sizes.at(n - 1);
    emit penChanged(m_colorIndex, m_width);
}

void ColorPicker::setSelection(int colorIndex, double width)
{
    m_colorIndex = colorIndex;
    m_width = width;
    highlightColor(colorButton(colorIndex));
    CustomWidget *size = nullptr;
    for (int i = 0; i < m_sizes.size(); ++i) {
        // The comparison is exact: 4.0 finds the 4, while 4.5 finds nothing and leaves size null,
        // which clears the highlight.
        if (m_sizes.at(i) == width)
            size = sizeButton(i);
    }
    highlightSize(size);
}

void ColorPicker::updateScale()
{
    const double scale = Settings::instance()->uiScale();
    // sender() is null when the constructor calls this, so the rows get the full scale. On a
    // Settings signal they get scaleRatio() instead.
    const double factor = sender() == Settings::instance() ? Settings::instance()->scaleRatio() : scale;
    // Computed from the base height and not the current one, so repeated changes do not add up; a
    // scale of 1.5 gives 165.
    setFixedHeight(int(110 * scale));
    scaleWidgetTree(m_colorRow, factor);
    scaleWidgetTree(m_sizeRow, factor);
}
