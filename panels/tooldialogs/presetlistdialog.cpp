/*
 * Runs a pop-up list of preset values in which one row at a time is checked. A subclass
 * constructor calls addRow for each value and then finishRows once; makePicture and sizePicture
 * supply the picture in each row. A click checks the row and goes out through emitValue, whereas
 * selectValue alone moves the check without reporting. Sizes are kept as design values and
 * multiplied by the interface scale in updateScale.
 */
#include "panels/tooldialogs/presetlistdialog.h"

#include "app/settings/settings.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr int kRowHeight = 30;
}

PresetListDialog::PresetListDialog(int menuPosition, int designWidth, int startValue, QWidget *parent)
    : CustomWidget(parent), m_menuPosition(menuPosition), m_designWidth(designWidth),
      m_currentValue(startValue)
{
    hide();
    setBackgroundImagePaths(QStringLiteral(":/icons/icons/modernMenu/Tools/SizeDialog.png"), QString());
    setFixedWidth(designWidth);
    setAnimationType(OPACITY);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(10, 10, 10, 20);
    m_layout->setSpacing(0);
}

// Calls the virtual makePicture, so it belongs in the subclass constructor or later, not in this
// class's own. Values must differ: a repeated one takes over the entry in m_rowsByValue, and
// clicks on the earlier row then find no value.
void PresetListDialog::addRow(int value, const QString &label)
{
    auto *row = new CustomWidget(this);
    auto *rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    row->setBackgroundColors(QColor(), QColor(2, 180, 254, 255));
    row->setBackgroundColorHover(QColor(2, 180, 254, 64));
    // Needs the fixed width from the constructor: 120 less two margins of 10 gives 100.
    const int rowWidth = width() - 2 * m_layout->contentsMargins().right();
    row->setFixedSize(rowWidth, kRowHeight);
    m_stackedHeight += kRowHeight;

    CustomWidget *picture = makePicture(value, row);
    auto *text = new QLabel(label, row);
    QFont font = text->font();
    font.setPixelSize(15);
    text->setFont(font);
    text->setAlignment(Qt::AlignVCenter);
    text->setMinimumSize(int(rowWidth / 2), kRowHeight);
    text->setMaximumSize(int(rowWidth / 2), kRowHeight);
    rowLayout->addWidget(picture, 0, Qt::AlignCenter);
    rowLayout->addWidget(text, 0, Qt::AlignCenter);
    // Lets clicks on the picture and the label through to the row, whose clicked signal does the
    // work.
    picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    text->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_layout->addWidget(row);
    connect(row, &CustomWidget::clicked, this, &PresetListDialog::itemClicked);
    m_rowsByValue.insert(value, row);
    m_rowParts.insert(row, {picture, text});
}

// Call after the last addRow, since the height comes from the rows stacked so far.
void PresetListDialog::finishRows()
{
    setFixedHeight(m_stackedHeight + 40);
    updateScale();
    connect(Settings::instance(), &Settings::scaleUpdateRequest, this, &PresetListDialog::updateScale);
}

void PresetListDialog::itemClicked()
{
    // The fallback is -1 because 0 is a valid value, such as an alpha of 0.
    const int value = m_rowsByValue.key(qobject_cast<CustomWidget *>(sender()), -1);
    if (value < 0)
        return;
    selectValue(value);
    emitValue(value);
}

// A value without a row is still remembered, but leaves every row unchecked.
void PresetListDialog::selectValue(int value)
{
    if (CustomWidget *row = m_rowsByValue.value(m_currentValue))
        row->setChecked(false);
    m_currentValue = value;
    if (CustomWidget *row = m_rowsByValue.value(value))
        row->setChecked(true);
}

void PresetListDialog::onModernMenuPositionChanged()
{
    const double s = Settings::instance()->uiScale();
    const int m = int(10 * s);
    const int big = int(20 * s);
    // Position 1 turns the background upside down, so the larger margin moves from the bottom to
    // the top with it.
    if (m_menuPosition == 1) {
        setBackgroundFlipY(true);
        m_layout->setContentsMargins(m, big, m, m);
    } else if (m_menuPosition == 0 || m_menuPosition == 2 || m_menuPosition == 3) {
        setBackgroundFlipY(false);
        m_layout->setContentsMargins(m, m, m, big);
    }
    update();
}

void PresetListDialog::updateScale()
{
    const double s = Settings::instance()->uiScale();
    const int r = int(kRowHeight * s);
    onModernMenuPositionChanged();
    // Works from the unscaled totals. Seven rows stack to 210, so a 120 wide list at scale 1.5
    // becomes 180 by 360.
    setFixedSize(int(m_designWidth * s), int(m_stackedHeight * s + int(20 * s) + int(10 * s)));
    const int w = int(m_designWidth * s - int(20 * s));
    QFont font;
    font.setPixelSize(int(r * 0.5));
    for (auto it = m_rowParts.cbegin(); it != m_rowParts.cend(); ++it) {
        it.key()->setFixedSize(w, r);
        // The casts rely on the order stored by addRow: picture first, label second.
        sizePicture(static_cast<CustomWidget *>(it.value().at(0)), w, r);
        auto *label = static_cast<QLabel *>(it.value().at(1));
        label->setMinimumSize(int(w * 0.5), r);
        label->setMaximumSize(int(w * 0.5), r);
        label->setFont(font);
    }
}
