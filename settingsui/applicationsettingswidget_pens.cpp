// The default drawing properties: the pen buttons, the line colour and thickness, the fill colour
// and transparency, and the colour picker the three swatches share.
#include "settingsui/applicationsettingswidget.h"

#include "document/toolselection.h"
#include "widgets/customsliderwidget.h"
#include "widgets/selectdefaultcolorswidget.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

// Builds the pen strip and edits a working copy of the pens, which reaches the settings only in
// storePens. buildPensFrame creates the buttons and ties each to its tool number; copyPenRecords
// then has to load a record for each button before setCurrentTool can show one. Width and line
// colour changes go into the record of the current button, while the fill and text colours live in
// their swatches. One colour picker serves the three swatches, and flags set when it opens tell
// colorChanged where the result belongs.
struct PenButtonRow
{
    const char *name;
    const char *text;
    // File name only; buildPensFrame puts the resource folder in front of it.
    const char *icon;
    // The number under which Settings keeps the pen. It has to be unique in the table, because
    // workingPen searches from the number back to the button.
    int tool;
};

// In the order of the buttons.
const PenButtonRow penButtonRows[] = {
    {"buttonPen", QT_TRANSLATE_NOOP("ApplicationSettingsWidget", "Hard Pen"), "HardPen.png",
     ToolSelection::T_PEN_PEN},
    {"buttonDottedPen", QT_TRANSLATE_NOOP("ApplicationSettingsWidget", "Dotted Pen"), "DottedPen.png",
     ToolSelection::T_PEN_DOTTED},
    {"buttonHighlighter", QT_TRANSLATE_NOOP("ApplicationSettingsWidget", "Highlighter"), "Highlighter.png",
     ToolSelection::T_PEN_HIGHTLIGHTER},
    {"buttonPaintbrush", QT_TRANSLATE_NOOP("ApplicationSettingsWidget", "Paintbrush"), "Paintbrush.png",
     ToolSelection::T_PEN_PAINT_BRUSH},
    {"buttonChineseBrush", QT_TRANSLATE_NOOP("ApplicationSettingsWidget", "Chinese Brush"),
     "ChineseBrush.png", ToolSelection::T_PEN_CHINESE_BRUSH},
    {"buttonLaserPen", QT_TRANSLATE_NOOP("ApplicationSettingsWidget", "LaserPen"), "LaserPen.png",
     ToolSelection::T_PEN_LASER},
    {"buttonMagicPen", QT_TRANSLATE_NOOP("ApplicationSettingsWidget", "MagicPen"), "MagicPen.png",
     ToolSelection::T_PEN_MAGIC},
    {"buttonTexturePen", QT_TRANSLATE_NOOP("ApplicationSettingsWidget", "Texture Pen"), "TexturePen.png",
     ToolSelection::T_PEN_TEXTURE},
};

// The brushes are never thinner than 12.
bool isBrush(int tool)
{
    // Decides the lower end of the thickness slider in setCurrentTool; the upper end is the same
    // for both kinds of pen.
    return tool == ToolSelection::T_PEN_CHINESE_BRUSH || tool == ToolSelection::T_PEN_PAINT_BRUSH;
}

// The magic and texture pens take their colours elsewhere.
bool hasLineColour(int tool)
{
    // When false, setCurrentTool hides the swatch, its label and the pipette; the thickness slider
    // stays.
    return tool != ToolSelection::T_PEN_MAGIC && tool != ToolSelection::T_PEN_TEXTURE;
}

} // namespace

// Creates the controls without pen values: colours, widths and the checked button come with the
// first setCurrentTool call.
QWidget *ApplicationSettingsWidget::buildPensFrame(QWidget *parent)
{
    auto *frame = new CustomWidget(parent);
    frame->setObjectName(QStringLiteral("framePens"));
    frame->setThemeObject(QStringLiteral("SettingsFramePens"));
    auto *column = new QVBoxLayout(frame);
    m_drawingProperties = new QLabel(tr("Default drawing properties for <b>Pen</b>"), frame);
    m_drawingProperties->setObjectName(QStringLiteral("labelDrawingProperties"));
    m_drawingProperties->setTextFormat(Qt::RichText);
    m_drawingProperties->setFont(QFont(QStringLiteral("Source Sans Pro"), 11));
    column->addWidget(m_drawingProperties);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(4);
    const QString folder = QStringLiteral(":/icons/icons/modernMenu/Tools/PenTools/");
    for (const PenButtonRow &row : penButtonRows) {
        auto *button = new CustomWidget(frame);
        button->setObjectName(QString::fromLatin1(row.name));
        button->setFixedWidgetSize(75, 43);
        button->setThemeObject(QStringLiteral("SettingsPensButton"));
        button->setIconPaths(folder + QLatin1String(row.icon), QString(), Qt::KeepAspectRatio);
        // Has to follow setFixedWidgetSize, since the text is fitted to the button's minimum width
        // and height.
        fitPenButtonText(button, tr(row.text));
        button->setText(tr(row.text), Qt::AlignHCenter | Qt::AlignBottom);
        buttons->addWidget(button);
        m_penButtons.append(button);
        // Links the button to its tool number. The other methods go through this map and do not
        // rely on the button's position in the row.
        m_penTools.insert(button, row.tool);
    }
    buttons->addStretch(1);
    column->addLayout(buttons);

    m_framePenSet = new CustomWidget(frame);
    m_framePenSet->setObjectName(QStringLiteral("framePenSet"));
    // The cast is valid because the object was created as a CustomWidget just above; the member
    // holds it under a more general type.
    static_cast<CustomWidget *>(m_framePenSet)->setThemeObject(QStringLiteral("SettingsFrameLine"));
    auto *line = new QHBoxLayout(m_framePenSet);
    m_lineColor = makeSwatch(m_framePenSet, QStringLiteral("wLineDefaultColor"));
    m_lineColorLabel = addLabel(m_framePenSet, QT_TR_NOOP("Default Line Colour"));
    m_lineColorPipette = new CustomWidget(m_framePenSet);
    m_lineColorPipette->setObjectName(QStringLiteral("widgetPipette2"));
    m_lineColorPipette->setFixedWidgetSize(25, 25);
    m_lineColorPipette->setIconPaths(QStringLiteral(":/icons/icons/Settings/Pipette.png"));
    m_pipettes.append(m_lineColorPipette);
    m_thickness = new CustomSliderWidget(m_framePenSet, CustomSliderWidget::SS_NORMAL_WITH_TEXT);
    m_thickness->setObjectName(QStringLiteral("sliderDefaultLineThickness"));
    // A provisional range: setCurrentTool replaces it with the limits for the selected pen.
    m_thickness->setRange(2, 50);
    line->addWidget(m_lineColor);
    line->addWidget(m_lineColorPipette);
    line->addWidget(m_lineColorLabel);
    // Kept in a member because setCurrentTool changes its size policy when the colour controls
    // come and go. The layout owns it once it is added.
    m_lineSpacer = new QSpacerItem(20, 10, QSizePolicy::Expanding, QSizePolicy::Minimum);
    line->addSpacerItem(m_lineSpacer);
    line->addWidget(addLabel(m_framePenSet, QT_TR_NOOP("Line Thickness")));
    line->addWidget(m_thickness);
    column->addWidget(m_framePenSet);
    // Both members start at the first button, "Hard Pen", so setCurrentTool has a button to fall
    // back on from its first call.
    m_currentPen = m_penButtons.first();
    m_previousPen = m_currentPen;
    return frame;
}

// Needs the buttons from buildPensFrame. A second call replaces the records, which discards edits
// that storePens has not written yet.
void ApplicationSettingsWidget::copyPenRecords()
{
    Settings *settings = Settings::instance();
    for (CustomWidget *button : qAsConst(m_penButtons))
        m_penRecords.insert(button, settings->defaultToolPen(m_penTools.value(button)));
}

// Returns a copy, so changing it does not touch the working record. A tool number without a button
// yields a default-constructed record.
ToolPenSetting ApplicationSettingsWidget::workingPen(int tool) const
{
    return m_penRecords.value(m_penTools.key(tool));
}

int ApplicationSettingsWidget::currentPenTool() const
{
    return m_penTools.value(m_currentPen);
}

// Starts from a size that suits the button's height and shrinks it until the translated text fits
// the width. For a height of 43 the margin is int(1.72) = 1 and the first size int(11.18) = 11
// pixels.
void ApplicationSettingsWidget::fitPenButtonText(CustomWidget *button, const QString &text)
{
    const int height = button->minimumHeight();
    button->setTextMarginBottom(int(height * 0.04));
    int pixels = int(height * 0.26);
    QFont font = button->textFont();
    // Qt does not accept a pixel size of 0, which a height below 4 would give: 3 * 0.26 is cut to
    // 0.
    font.setPixelSize(qMax(1, pixels));
    // Takes one pixel off per round and stops at 1, so the loop also ends for a text that never
    // fits.
    while (pixels > 1 && QFontMetrics(font).horizontalAdvance(text) > button->minimumWidth()) {
        --pixels;
        font.setPixelSize(pixels);
    }
    button->setTextPixelSize(qMax(1, pixels));
}

// The label shows rich text, so the name is escaped; otherwise a "<" in a caption would be read as
// markup.
void ApplicationSettingsWidget::showDrawingPropertiesLabel(const QString &name)
{
    m_drawingProperties->setText(tr("Default drawing properties for") + QStringLiteral(": <b>") +
                                 name.toHtmlEscaped() + QStringLiteral("</b>"));
}

// Serves as a direct call with a button and as a slot: given null, it takes the button that sent
// the signal. It moves the check mark and then shows the record of the new pen.
void ApplicationSettingsWidget::setCurrentTool(CustomWidget *tool)
{
    m_previousPen = m_currentPen;
    if (m_previousPen)
        m_previousPen->setChecked(false);
    CustomWidget *next = tool ? tool : qobject_cast<CustomWidget *>(sender());
    // A null or a widget without a record leaves the previous pen selected, and the steps below
    // simply show it again.
    if (!m_penRecords.contains(next))
        next = m_previousPen;
    m_currentPen = next;
    m_currentPen->setChecked(true);
    // A copy, taken before the slider's range changes. Should that change come back through
    // sliderThicknessUpdated and alter the stored width, the original is still here to be set
    // below.
    const ToolPenSetting record = m_penRecords.value(m_currentPen);
    const int id = m_penTools.value(m_currentPen);
    showDrawingPropertiesLabel(record.caption);
    m_lineColor->setBackgroundColor(record.pen.color());
    if (isBrush(id))
        m_thickness->setRange(12, Settings::instance()->maxPenWidth());
    else
        m_thickness->setRange(Settings::instance()->minPenWidth(), Settings::instance()->maxPenWidth());
    // Set after the range, so that the width is measured against the limits of this pen and not
    // those of the one before.
    m_thickness->setValue(record.pen.width());
    const bool colour = hasLineColour(id);
    m_lineColor->setVisible(colour);
    m_lineColorLabel->setVisible(colour);
    m_lineColorPipette->setVisible(colour);
    // The spacer pushes the thickness controls to the right while the colour controls are visible.
    // The layout has to be invalidated afterwards, or it would go on using the old spacer size.
    m_lineSpacer->changeSize(20, 10, colour ? QSizePolicy::Expanding : QSizePolicy::Ignored,
                             QSizePolicy::Minimum);
    m_framePenSet->layout()->invalidate();
}

void ApplicationSettingsWidget::sliderThicknessUpdated(int value)
{
    // Without this test the [] below would create an empty record for a button that has none.
    if (!m_penRecords.contains(m_currentPen))
        return;
    m_penRecords[m_currentPen].pen.setWidth(value);
    const int id = m_penTools.value(m_currentPen);
    // Lists each changed tool once, in the order of the first change, however often the slider
    // moves.
    if (!m_changedWidths.contains(id))
        m_changedWidths.append(id);
}

// Replaces just the alpha and leaves red, green and blue alone: 0 is fully transparent and 255
// opaque.
void ApplicationSettingsWidget::sliderFillTransparencyUpdated(int value)
{
    QColor colour = m_fillColor->backgroundColor();
    colour.setAlpha(value);
    m_fillColor->setBackgroundColor(colour);
}

// Has to run as a slot, because the sending swatch decides which colour is edited.
void ApplicationSettingsWidget::showColorPicker()
{
    // Created on first use and then kept, which also makes the connection once; connecting on each
    // call would deliver a chosen colour several times.
    if (!m_picker) {
        m_picker = new SelectDefaultColorsWidget(parentWidget());
        connect(m_picker, &SelectDefaultColorsWidget::selectedColor, this,
                &ApplicationSettingsWidget::colorChanged);
    }
    // Cleared first because colorChanged tests this flag before the fill flag: left over from an
    // earlier text colour, it would send a line or fill colour to the wrong swatch.
    m_pickingText = false;
    QObject *from = sender();
    if (from == m_lineColor) {
        m_pickingFill = false;
        m_picker->setColor(m_lineColor->backgroundColor());
    } else if (from == m_fillColor) {
        m_pickingFill = true;
        m_picker->setColor(m_fillColor->backgroundColor());
    } else if (from == m_textColor) {
        m_pickingText = true;
        m_picker->setColor(m_textColor->backgroundColor());
    }
}

void ApplicationSettingsWidget::colorChanged(QColor color)
{
    if (m_pickingText) {
        m_pickingText = false;
        m_textColor->setBackgroundColor(color);
    } else if (m_pickingFill) {
        // The slider goes first. If its change runs sliderFillTransparencyUpdated, that writes the
        // old colour with the new alpha, and the next line then puts the full chosen colour in
        // place.
        m_fillTransparency->setValue(color.alpha());
        m_fillColor->setBackgroundColor(color);
    } else if (m_penRecords.contains(m_currentPen)) {
        m_lineColor->setBackgroundColor(color);
        // The swatch only displays the line colour; storePens reads the record, so both have to be
        // set.
        m_penRecords[m_currentPen].pen.setColor(color);
    }
}

// Step 10 of "OK": the working copy into both pen maps, the fill colour, one colour signal.
void ApplicationSettingsWidget::storePens()
{
    Settings *settings = Settings::instance();
    // The comparison has to finish before the loop that writes, since afterwards the stored
    // colours equal the working ones. It looks at colours alone, so a changed width does not
    // count, and the first difference settles it.
    bool strokeChanged = false;
    for (CustomWidget *button : qAsConst(m_penButtons)) {
        const int tool = m_penTools.value(button);
        if (m_penRecords.value(button).pen.color() != settings->defaultToolPen(tool).pen.color()) {
            strokeChanged = true;
            break;
        }
    }
    for (CustomWidget *button : qAsConst(m_penButtons)) {
        const int tool = m_penTools.value(button);
        const QPen pen = m_penRecords.value(button).pen;
        // Each pen is written whether it changed or not, both as the default and as the pen in
        // use, so the two agree afterwards.
        settings->setDefaultToolPen(tool, pen);
        settings->setToolPen(tool, pen);
    }
    const QColor fill = m_fillColor->backgroundColor();
    // Compared before the new colour is stored. QColor's comparison includes alpha, so moving the
    // transparency from 255 to 128 counts as a change even with the same red, green and blue.
    const bool fillChanged = fill != settings->fillColor();
    settings->setFillColor(fill);
    // One signal carries both flags, so listeners react once; if neither colour changed, nothing
    // is sent.
    if (strokeChanged || fillChanged)
        emit settings->defaulColorsChanged(strokeChanged, fillChanged);
}
