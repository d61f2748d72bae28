/*
 * Runs the tool buttons of the menu: a click selects a tool in the shared ToolSelection, opens
 * that tool's pop-up, or acts on the view or the document. Clicks meet in mainItemClicked(), where
 * m_current is the checked tool button and m_openDialog the open Pens or Draw pop-up, the two that
 * a second click closes. Most buttons lie in a scrolling grid, while Undo and Redo sit in a pinned
 * one beside it. The pop-ups are children of the menu's parent, so position, scale and tool
 * selection have to be passed on to them explicitly.
 */
#include "menus/modern/modernmenutools.h"

#include "app/services/processhelpers.h"
#include "app/settings/settings.h"
#include "document/bdocument.h"
#include "document/toolselection.h"
#include "menus/modern/modernmenubutton.h"
#include "panels/tooldialogs/moderndialogcolorbox.h"
#include "panels/tooldialogs/moderndialogeraser.h"
#include "panels/tooldialogs/moderndialogmagnifier.h"
#include "panels/tooldialogs/moderndialogmultitool.h"
#include "panels/tooldialogs/moderndialogpen.h"
#include "panels/tooldialogs/moderndialogscratch.h"
#include "panels/tooldialogs/moderndialogtext.h"
#include "widgets/widgetscaling.h"

#include <QGridLayout>
#include <QScrollArea>
#include <QScroller>
#include <QUndoStack>

ModernMenuTools::ModernMenuTools(ModernMenuPos position, int kind, QWidget *parent, ToolSelection *tools)
    : CustomWidget(parent), m_position(position), m_toolSelection(tools ? tools : ToolSelection::instance())
{
    // The order matters: the buttons need the two grids, and connectDialogs() needs both the
    // buttons and the dialogs. Without a ToolSelection of its own the menu works on the shared
    // instance.
    buildScrollArea();
    buildButtons(kind);
    buildDialogs(kind);
    buildScrollCues();
    m_fillColor = Settings::instance()->fillColor();
    m_content->setFixedWidth(scrolledLength());

    m_draw->setChecked(false);
    m_select->setChecked(true);
    m_current = m_select;
    m_toolSelection->setCurrentTool(ToolSelection::T_SELECTION);
    connectDialogs();
    m_reset->hide();
}

void ModernMenuTools::buildScrollArea()
{
    m_scrollArea = new QScrollArea(this);
    m_scrollArea->setObjectName(QStringLiteral("scrollArea"));
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    m_scrollArea->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Expanding);
    QPalette palette = m_scrollArea->palette();
    palette.setColor(QPalette::Window, Qt::transparent);
    palette.setColor(QPalette::Button, QColor(0, 0, 9));
    m_scrollArea->setPalette(palette);
    enableKineticScrolling(m_scrollArea->viewport());
    QScroller *scroller = QScroller::scroller(m_scrollArea->viewport());
    QScrollerProperties properties = scroller->scrollerProperties();
    properties.setScrollMetric(QScrollerProperties::MousePressEventDelay, -1);
    // scrollerProperties() returns a copy, so the change takes effect only once it is set back.
    scroller->setScrollerProperties(properties);

    m_content = new CustomWidget(m_scrollArea);
    m_content->setObjectName(QStringLiteral("contentWidget"));
    m_content->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Expanding);
    m_content->setMinimumHeight(height());
    m_grid = new QGridLayout(m_content);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setSpacing(5);
    // The layout has to be on the content widget before setWidget(), or the scroll area would not
    // show its children properly. The scroll area owns the content from here on.
    m_scrollArea->setWidget(m_content);
    m_scrollArea->viewport()->setAutoFillBackground(false);
    m_scrollArea->setGeometry(rect());

    // A sibling of the scroll area, so Undo and Redo stay in place while the other tools scroll.
    m_pinned = new CustomWidget(this);
    m_pinned->setObjectName(QStringLiteral("pinnedWidget"));
    m_pinnedGrid = new QGridLayout(m_pinned);
    m_pinnedGrid->setContentsMargins(0, 0, 0, 0);
    m_pinnedGrid->setSpacing(m_grid->spacing());
}

ModernMenuButton *ModernMenuTools::makeButton(const char *objectName, QWidget *parent)
{
    auto *button = new ModernMenuButton(parent ? parent : m_content);
    button->setObjectName(QLatin1String(objectName));
    return button;
}

void ModernMenuTools::buildButtons(int kind)
{
    m_select = makeButton("_buttonSelect");
    m_pens = makeButton("_buttonPen");
    m_eraser = makeButton("_buttonEraser");
    m_draw = makeButton("_buttonDraw");
    m_scroll = makeButton("_buttonScroll");
    m_reset = makeButton("_buttonReset");
    m_zoom = makeButton("_buttonZoom");
    m_undo = makeButton("_buttonUndo", m_pinned);
    m_redo = makeButton("_buttonRedo", m_pinned);
    m_fill = makeButton("_buttonFill");
    if (kind == 0)
        m_scratch = makeButton("_buttonScratch");
    m_text = makeButton("_buttonText");
    if (kind == 0)
        m_vote = makeButton("_buttonVote");

    // These calls, not the creation order above, decide the order on screen. Vote and Scratch
    // exist only for kind 0.
    addButton(m_select, QStringLiteral("menu_select"), tr("Select"));
    addButton(m_scroll, QStringLiteral("menu_scroll"), tr("Scroll"));
    addButton(m_reset, QStringLiteral("menu_reset"), tr("Reset"));
    addButton(m_zoom, QStringLiteral("menu_zoom"), tr("Zoom"));
    addButton(m_pens, QStringLiteral("menu_pens"), tr("Pens"));
    addButton(m_draw, QStringLiteral("menu_multitool"), tr("Draw"));
    addButton(m_text, QStringLiteral("menu_text"), tr("Text"));
    if (m_vote)
        addButton(m_vote, QStringLiteral("menu_vote"), tr("Vote"));
    addButton(m_fill, QStringLiteral("menu_fill"), tr("Fill"));
    if (m_scratch)
        addButton(m_scratch, QStringLiteral("menu_scratch"), tr("Scratch"));
    addButton(m_eraser, QStringLiteral("menu_eraser"), tr("Eraser"));
    addButton(m_undo, QStringLiteral("menu_undo"), tr("Undo"));
    addButton(m_redo, QStringLiteral("menu_redo"), tr("Redo"));
    m_undo->setEnabled(false);
    m_redo->setEnabled(false);
}

void ModernMenuTools::addButton(ModernMenuButton *button, const QString &iconKey, const QString &caption)
{
    const int height = parentWidget() ? parentWidget()->height() : this->height();
    button->setIconAndText(height, iconKey, caption);
    // The button's parent decides its grid. Undo and Redo take their columns from the pinned
    // grid's own count, so they start at 0 there. m_count grows only for buttons that exist, so a
    // missing Vote or Scratch leaves no empty column.
    if (button->parentWidget() == m_pinned)
        m_pinnedGrid->addWidget(button, 0, m_pinnedGrid->count());
    else
        m_grid->addWidget(button, 0, m_count);
    connect(button, &ModernMenuButton::buttonClicked, this, &ModernMenuTools::mainItemClicked,
            Qt::UniqueConnection);
    ++m_count;
}

// The pop-ups float over the board: they are children of the modern menu's parent.
QWidget *ModernMenuTools::dialogParent() const
{
    QWidget *menu = parentWidget();
    if (menu && menu->parentWidget())
        return menu->parentWidget();
    return menu;
}

void ModernMenuTools::buildDialogs(int kind)
{
    QWidget *parent = dialogParent();
    m_penDialog = new ModernDialogPen(parent, true, m_toolSelection);
    m_eraserDialog = new ModernDialogEraser(parent, true, m_toolSelection);
    m_multiToolDialog = new ModernDialogMultiTool(parent, true, m_toolSelection);
    m_magnifierDialog = new ModernDialogMagnifier(parent, true, m_toolSelection);
    // Made for each kind, even where there is no Scratch button, so toolDialogs() holds no null
    // and its callers need no test.
    m_scratchDialog = new ModernDialogScratch(parent, true, m_toolSelection);
    m_textDialog = new ModernDialogText(parent, kind != 0, true, m_toolSelection);
    m_colorBox = new ModernDialogColorBox(m_position, parent);
    for (CustomToolDialog *dialog : toolDialogs())
        dialog->setMenuPosition(m_position);
    m_eraserDialog->setAutoHide(true);
    m_magnifierDialog->setAutoHide(true);
    m_scratchDialog->setAutoHide(true);
    m_textDialog->setAutoHide(true);
    // These two are not set to hide by themselves here; they watch the menu's visibility instead
    // and get a pointer back to this object.
    for (CustomToolDialog *dialog :
         {static_cast<CustomToolDialog *>(m_penDialog), static_cast<CustomToolDialog *>(m_multiToolDialog)}) {
        dialog->watchWidgetVisibility(parentWidget());
        dialog->setMenuTools(this);
    }
}

void ModernMenuTools::connectDialogs()
{
    connect(m_colorBox, &ModernDialogColorBox::colorChanged, this, &ModernMenuTools::fillColorChanged);
    connect(m_magnifierDialog, &CustomToolDialog::zoomInRequest, this, &ModernMenuTools::zoomInRequest);
    connect(m_magnifierDialog, &CustomToolDialog::zoomOutRequest, this, &ModernMenuTools::zoomOutRequest);
    // The check mark of Zoom follows its dialog, since Zoom does not become m_current.
    connect(m_magnifierDialog, &CustomWidget::visibleChanged, m_zoom, &ModernMenuButton::setChecked);
    connect(m_reset, &CustomWidget::visibleChanged, this, &ModernMenuTools::resetButtonVisibleChanged);
    for (CustomToolDialog *dialog :
         {static_cast<CustomToolDialog *>(m_penDialog), static_cast<CustomToolDialog *>(m_multiToolDialog)}) {
        connect(dialog, &CustomToolDialog::hiddenByFocusOut, this,
                &ModernMenuTools::onAdjustedDialogVisibleChanged);
        connect(dialog, &CustomToolDialog::updatePullOutButtonsPos, this,
                &ModernMenuTools::updatePullOutButtonsPos);
        connect(dialog, &CustomWidget::visibleChanged, this, &ModernMenuTools::onDialogVisibleChanged);
    }
    for (CustomToolDialog *dialog : toolDialogs()) {
        // A docked dialog that changes its size needs a new place first; only then are the
        // pull-out buttons told to follow.
        connect(dialog, &CustomToolDialog::dockedSizeChangeRequest, this, [this]() {
            updateDialogsGeometry();
            emitPullOutUpdate();
        });
    }
}

QList<CustomToolDialog *> ModernMenuTools::toolDialogs() const
{
    return {m_penDialog, m_eraserDialog, m_multiToolDialog, m_magnifierDialog, m_scratchDialog, m_textDialog};
}

QList<ModernMenuButton *> ModernMenuTools::buttons() const
{
    QList<ModernMenuButton *> list;
    for (QGridLayout *grid : {m_grid, m_pinnedGrid}) {
        for (int i = 0; i < grid->count(); ++i) {
            if (auto *button = qobject_cast<ModernMenuButton *>(grid->itemAt(i)->widget()))
                list.append(button);
        }
    }
    return list;
}

void ModernMenuTools::emitPullOutUpdate()
{
    // With auto-hide on, no update is sent for the pull-out buttons.
    if (!Settings::instance()->autoHideModernToolDialogs())
        emit updatePullOutButtonsPos();
}

void ModernMenuTools::closeOpenDialog()
{
    if (m_openDialog)
        m_openDialog->hideWidget();
    m_openDialog = nullptr;
}

void ModernMenuTools::mainItemClicked()
{
    auto *sender = qobject_cast<ModernMenuButton *>(this->sender());
    if (!sender)
        return;
    // A click during the slide is dropped, so a pop-up is not closed or replaced halfway through
    // its animation.
    if (m_openDialog && m_openDialog->isAnimationRunning())
        return;
    if (m_openDialog) {
        // With the pen pop-up open, a second click on Pens closes it and returns before the check
        // marks are touched, so Pens stays the current tool. m_openDialog is null then, and a
        // third click opens the pop-up again.
        const bool toggle =
            (m_openDialog == static_cast<CustomToolDialog *>(m_penDialog) && sender == m_pens) ||
            (m_openDialog == static_cast<CustomToolDialog *>(m_multiToolDialog) && sender == m_draw);
        if (toggle) {
            closeOpenDialog();
            emitPullOutUpdate();
            return;
        }
        // Zoom is used along with a tool, so it leaves the pen or multi-tool pop-up open.
        if (sender != m_zoom)
            closeOpenDialog();
    }
    // Unchecked here and checked again at the end. A tool button replaces m_current in between;
    // Zoom, Reset, Undo and Redo do not, so the tool that was current gets its mark back.
    if (m_current)
        m_current->setChecked(false);
    m_reset->hide();

    if (sender == m_select) {
        m_current = m_select;
        m_toolSelection->setCurrentTool(ToolSelection::T_SELECTION);
    } else if (sender == m_pens) {
        m_current = m_pens;
        showToolDialog(m_pens, m_penDialog, true);
    } else if (sender == m_draw) {
        m_current = m_draw;
        showToolDialog(m_draw, m_multiToolDialog, true);
    } else if (sender == m_eraser) {
        m_current = m_eraser;
        showToolDialog(m_eraser, m_eraserDialog, false);
    } else if (sender == m_text) {
        m_current = m_text;
        showToolDialog(m_text, m_textDialog, false);
    } else if (sender == m_scratch) {
        m_current = m_scratch;
        showToolDialog(m_scratch, m_scratchDialog, false);
    } else if (sender == m_fill) {
        m_current = m_fill;
        if (!m_colorBox->isVisible())
            showColorBox();
    } else if (sender == m_scroll) {
        m_current = m_scroll;
        m_reset->show();
        m_toolSelection->setCurrentTool(ToolSelection::T_CRUISE);
    } else if (sender == m_reset) {
        // Needed because Reset was hidden above, as for each click that gets this far.
        m_reset->show();
        emit resetPageTransform();
    } else if (sender == m_zoom) {
        if (!m_magnifierDialog->isVisible()) {
            m_magnifierDialog->setDialogGeometry(dialogGeometry(m_zoom, m_magnifierDialog));
            m_magnifierDialog->showWidget(false, true);
        }
    } else if (sender == m_vote) {
        m_current = m_vote;
        m_toolSelection->setCurrentTool(ToolSelection::T_VOTE);
    } else if (sender == m_undo || sender == m_redo) {
        // Without a document both tests fail and the click does nothing.
        if (m_document && sender == m_undo)
            m_document->undo();
        else if (m_document)
            m_document->redo();
    }
    if (m_current)
        m_current->setChecked(true);
}

void ModernMenuTools::showToolDialog(ModernMenuButton *button, CustomToolDialog *dialog, bool remember)
{
    // A visible dialog is left alone, and setTool() is not called again. With remember set, as for
    // Pens and Draw, the dialog becomes m_openDialog, which makes the next click on its button
    // close it.
    if (dialog->isVisible())
        return;
    dialog->setTool();
    dialog->setDialogGeometry(dialogGeometry(button, dialog));
    dialog->showWidget(false, true);
    if (remember) {
        m_openDialog = dialog;
        // Showing the dialog may already have sent an update while m_openDialog was still the old
        // value; this one goes out with the new state.
        emitPullOutUpdate();
    }
}

void ModernMenuTools::reportFillParams()
{
    ToolSelection::ToolParams params;
    params.width = 0;
    params.color = Qt::black;
    params.fillColor = m_fillColor;
    params.penStyle = 0;
    params.cacheable = true;
    m_toolSelection->setCurrentParams(params, false);
}

void ModernMenuTools::showColorBox()
{
    // The tool comes before its parameters: setCurrentParams() is not told which tool they are
    // for.
    m_toolSelection->setCurrentTool(ToolSelection::T_FILL);
    reportFillParams();
    m_colorBox->setCurrentColor(m_fillColor);
    m_colorBox->onModernMenuPositionChanged();
    m_colorBox->setGeometry(dialogGeometry(m_fill, m_colorBox));
    m_colorBox->showWidget(false, true);
}

void ModernMenuTools::setUndoButtonEnabled(bool enabled)
{
    m_undo->setEnabled(enabled);
}

void ModernMenuTools::setRedoButtonEnabled(bool enabled)
{
    m_redo->setEnabled(enabled);
}

void ModernMenuTools::fillColorChanged(QColor color)
{
    // Kept for the next opening of the colour box, which starts from m_fillColor.
    m_fillColor = color;
    reportFillParams();
}

void ModernMenuTools::onAdjustedDialogVisibleChanged()
{
    // The dialog has hidden itself, so it must be forgotten here. If m_openDialog still pointed to
    // it, the next click on its button would count as the closing one and the pop-up would not
    // open.
    if (sender() && sender() == m_openDialog)
        m_openDialog = nullptr;
    emitPullOutUpdate();
}

void ModernMenuTools::onDialogVisibleChanged()
{
    emitPullOutUpdate();
}

void ModernMenuTools::updateScale()
{
    Settings *settings = Settings::instance();
    scaleWidgetTree(this, settings->scaleRatio());
    m_openDialog = nullptr;
    // The colour box is a child of the menu's parent, so the tree scaling above misses it. It gets
    // four fifths of the interface scale: 1.5 becomes 1.2.
    m_colorBox->setScale(settings->uiScale() * 0.8);
    updateButtons();
}

void ModernMenuTools::updateButtons()
{
    const bool vertical = !isHorizontalMenuPos(m_position);
    for (ModernMenuButton *button : buttons()) {
        // Sized by the content widget across the strip, so the length of the scrolled row has no
        // influence.
        if (vertical)
            button->setSizeByWidth(m_content->width());
        else
            button->setSizeByHeight(m_content->height());
    }
}

// A document handed earlier lets go of the buttons, so Undo and Redo follow the current one.
void ModernMenuTools::setDocument(BDocument *document)
{
    // The same document may be handed in again: its connections stay, and the unique connections
    // below do not double them.
    if (m_document && m_document != document) {
        disconnect(m_document->undoStack(), nullptr, this, nullptr);
        disconnect(m_document, &BDocument::undoAvailable, this, nullptr);
    }
    m_document = document;
    if (!document)
        return;
    QUndoStack *stack = document->undoStack();
    connect(stack, &QUndoStack::canRedoChanged, this, &ModernMenuTools::setRedoButtonEnabled,
            Qt::UniqueConnection);
    // Undo is offered only for what the document can take back: not the steps a load rebuilt.
    connect(document, &BDocument::undoAvailable, this, &ModernMenuTools::setUndoButtonEnabled,
            Qt::UniqueConnection);
    // The signals report changes only, so the present state is read once. Undo asks the document
    // and Redo the stack, matching the two connections.
    setUndoButtonEnabled(document->canUndo());
    setRedoButtonEnabled(stack->canRedo());
}

void ModernMenuTools::setToolSelection(ToolSelection *selection)
{
    if (!selection)
        return;
    // Buttons and dialogs have to write to the same selection. The colour box needs none, as its
    // colour comes back through fillColorChanged(). Null keeps the present selection.
    m_toolSelection = selection;
    for (CustomToolDialog *dialog : toolDialogs())
        dialog->setToolSelection(selection);
}

void ModernMenuTools::setMenuPosition(ModernMenuPos position)
{
    // Stores the edge and passes it on; the buttons keep their size until updateButtons() runs.
    m_position = position;
    for (CustomToolDialog *dialog : toolDialogs())
        dialog->setMenuPosition(position);
    m_colorBox->setMenuPosition(position);
}

QList<ModernMenuButton *> ModernMenuTools::lockableButtons() const
{
    // Scroll, Reset and Zoom are not in the list, so the view can still be moved and magnified
    // while the tools are locked.
    QList<ModernMenuButton *> list{m_select, m_pens, m_eraser, m_draw, m_undo, m_redo, m_fill, m_text};
    if (m_scratch)
        list.append(m_scratch);
    return list;
}

void ModernMenuTools::lockButtons()
{
    for (ModernMenuButton *button : {m_select, m_pens, m_eraser})
        disconnect(button, &ModernMenuButton::buttonClicked, this, &ModernMenuTools::mainItemClicked);
    // Sent as a signal because mainItemClicked() finds its button through sender(); a direct call
    // would return at once. The click closes an open Pens or Draw pop-up and makes Scroll the
    // current tool, so no drawing tool stays active behind the locked buttons.
    emit m_scroll->buttonClicked();
    for (ModernMenuButton *button : lockableButtons())
        disconnect(button, &ModernMenuButton::buttonClicked, this, &ModernMenuTools::mainItemClicked);
}

void ModernMenuTools::unlockButtons()
{
    QList<ModernMenuButton *> list = lockableButtons();
    // lockButtons() does not disconnect these two; the unique connection leaves them with one
    // connection each. The tool used before the lock is not restored: Scroll stays current until
    // another button is clicked.
    list << m_scroll << m_zoom;
    for (ModernMenuButton *button : list)
        connect(button, &ModernMenuButton::buttonClicked, this, &ModernMenuTools::mainItemClicked,
                Qt::UniqueConnection);
}
