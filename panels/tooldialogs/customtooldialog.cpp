/*
 * Builds a strip of tool buttons, parameter buttons and sliders between two spacers, and keeps the
 * drawing parameters that they edit. Values from the sliders, colour dialogs and pixmap choosers
 * arrive in slots that share one path: read the current tool's parameters, change one field, and
 * let storeParams() write them to the map and pass them to the tool selection. The sub-dialogs are
 * created along with the tool or parameter that needs them, as siblings of the pop-up and for the
 * menu position read in the constructor, so that position has to be known before anything is
 * added.
 */
#include "panels/tooldialogs/customtooldialog.h"

#include "app/settings/settings.h"
#include "panels/tooldialogs/customtexturedialog.h"
#include "panels/tooldialogs/customtoolcheckerbutton.h"
#include "panels/tooldialogs/customtoolsizewidget.h"
#include "panels/tooldialogs/moderndialogcolorbox.h"
#include "panels/tooldialogs/moderndialogcolorline.h"
#include "panels/tooldialogs/moderndialogsize.h"
#include "panels/tooldialogs/moderndialogtransparency.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>

#include <algorithm>

namespace {

// Spacers at both ends share the spare length of the strip, which keeps the items between them
// centred.
CustomWidget *makeSpacer(QWidget *parent)
{
    auto *spacer = new CustomWidget(parent);
    spacer->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
    return spacer;
}

} // namespace

CustomToolDialog::CustomToolDialog(QWidget *parent, bool docked, ToolSelection *tools)
    : CustomWidget(parent), m_docked(docked), m_toolSelection(tools ? tools : ToolSelection::instance())
{
    Settings *settings = Settings::instance();
    m_menuPosition = settings->modernMenuPos();
    hide();
    if (!docked)
        setAutoHide(true);
    setBackgroundColor(QColor(246, 246, 246, 255));
    setAnimationType(OPACITY);
    // The pop-up starts as an empty square and grows in width with each inserted item. At scale 1
    // the side is 60, or 77 when the menu buttons carry descriptions.
    int h = int(60 * settings->uiScale());
    if (settings->modernButtonsDescription())
        h = int(h * 1.289);
    setFixedSize(h, h);

    m_layout = new QGridLayout(this);
    m_layout->setContentsMargins(5, 5, 5, 5);
    m_layout->setSpacing(0);
    m_leadingSpacer = makeSpacer(this);
    m_trailingSpacer = makeSpacer(this);
    m_checkerButton = new CustomToolCheckerButton(this);
    // The checker button holds column 1 from the start, though hidden, so tools and parameters
    // follow it from column 2 on.
    m_layout->addWidget(m_checkerButton, 0, 1);
    m_checkerButton->hide();
    m_layout->addWidget(m_leadingSpacer, 0, 0);
    m_layout->addWidget(m_trailingSpacer, 0, 2);
    // This list has to match the order of the grid's columns; insertBeforeTrailingSpacer() keeps
    // both in step.
    m_lineItems = {m_leadingSpacer, m_checkerButton, m_trailingSpacer};

    connect(this, &CustomWidget::visibleChanged, this, &CustomToolDialog::thisVisibleChanged);
    connect(settings, &Settings::menuColorToolTypeChanged, this,
            &CustomToolDialog::onMenuColorToolTypeChanged);
    connect(settings, &Settings::scaleUpdateRequest, this, &CustomToolDialog::updateScale);
    m_focusKeepers.append(this);
}

// Building -------------------------------------------------------------------------------------

void CustomToolDialog::insertBeforeTrailingSpacer(QWidget *widget)
{
    // Taking the trailing spacer out first makes the item count equal to its old column. With the
    // three initial items the count drops to 2, the widget goes into column 2 and the spacer
    // returns in column 3.
    m_layout->removeWidget(m_trailingSpacer);
    m_layout->addWidget(widget, 0, m_layout->count());
    m_layout->addWidget(m_trailingSpacer, 0, m_layout->count());
    m_lineItems.insert(m_lineItems.size() - 1, widget);
    // The strip grows by the widget's minimum width, so a widget needs its final size before it is
    // inserted. At scale 1 a slider 150 wide takes an empty strip from 60 to 210.
    setFixedSize(minimumWidth() + widget->minimumWidth(), minimumHeight());
}

// The caption's size (one pixel less when it is as wide as the button) and the button's width.
// Along a row a caption wider than the button widens it, with room on both sides: laid out at the
// button's width, neighbouring captions ran into one another ("Three PyramidFour Pyramid"). In a
// column the button keeps the column's width and a long caption a smaller size.
int CustomToolDialog::fitCaption(CustomWidget *button, int width, int height, double scale, bool row)
{
    int pixels = int(height * 0.22);
    button->setTextPixelSize(pixels);
    // The font metrics are built anew after every change of size, because the caption's width
    // depends on it.
    if (QFontMetrics(button->textFont()).horizontalAdvance(button->text()) >= width)
        button->setTextPixelSize(--pixels);
    button->setTextMarginBottom(int(height * 0.08));
    const int room = int(10 * scale);
    // The room also counts for captions that would just fit: at scale 1 a caption 65 wide in a
    // button of 73 yields 75, and one 90 wide yields 100.
    if (row)
        return std::max(width, QFontMetrics(button->textFont()).horizontalAdvance(button->text()) + room);
    // At scale 1 a column button of 73 shrinks its caption until it is at most 68 wide or 8 pixels
    // high. A caption still too long at that size is left to the elision set in makeButton().
    while (pixels > int(8 * scale) &&
           QFontMetrics(button->textFont()).horizontalAdvance(button->text()) > width - room / 2)
        button->setTextPixelSize(--pixels);
    return width;
}

CustomWidget *CustomToolDialog::makeButton(const QString &iconKey, const QString &caption)
{
    const double s = Settings::instance()->uiScale();
    const int b = int(73 * s);
    const int h = int(50 * s);
    auto *button = new CustomWidget(this);
    button->setFixedWidgetSize(b, h);
    button->setIconPaths(iconKey, QString());
    button->setTextMargins(QMargins());
    // The button takes the width its caption needs here (fitCaption), not from the label.
    button->setTextElided(true);
    // The text has to be set before fitCaption() runs, which measures the button's own text and
    // font.
    button->setText(caption, Qt::AlignHCenter | Qt::AlignBottom);
    // Menus on the left and right edges hold their pop-ups as columns.
    const int w = fitCaption(button, b, h, s, m_menuPosition != 2 && m_menuPosition != 3);
    // The wider size is applied ahead of the insertion, which adds the button's width to the
    // strip.
    if (w > b)
        button->setFixedWidgetSize(w, h);
    insertBeforeTrailingSpacer(button);
    button->setThemeObject(QStringLiteral("ToolDialogButton"));
    m_buttons.append(button);
    return button;
}

CustomWidget *CustomToolDialog::addTool(const QString &iconKey, const QString &caption,
                                        ToolSelection::Tools tool)
{
    CustomWidget *button = makeButton(iconKey, caption);
    m_toolButtons.insert(button, tool);
    if (tool == ToolSelection::T_PEN_MAGIC || tool == ToolSelection::T_PEN_TEXTURE) {
        // The chooser belongs to the pop-up's parent, since as a child it would be clipped to the
        // pop-up's own area.
        auto *chooser = new CustomTextureDialog(m_menuPosition, parentWidget());
        m_focusKeepers.append(chooser);
        if (tool == ToolSelection::T_PEN_MAGIC) {
            m_magicDialog = chooser;
            // Loading checks the first tile silently, so creating a chooser changes no stored
            // parameters.
            chooser->loadMagicPixmaps();
            connect(chooser, &CustomTextureDialog::pixmapChecked, this,
                    &CustomToolDialog::onMagicPixmapChecked);
        } else {
            m_textureDialog = chooser;
            chooser->loadTexturePixmaps();
            connect(chooser, &CustomTextureDialog::pixmapChecked, this,
                    &CustomToolDialog::onTexturePixmapChecked);
        }
        connect(chooser, &CustomWidget::showAnimationEnded, this, &CustomToolDialog::showAnimationEnded);
    }
    connect(button, &CustomWidget::clicked, this, &CustomToolDialog::toolWidgetClicked);
    return button;
}

CustomToolSizeWidget *CustomToolDialog::addSlider(int kind)
{
    const double s = Settings::instance()->uiScale();
    auto *slider = new CustomToolSizeWidget(this, kind);
    slider->setFixedSize(int(150 * s), int(50 * s));
    insertBeforeTrailingSpacer(slider);
    return slider;
}

void CustomToolDialog::addParam(const QString &iconKey, const QString &caption, int kind)
{
    const bool lined = Settings::instance()->linedToolColors();
    // Thickness and transparency become sliders and return early, leaving icon and caption unused.
    // Colours and zoom go on to the common button code below, and an unknown kind adds nothing.
    switch (kind) {
    case TP_LINE_THICKNESS:
        m_sizeWidget = addSlider(0);
        connect(m_sizeWidget, &CustomToolSizeWidget::sizeValueChanged, this,
                &CustomToolDialog::onSizeChanged);
        // The dialog is created once and its signals are connected once, even if the parameter is
        // added again. The slider is new on each call, so its own connections stand outside this
        // block.
        if (!m_sizeDialog) {
            m_sizeDialog = new ModernDialogSize(m_menuPosition, parentWidget());
            m_sizeDialog->setAutoHide(true);
            m_focusKeepers.append(m_sizeDialog);
            // Qt calls slots in the order they were connected, so the size is stored before
            // onDialogSizeValueChanged() moves the slider.
            connect(m_sizeDialog, &ModernDialogSize::sizeChanged, this, &CustomToolDialog::onSizeChanged);
            connect(m_sizeDialog, &ModernDialogSize::sizeChanged, this,
                    &CustomToolDialog::onDialogSizeValueChanged);
            connect(m_sizeDialog, &CustomWidget::showAnimationEnded, this,
                    &CustomToolDialog::showAnimationEnded);
        }
        connect(m_sizeWidget, &CustomToolSizeWidget::showSizeDialogRequest, this,
                &CustomToolDialog::showSizeDialog);
        return;
    case TP_TRANSPARENCY:
        m_transparencyWidget = addSlider(1);
        connect(m_transparencyWidget, &CustomToolSizeWidget::sizeValueChanged, this,
                &CustomToolDialog::onTransparencyChanged);
        if (!m_transparencyDialog) {
            m_transparencyDialog = new ModernDialogTransparency(m_menuPosition, parentWidget());
            m_transparencyDialog->setAutoHide(true);
            m_focusKeepers.append(m_transparencyDialog);
            connect(m_transparencyDialog, &ModernDialogTransparency::transparencyChanged, this,
                    &CustomToolDialog::onTransparencyChanged);
            connect(m_transparencyDialog, &ModernDialogTransparency::transparencyChanged, this,
                    &CustomToolDialog::onDialogSizeValueChanged);
            connect(m_transparencyDialog, &CustomWidget::showAnimationEnded, this,
                    &CustomToolDialog::showAnimationEnded);
        }
        connect(m_transparencyWidget, &CustomToolSizeWidget::showSizeDialogRequest, this,
                &CustomToolDialog::showTransparencyDialog);
        return;
    case TP_LINE_COLOR:
        if (lined)
            createColorLine();
        else
            createColorBox();
        break;
    case TP_FILL_COLOR:
        // Line and fill colour share a single colour line. createColorLine() returns at once if
        // the line exists, so the two parameters can be added in either order, and the fill part
        // is switched on here alone.
        if (lined) {
            createColorLine();
            m_colorLine->setFillEnabled(true);
        } else {
            createFillColorBox();
        }
        break;
    case TP_ZOOM_IN:
    case TP_ZOOM_OUT:
        break;
    default:
        return;
    }
    CustomWidget *button = makeButton(iconKey, caption);
    m_paramButtons.insert(button, kind);
    // Parameter buttons act on the press, whereas tool buttons wait for the full click.
    connect(button, &CustomWidget::pressed, this, &CustomToolDialog::paramWidgetClicked);
    if (kind == TP_LINE_COLOR)
        m_lineColorButton = button;
    if (kind == TP_FILL_COLOR)
        m_fillColorButton = button;
    // The colour line takes over from these buttons, yet they are still created and registered, so
    // paramButtonOf() finds them in both modes.
    if (lined && (kind == TP_LINE_COLOR || kind == TP_FILL_COLOR))
        button->hide();
}

void CustomToolDialog::createColorLine()
{
    if (m_colorLine)
        return;
    m_colorLine = new ModernDialogColorLine(m_menuPosition, parentWidget());
    m_focusKeepers.append(m_colorLine);
    connect(m_colorLine, &ModernDialogColorLine::fillColorChanged, this,
            &CustomToolDialog::onFillColorChanged);
    connect(m_colorLine, &ModernDialogColorLine::colorChanged, this, &CustomToolDialog::onColorChanged);
}

// Sets up what the line and fill boxes have in common. The colorChanged connection is left to the
// caller, because it decides which of the two colours the box edits.
ModernDialogColorBox *CustomToolDialog::makeColorBox()
{
    auto *box = new ModernDialogColorBox(m_menuPosition, parentWidget());
    m_focusKeepers.append(box);
    box->setScale(0.6);
    connect(box, &CustomWidget::visibleChanged, this, &CustomToolDialog::subdialogVisibleChanged);
    connect(box, &CustomWidget::showAnimationEnded, this, &CustomToolDialog::showAnimationEnded);
    return box;
}

void CustomToolDialog::createColorBox()
{
    if (m_colorBox)
        return;
    m_colorBox = makeColorBox();
    connect(m_colorBox, &ModernDialogColorBox::colorChanged, this, &CustomToolDialog::onColorChanged);
}

void CustomToolDialog::createFillColorBox()
{
    if (m_fillColorBox)
        return;
    m_fillColorBox = makeColorBox();
    connect(m_fillColorBox, &ModernDialogColorBox::colorChanged, this, &CustomToolDialog::onFillColorChanged);
}

// Replaces the whole map without telling the tool selection. Entries for tools other than pens
// should be keyed by group: getToolParams() looks for the tool itself first, while storeParams()
// writes such tools under their group, so an entry under the tool would hide later changes.
void CustomToolDialog::setToolParamsMap(const QMap<ToolSelection::Tools, ToolSelection::ToolParams> &map)
{
    m_toolParams = map;
}

void CustomToolDialog::setWatchFocus(bool watch)
{
    // The unique connection keeps repeated calls with true from stacking up, so one disconnect is
    // enough to end the watch.
    if (watch)
        connect(qApp, &QApplication::focusChanged, this, &CustomToolDialog::onFocusChanged,
                Qt::UniqueConnection);
    else
        disconnect(qApp, &QApplication::focusChanged, this, &CustomToolDialog::onFocusChanged);
}

CustomWidget *CustomToolDialog::buttonOf(ToolSelection::Tools tool) const
{
    return qobject_cast<CustomWidget *>(m_toolButtons.key(tool, nullptr));
}

CustomWidget *CustomToolDialog::paramButtonOf(int kind) const
{
    // Null for the thickness and transparency kinds too, as they have sliders and no entry in this
    // map.
    return qobject_cast<CustomWidget *>(m_paramButtons.key(kind, nullptr));
}

// Parameters -----------------------------------------------------------------------------------

// Pens keep parameters per tool, every other group per group.
ToolSelection::Tools CustomToolDialog::storeKey(ToolSelection::Tools tool)
{
    const int group = ToolSelection::toolGroup(tool);
    return ToolSelection::Tools(group == ToolSelection::T_PEN ? int(tool) : group);
}

ToolSelection::ToolParams CustomToolDialog::getToolParams(ToolSelection::Tools tool) const
{
    // The tool's own entry wins, then its group's, then default parameters. A pen without an entry
    // thus starts from the group's values and gets its own entry at its first change.
    auto it = m_toolParams.constFind(tool);
    if (it != m_toolParams.constEnd())
        return it.value();
    it = m_toolParams.constFind(ToolSelection::Tools(ToolSelection::toolGroup(tool)));
    if (it != m_toolParams.constEnd())
        return it.value();
    return ToolSelection::ToolParams();
}

void CustomToolDialog::storeParams(const ToolSelection::ToolParams &params, bool notify)
{
    // The map is updated first, so code that reacts to the tool selection already reads the new
    // values from getToolParams().
    m_toolParams.insert(storeKey(ToolSelection::Tools(m_currentTool)), params);
    m_toolSelection->setCurrentParams(params, notify);
}

void CustomToolDialog::onColorChanged(QColor color)
{
    ToolSelection::ToolParams p = getToolParams(ToolSelection::Tools(m_currentTool));
    // The picked colour keeps the transparency in use: with a stored alpha of 128, a new opaque
    // red is saved with alpha 128. An invalid colour is stored as it comes, and the next valid one
    // after it starts at 255.
    if (color.isValid())
        color.setAlpha(p.color.isValid() ? p.color.alpha() : 255);
    p.color = color;
    storeParams(p, false);
}

void CustomToolDialog::onFillColorChanged(QColor color)
{
    ToolSelection::ToolParams p = getToolParams(ToolSelection::Tools(m_currentTool));
    // Same rule as for the line colour, but with the fill's own alpha. Once the fill has been
    // cleared by an invalid colour, its former alpha is gone.
    if (color.isValid())
        color.setAlpha(p.fillColor.isValid() ? p.fillColor.alpha() : 255);
    p.fillColor = color;
    storeParams(p, false);
}

void CustomToolDialog::onSizeChanged(int size)
{
    ToolSelection::ToolParams p = getToolParams(ToolSelection::Tools(m_currentTool));
    p.width = size;
    storeParams(p, true);
    // Keeps the dialog in step when the change came from the slider. A size may also arrive before
    // any dialog exists.
    if (m_sizeDialog)
        m_sizeDialog->setCurrentSize(size);
}

void CustomToolDialog::onTransparencyChanged(int alpha)
{
    ToolSelection::ToolParams p = getToolParams(ToolSelection::Tools(m_currentTool));
    // One value serves both colours: a valid fill takes the alpha and the line colour stays as it
    // is; without a fill the line colour takes it.
    if (p.fillColor.isValid())
        p.fillColor.setAlpha(alpha);
    else
        p.color.setAlpha(alpha);
    storeParams(p, true);
}

void CustomToolDialog::onMagicPixmapChecked(QString name)
{
    ToolSelection::ToolParams p = getToolParams(ToolSelection::Tools(m_currentTool));
    // The signal carries a file path, and the parameters hold the pixmap obtained for it.
    p.pixmap = cachedPixmap(name);
    storeParams(p, false);
}

void CustomToolDialog::onTexturePixmapChecked(QString name)
{
    // Both pens use the same pixmap field. Their choices stay apart because storeParams() files
    // them under the current tool, and pens have an entry each.
    onMagicPixmapChecked(name);
}

void CustomToolDialog::onDialogSizeValueChanged(int value)
{
    // Both dialogs report to this slot, so the sender decides which slider follows. The check for
    // the slider covers a dialog without one.
    if (sender() == m_sizeDialog && m_sizeWidget) {
        m_sizeWidget->setSliderValue(value);
        onSizeChanged(value);
    } else if (sender() == m_transparencyDialog && m_transparencyWidget) {
        m_transparencyWidget->setSliderValue(value);
        onTransparencyChanged(value);
    }
}
