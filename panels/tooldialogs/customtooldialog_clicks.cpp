// CustomToolDialog: selecting tools, the button presses, the sub-dialogs' comings and goings and
// the focus.
#include "panels/tooldialogs/customtooldialog.h"

#include "app/settings/settings.h"
#include "panels/tooldialogs/customtexturedialog.h"
#include "panels/tooldialogs/customtoolsizewidget.h"
#include "panels/tooldialogs/moderndialogcolorbox.h"
#include "panels/tooldialogs/moderndialogcolorline.h"
#include "panels/tooldialogs/moderndialogsize.h"
#include "panels/tooldialogs/moderndialogtransparency.h"

#include <QTimer>

// Brings the whole pop-up in step with the given tool: its parameters go into whichever controls
// exist, then into m_toolSelection, and the check mark moves. toolWidgetClicked uses it for
// ordinary tools only; the pixmap pens do their own switching.
void CustomToolDialog::selectTool(ToolSelection::Tools tool)
{
    // Must run while m_currentTool still names the previous tool. If the same tool is picked
    // again, its button is unchecked here and checked again at the end.
    if (CustomWidget *old = buttonOf(ToolSelection::Tools(m_currentTool)))
        old->setChecked(false);
    ToolSelection::ToolParams p = getToolParams(tool);
    if (m_sizeDialog) {
        m_sizeDialog->setCurrentSize(p.width);
        if (m_sizeWidget)
            m_sizeWidget->setSliderValue(p.width);
    }
    if (m_colorBox)
        m_colorBox->setCurrentColor(p.color);
    if (m_fillColorBox)
        m_fillColorBox->setCurrentColor(p.fillColor);
    if (m_colorLine) {
        m_colorLine->setColor(p.color, false);
        m_colorLine->setColor(p.fillColor, true);
    }
    if (m_transparencyDialog) {
        // One transparency value serves both colours, and a valid fill colour wins: a fill alpha
        // of 128 beside a line alpha of 255 sets the slider to 128. A tool without a valid fill
        // colour shows the alpha of its line.
        const int alpha = p.fillColor.isValid() ? p.fillColor.alpha() : p.color.alpha();
        m_transparencyDialog->setCurrentValue(alpha);
        if (m_transparencyWidget)
            m_transparencyWidget->setSliderValue(alpha);
    }
    // Changes only the local copy, so the dotted style reaches m_toolSelection through the next
    // call.
    if (tool == ToolSelection::T_LINE_DOT)
        p.penStyle = int(Qt::DotLine);
    m_toolSelection->setCurrentParams(p, false);
    m_currentTool = tool;
    if (CustomWidget *button = buttonOf(tool))
        button->setChecked(true);
}

// The menu's button was pressed: the pop-up's tool becomes current. A pop-up without tools
// (the magnifier) leaves the current tool alone.
void CustomToolDialog::setTool()
{
    if (m_currentTool == ToolSelection::T_NONE)
        return;
    m_toolSelection->setCurrentTool(m_currentTool);
    m_toolSelection->setCurrentParams(getToolParams(ToolSelection::Tools(m_currentTool)), false);
}

// With report set, the signal goes out once for each chooser that exists, even if it was already
// closed. hideWidget passes false because it emits the signal itself at its end.
void CustomToolDialog::hideChoosers(bool report)
{
    for (CustomTextureDialog *chooser : {m_magicDialog, m_textureDialog}) {
        if (!chooser)
            continue;
        chooser->hideWidget();
        if (report)
            emit updatePullOutButtonsPos();
    }
}

// One slot serves the tool buttons and finds the tool through sender(), so a direct call or an
// unknown sender ends at T_NONE and does nothing. The actions and the two text tools return early
// and leave m_currentTool alone, so the pop-up still remembers its last drawing tool.
void CustomToolDialog::toolWidgetClicked()
{
    const ToolSelection::Tools tool =
        m_toolButtons.value(qobject_cast<QWidget *>(sender()), ToolSelection::T_NONE);
    switch (tool) {
    case ToolSelection::T_NONE:
        return;
    case ToolSelection::T_ERASER_PAGECLEAR:
        hideChoosers(true);
        emit m_toolSelection->clearPage();
        emit toolClicked(tool);
        return;
    case ToolSelection::T_TEXT_STT:
        hideChoosers(false);
        m_toolSelection->setCurrentTool(tool);
        emit toolClicked(tool);
        return;
    case ToolSelection::T_TEXT_SEARCH:
        hideChoosers(false);
        hideWidget();
        emit m_toolSelection->showTextSearch();
        emit toolClicked(tool);
        return;
    case ToolSelection::T_PEN_MAGIC:
    case ToolSelection::T_PEN_TEXTURE:
        pixmapPenClicked(tool);
        return;
    default:
        break;
    }
    // The choosers and the colour line use the same side of the pop-up, so the choosers go before
    // the line comes back.
    hideChoosers(true);
    // pixmapPenClicked hides the colour line; the next ordinary tool restores it here, moved first
    // because the pop-up may have changed place meanwhile.
    if (Settings::instance()->linedToolColors() && m_colorLine && m_colorLine->isHidden()) {
        moveDialogColorLine();
        m_colorLine->showWidget(false, true);
        emit updatePullOutButtonsPos();
    }
    selectTool(tool);
    m_toolSelection->setCurrentTool(tool);
    // Emitted last, so that directly connected listeners find m_currentTool and m_toolSelection
    // already updated.
    emit toolClicked(tool);
}

// The magic and texture pens bring their pixmap chooser; a second click on the active one
// only closes it.
void CustomToolDialog::pixmapPenClicked(ToolSelection::Tools tool)
{
    const bool magic = tool == ToolSelection::T_PEN_MAGIC;
    CustomTextureDialog *chooser = magic ? m_magicDialog : m_textureDialog;
    CustomTextureDialog *other = magic ? m_textureDialog : m_magicDialog;
    // The chooser needs the place where the colour line lies. toolWidgetClicked shows the line
    // again once an ordinary tool is picked.
    if (Settings::instance()->linedToolColors() && m_colorLine)
        m_colorLine->hide();
    // The chooser must be visible for the click to count as a closing one. If the pen is active
    // but its chooser is closed, the click goes on and opens it again.
    if (m_currentTool == tool && chooser && chooser->isVisible()) {
        chooser->hideWidget();
        emit updatePullOutButtonsPos();
        emit toolClicked(tool);
        return;
    }
    if (other)
        other->hideWidget();
    if (CustomWidget *old = buttonOf(ToolSelection::Tools(m_currentTool)))
        old->setChecked(false);
    if (chooser) {
        // Worked out anew at each opening, since the place depends on the pop-up's present
        // position, size and edge.
        chooser->setGeometry(chooserGeometry());
        chooser->showWidget(false, true);
    }
    emit updatePullOutButtonsPos();
    m_currentTool = tool;
    if (CustomWidget *button = buttonOf(tool))
        button->setChecked(true);
    m_toolSelection->setCurrentTool(tool);
    const QString name = chooser ? chooser->checkedPixmapName() : QString();
    if (magic)
        onMagicPixmapChecked(name);
    else
        onTexturePixmapChecked(name);
    emit toolClicked(tool);
}

// Opens either colour box beside the button that asked for it. The place is worked out last,
// because subDialogGeometry reads the box's size. The flag set here keeps paramWidgetClicked from
// opening another box until showAnimationEnded or subdialogVisibleChanged clears it.
void CustomToolDialog::openColorBox(ModernDialogColorBox *box, const QColor &color, CustomWidget *button)
{
    box->setCurrentColor(color);
    box->onModernMenuPositionChanged();
    box->setGeometry(subDialogGeometry(button, box));
    box->showWidget(false, true);
    m_subDialogShowing = true;
    if (m_checkedParamButton)
        m_checkedParamButton->setChecked(true);
}

// Handles the colour and zoom buttons. One colour box shows at a time: a press that comes while
// the other box is visible is parked in m_pendingParamButton, and the two slots below replay it by
// emitting the button's pressed signal.
void CustomToolDialog::paramWidgetClicked()
{
    auto *button = qobject_cast<CustomWidget *>(sender());
    if (!button || !m_paramButtons.contains(button))
        return;
    const int kind = m_paramButtons.value(button);
    // While a box is still coming in, the check mark stays with the button that opened it.
    if (!m_subDialogShowing) {
        if (m_checkedParamButton)
            m_checkedParamButton->setChecked(false);
        m_checkedParamButton = button;
        button->setChecked(true);
    }
    const ToolSelection::ToolParams p = getToolParams(ToolSelection::Tools(m_currentTool));
    switch (kind) {
    case TP_LINE_COLOR:
        if (!m_colorBox || m_colorBox->isVisible())
            return;
        // Example: the fill box is coming in and the line colour button is pressed. The press is
        // parked; showAnimationEnded replays it, but the fill box is still visible, so it is
        // parked again. When the fill box hides, subdialogVisibleChanged replays it once more and
        // the line box opens.
        if (m_fillColorBox && m_fillColorBox->isVisible()) {
            m_pendingParamButton = paramButtonOf(TP_LINE_COLOR);
            return;
        }
        if (m_subDialogShowing)
            return;
        openColorBox(m_colorBox, p.color, button);
        return;
    case TP_FILL_COLOR:
        // The fill box is made on demand, and the lines below use it without a null test, so this
        // call has to leave m_fillColorBox set.
        createFillColorBox();
        if (m_fillColorBox->isVisible())
            return;
        if (m_colorBox && m_colorBox->isVisible()) {
            m_pendingParamButton = paramButtonOf(TP_FILL_COLOR);
            return;
        }
        if (m_subDialogShowing)
            return;
        openColorBox(m_fillColorBox, p.fillColor, button);
        return;
    // Zooming opens nothing, so both cases break instead of returning and the button loses its
    // check mark at the end.
    case TP_ZOOM_IN:
        emit zoomInRequest();
        break;
    case TP_ZOOM_OUT:
        emit zoomOutRequest();
        break;
    default:
        return;
    }
    if (m_checkedParamButton)
        m_checkedParamButton->setChecked(false);
}

void CustomToolDialog::subdialogVisibleChanged(bool visible)
{
    if (visible) {
        emit updatePullOutButtonsPos();
        return;
    }
    // A sender other than m_colorBox counts as the fill box, so only the two colour boxes should
    // be connected here.
    const int kind = sender() == m_colorBox ? TP_LINE_COLOR : TP_FILL_COLOR;
    if (CustomWidget *button = paramButtonOf(kind))
        button->setChecked(false);
    if (m_pendingParamButton) {
        CustomWidget *parked = m_pendingParamButton;
        // Cleared before the signal, because the replayed press may park a button again and a
        // later reset would lose it.
        m_pendingParamButton = nullptr;
        emit parked->pressed();
    } else {
        // Also frees the flag for a box that was closed before its show animation ended.
        m_subDialogShowing = false;
    }
}

void CustomToolDialog::showAnimationEnded()
{
    m_subDialogShowing = false;
    // Without a parked press the dialog that has just come in keeps its button checked. With one,
    // that button is released and the parked press gets its turn.
    if (!m_pendingParamButton)
        return;
    int kind = -1;
    if (sender() == m_sizeDialog)
        kind = TP_LINE_THICKNESS;
    else if (sender() == m_colorBox)
        kind = TP_LINE_COLOR;
    else if (sender() == m_fillColorBox)
        kind = TP_FILL_COLOR;
    else if (sender() == m_transparencyDialog)
        kind = TP_TRANSPARENCY;
    if (CustomWidget *button = paramButtonOf(kind))
        button->setChecked(false);
    CustomWidget *parked = m_pendingParamButton;
    m_pendingParamButton = nullptr;
    emit parked->pressed();
}

// Shared by the size and transparency presets. Either argument may be null, in which case nothing
// happens, so the two callers need no tests of their own.
void CustomToolDialog::showPresetDialog(CustomToolSizeWidget *slider, CustomWidget *dialog)
{
    if (!dialog || !slider)
        return;
    const QPoint position = presetDialogPosition(slider, dialog);
    if (auto *size = qobject_cast<ModernDialogSize *>(dialog))
        size->onModernMenuPositionChanged();
    if (auto *transparency = qobject_cast<ModernDialogTransparency *>(dialog))
        transparency->onModernMenuPositionChanged();
    dialog->setGeometry(QRect(position, dialog->size()));
    dialog->showWidget(false, true);
}

void CustomToolDialog::showSizeDialog()
{
    showPresetDialog(m_sizeWidget, m_sizeDialog);
}

void CustomToolDialog::showTransparencyDialog()
{
    showPresetDialog(m_transparencyWidget, m_transparencyDialog);
}

// The colour line and the choosers lie beside the pop-up, not inside it, so they are closed
// explicitly along with it.
void CustomToolDialog::hideWidget()
{
    if (m_colorLine)
        m_colorLine->hideWidget();
    hideChoosers(false);
    CustomWidget::hideWidget();
    emit updatePullOutButtonsPos();
}

// Keeps the companions in step with the pop-up's visibility. The colour line stays away for the
// two pixmap pens, whose chooser takes the same place.
void CustomToolDialog::thisVisibleChanged(bool visible)
{
    if (visible) {
        const bool pixmapPen =
            m_currentTool == ToolSelection::T_PEN_MAGIC || m_currentTool == ToolSelection::T_PEN_TEXTURE;
        if (Settings::instance()->linedToolColors() && !pixmapPen && m_colorLine) {
            moveDialogColorLine();
            m_colorLine->showWidget(false, true);
            emit updatePullOutButtonsPos();
        }
        return;
    }
    for (CustomTextureDialog *chooser : {m_magicDialog, m_textureDialog}) {
        if (chooser && chooser->isVisible()) {
            chooser->hideWidget();
            emit updatePullOutButtonsPos();
        }
    }
    if (m_colorLine && m_colorLine->isVisible()) {
        m_colorLine->hide();
        emit updatePullOutButtonsPos();
    }
}

void CustomToolDialog::watchWidgetVisibility(QWidget *widget)
{
    // The unique connection lets a widget be watched twice and still give one call; null or a
    // widget of another kind is ignored.
    if (auto *custom = qobject_cast<CustomWidget *>(widget))
        connect(custom, &CustomWidget::visibleChanged, this, &CustomToolDialog::onWidgetHiddenVisibleChanged,
                Qt::UniqueConnection);
}

// Works one way: a watched widget that hides takes the pop-up with it, but showing it does not
// bring the pop-up back.
void CustomToolDialog::onWidgetHiddenVisibleChanged(bool visible)
{
    if (!visible)
        hide();
}

void CustomToolDialog::onFocusChanged(QWidget *old, QWidget *now)
{
    Q_UNUSED(old)
    if (!isVisible() || !Settings::instance()->autoHideModernToolDialogs())
        return;
    // The name is that of the exact class, so a subclass with its own meta-object does not pass as
    // MainWindow. Focus going nowhere gives a null widget and normally hides the pop-up too.
    const QString name = now ? QString::fromLatin1(now->metaObject()->className()) : QStringLiteral("NULL");
    if (name == QLatin1String("MainWindow") || m_focusKeepers.contains(now))
        return;
    // Sent before hiding, so that directly connected listeners still find the pop-up visible.
    emit hiddenByFocusOut();
    hideWidget();
    // Repeats the signal hideWidget has already sent, 200 ms later; the timer is bound to this
    // object and lapses if the pop-up is destroyed first.
    QTimer::singleShot(200, this, &CustomToolDialog::updatePullOutButtonsPos);
}

// Switches between the colour line and the separate colour buttons when the setting changes, then
// loads the current tool's colours into whatever controls now exist, including any just created.
void CustomToolDialog::onMenuColorToolTypeChanged()
{
    const double s = Settings::instance()->uiScale();
    if (Settings::instance()->linedToolColors()) {
        // A pop-up without colour boxes has no colours to offer, so it gets no line.
        if (!m_colorBox && !m_fillColorBox)
            return;
        createColorLine();
        if (m_fillColorBox)
            m_colorLine->setFillEnabled(true);
        if (m_lineColorButton)
            m_lineColorButton->hide();
        if (m_fillColorButton)
            m_fillColorButton->hide();
        if (isVisible()) {
            // Above the pop-up whatever the edge, as the row has always come in.
            m_colorLine->setGeometry(x(), int(y() - 35 * s), width(), int(35 * s));
            m_colorLine->showWidget(false, true);
            emit updatePullOutButtonsPos();
        }
    } else {
        if (!m_colorLine)
            return;
        m_colorLine->hideWidget();
        createColorBox();
        // The line remembers whether it had a fill part; only then is a fill box needed in its
        // place.
        if (!m_fillColorBox && m_colorLine->isFillEnabled())
            createFillColorBox();
        if (m_lineColorButton)
            m_lineColorButton->show();
        if (m_fillColorButton)
            m_fillColorButton->show();
    }
    const ToolSelection::ToolParams p = getToolParams(ToolSelection::Tools(m_currentTool));
    if (m_colorBox)
        m_colorBox->setCurrentColor(p.color);
    if (m_fillColorBox)
        m_fillColorBox->setCurrentColor(p.fillColor);
    if (m_colorLine) {
        m_colorLine->setColor(p.color, false);
        m_colorLine->setColor(p.fillColor, true);
    }
}
