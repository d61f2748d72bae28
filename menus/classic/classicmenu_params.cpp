// ClassicMenu: the bar's own table of drawing parameters per tool or tool group, what the Property
// pop-up shows and stores of it, and the parameters of the current tool computed from it.
#include "menus/classic/classicmenu.h"

#include "app/settings/settings.h"

#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>

namespace {

// Its table entry is the source for the keys that are copied from the pencil below.
constexpr int kPencil = ToolSelection::T_PEN_PEN;
constexpr int kMagicPen = ToolSelection::T_PEN_MAGIC;

QColor withAlpha(QColor color, int alpha)
{
    color.setAlpha(alpha);
    return color;
}

// The key whose width and stroke colour serve the tool: the magic pencil keeps its own.
int strokeKey(int tool, int group)
{
    // With T_SHAPE_FREE the key is kMagicPen, with a rectangle it is T_SHAPE. A new width for the
    // free shape therefore changes the magic pencil's width too and leaves the other shapes alone.
    if (group == ToolSelection::T_SHAPE && tool == ToolSelection::T_SHAPE_FREE)
        return kMagicPen;
    return group;
}

} // namespace

// Fills the three maps that share one key space: pens are stored under their tool, lines, shapes
// and fills under their group. The readers below must use the same kind of key, or value() hands
// them a default.
void ClassicMenu::seedToolParameters()
{
    Settings *settings = Settings::instance();
    const ToolPenSettings &pens = settings->defaultToolPens();
    for (auto it = pens.constBegin(); it != pens.constEnd(); ++it) {
        m_toolWidths[it.key()] = it.value().pen.width();
        m_toolColors[it.key()] = it.value().pen.color();
        m_toolFillColors[it.key()] = Qt::transparent;
    }
    // These keys copy the pencil, so the loop over the pens has to run first.
    for (int key : {int(ToolSelection::T_PEN_POINT2POINT), int(ToolSelection::T_LINE),
                    int(ToolSelection::T_COMPLEX_SHAPE), int(ToolSelection::T_SHAPE)}) {
        m_toolWidths[key] = m_toolWidths.value(kPencil);
        m_toolColors[key] = m_toolColors.value(kPencil);
        m_toolFillColors[key] = Qt::transparent;
    }
    // Replaces the transparent fill that the loop above has just stored for T_SHAPE.
    m_toolFillColors[ToolSelection::T_SHAPE] = settings->fillColor();
    // The fill tool starts opaque, whatever alpha the settings' fill colour has.
    m_toolFillColors[ToolSelection::T_FILL] = withAlpha(settings->fillColor(), 255);
    m_toolColors[ToolSelection::T_FILL_BORDER] = m_toolColors.value(kPencil);
}

// Takes over new default colours only; the widths in the table stay as they are. A flag that is
// false leaves its half of the colours untouched.
void ClassicMenu::settingsDefaultColorChanged(bool strokeColorChanged, bool fillColorChanged)
{
    Settings *settings = Settings::instance();
    if (strokeColorChanged) {
        const ToolPenSettings &pens = settings->defaultToolPens();
        for (auto it = pens.constBegin(); it != pens.constEnd(); ++it)
            m_toolColors[it.key()] = it.value().pen.color();
        for (int key : {int(ToolSelection::T_LINE), int(ToolSelection::T_COMPLEX_SHAPE),
                        int(ToolSelection::T_SHAPE), int(ToolSelection::T_FILL_BORDER)})
            m_toolColors[key] = m_toolColors.value(kPencil);
    }
    if (fillColorChanged) {
        m_toolFillColors[ToolSelection::T_COMPLEX_SHAPE] = settings->fillColor();
        m_toolFillColors[ToolSelection::T_SHAPE] = settings->fillColor();
        m_toolFillColors[ToolSelection::T_FILL] = withAlpha(settings->fillColor(), 255);
    }
    // This call also recomputes m_currentParams from the changed table, so it has to come before
    // the parameters are handed on.
    updateSettingsDialog();
    ToolSelection::instance()->setCurrentParams(m_currentParams, false);
}

void ClassicMenu::updateSettingsDialog()
{
    // Setting the sliders here must not store anything back.
    const QSignalBlocker sizeBlock(m_sizeSlider);
    const QSignalBlocker alphaBlock(m_settingsTransparent);
    // The group decides which table entry is shown and whether the transparency slider stands for
    // the stroke or the fill.
    const int tool = ToolSelection::instance()->currentTool();
    const int group = ToolSelection::toolGroup(tool);

    const auto showStroke = [this](int key) {
        m_sizeSlider->setValue(m_toolWidths.value(key));
        // The label is set by hand because the slider's signals are blocked. Reading the slider
        // back shows the value after it was limited to the slider's range.
        m_sizeLabel->setText(QString::number(m_sizeSlider->value()));
        const QColor c = m_toolColors.value(key);
        // A colour is split in two: red with alpha 128 puts 128 on the slider and opaque red on
        // the swatch. settingsUpdated() joins the two again for a pen.
        m_settingsTransparent->setValue(c.alpha());
        m_settingsColor->setBackgroundColor(withAlpha(c, 255));
        m_settingsFill->setBackgroundColor(Qt::transparent);
    };

    switch (group) {
    case ToolSelection::T_PEN:
    case ToolSelection::T_LINE:
    case ToolSelection::T_COMPLEX_SHAPE:
        showStroke(group == ToolSelection::T_PEN ? tool : group);
        break;
    case ToolSelection::T_MULTICLICK:
        // Only tools with an entry of their own are shown; for the others value() would give width
        // 0 and an invalid colour.
        if (m_toolColors.contains(tool))
            showStroke(tool);
        break;
    case ToolSelection::T_SHAPE: {
        // For shapes the slider stands for the fill's alpha, so the stroke swatch keeps its colour
        // with its own alpha.
        const int key = strokeKey(tool, group);
        m_sizeSlider->setValue(m_toolWidths.value(key));
        m_settingsColor->setBackgroundColor(m_toolColors.value(key));
        m_sizeLabel->setText(QString::number(m_sizeSlider->value()));
        const QColor f = m_toolFillColors.value(ToolSelection::T_SHAPE);
        m_settingsTransparent->setValue(f.alpha());
        m_settingsFill->setBackgroundColor(withAlpha(f, 255));
        break;
    }
    case ToolSelection::T_FILL: {
        const QColor f = m_toolFillColors.value(ToolSelection::T_FILL);
        m_settingsTransparent->setValue(f.alpha());
        m_settingsFill->setBackgroundColor(withAlpha(f, 255));
        m_settingsColor->setBackgroundColor(Qt::transparent);
        break;
    }
    case ToolSelection::T_FILL_BORDER: {
        const QColor c = m_toolColors.value(ToolSelection::T_FILL_BORDER);
        m_settingsTransparent->setValue(c.alpha());
        m_settingsColor->setBackgroundColor(withAlpha(c, 255));
        m_settingsFill->setBackgroundColor(Qt::transparent);
        break;
    }
    default:
        return;
    }
    // The preview keeps its own red, green and blue and takes only the alpha from the slider.
    m_transparencyPreview->setBackgroundColor(
        withAlpha(m_transparencyPreview->backgroundColor(), m_settingsTransparent->value()));
    updateCurrentToolParams();
}

// The way back from the controls to the table. It files the values under the tool that is current
// now, so the controls must still be showing that tool when it runs.
void ClassicMenu::settingsUpdated()
{
    const int tool = ToolSelection::instance()->currentTool();
    const int group = ToolSelection::toolGroup(tool);
    const int s = m_sizeSlider->value();
    const int a = m_settingsTransparent->value();
    const QColor c = m_settingsColor->backgroundColor();
    const QColor f = m_settingsFill->backgroundColor();
    switch (group) {
    case ToolSelection::T_PEN:
        m_toolWidths[tool] = s;
        m_toolColors[tool] = withAlpha(c, a);
        m_toolFillColors[tool] = Qt::transparent;
        break;
    case ToolSelection::T_LINE:
    case ToolSelection::T_SHAPE: {
        // For a shape, width and stroke go under the stroke key but the fill under the group, so
        // the free shape shares its fill with the other shapes though not its stroke.
        const int key = strokeKey(tool, group);
        m_toolWidths[key] = s;
        m_toolColors[key] = c;
        m_toolFillColors[group] = withAlpha(f, a);
        break;
    }
    case ToolSelection::T_COMPLEX_SHAPE:
        m_toolWidths[group] = s;
        m_toolColors[group] = withAlpha(c, a);
        m_toolFillColors[group] = Qt::transparent;
        break;
    case ToolSelection::T_FILL:
        m_toolFillColors[group] = withAlpha(f, a);
        break;
    case ToolSelection::T_FILL_BORDER:
        m_toolColors[group] = withAlpha(c, a);
        break;
    case ToolSelection::T_MULTICLICK:
        // The test comes before any operator[], which would create an entry and make the tool
        // count as one with parameters from then on.
        if (!m_toolColors.contains(tool))
            break;
        m_toolWidths[tool] = s;
        m_toolColors[tool] = withAlpha(c, a);
        m_toolFillColors[tool] = Qt::transparent;
        break;
    default:
        return;
    }
    updateCurrentToolParams();
}

// Writes width, colour and fill only. Pen style and dash pattern survive, which lets
// clickedLineItem() set them before this runs. A group without a case leaves m_currentParams as it
// was.
void ClassicMenu::updateCurrentToolParams()
{
    const int tool = ToolSelection::instance()->currentTool();
    const int group = ToolSelection::toolGroup(tool);
    switch (group) {
    case ToolSelection::T_PEN:
        m_currentParams.width = m_toolWidths.value(tool);
        m_currentParams.color = m_toolColors.value(tool);
        m_currentParams.fillColor = Qt::transparent;
        break;
    case ToolSelection::T_LINE:
    case ToolSelection::T_SHAPE:
    case ToolSelection::T_COMPLEX_SHAPE: {
        const int key = strokeKey(tool, group);
        m_currentParams.width = m_toolWidths.value(key);
        m_currentParams.color = m_toolColors.value(key);
        m_currentParams.fillColor = m_toolFillColors.value(group);
        break;
    }
    case ToolSelection::T_FILL:
        // A fill has no stroke in the table: the width becomes -1 and the colour an invalid
        // QColor, which is not the same as a transparent one.
        m_currentParams.width = -1;
        m_currentParams.color = QColor();
        m_currentParams.fillColor = m_toolFillColors.value(ToolSelection::T_FILL);
        break;
    case ToolSelection::T_FILL_BORDER:
        m_currentParams.width = -1;
        m_currentParams.color = m_toolColors.value(ToolSelection::T_FILL_BORDER);
        m_currentParams.fillColor = QColor();
        break;
    case ToolSelection::T_MULTICLICK:
        if (!m_toolColors.contains(tool))
            break;
        m_currentParams.width = m_toolWidths.value(tool);
        m_currentParams.color = m_toolColors.value(tool);
        m_currentParams.fillColor = Qt::transparent;
        break;
    default:
        break;
    }
}

// The table is filled from the swatch, not from the argument, so the swatch must already show the
// new colour when this is called. The argument goes to the settings' current pens.
void ClassicMenu::storeStrokeColor(const QColor &color)
{
    settingsUpdated();
    Settings *settings = Settings::instance();
    ToolPenSettings &pens = settings->currentToolPens();
    const int tool = ToolSelection::instance()->currentTool();
    // The lookup before pens[...] avoids adding an empty pen. Point to point without a pen of its
    // own writes to the pencil's instead.
    if (pens.contains(tool))
        pens[tool].pen.setColor(color);
    else if (tool == ToolSelection::T_PEN_POINT2POINT && pens.contains(kPencil))
        pens[kPencil].pen.setColor(color);
    ToolSelection::instance()->setCurrentParams(m_currentParams, false);
}
