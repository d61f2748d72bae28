#pragma once

#include "menus/modern/modernmenupos.h"
#include "widgets/customwidget.h"

#include <QPointer>

#include "document/bdocument.h"
class CustomToolDialog;
class ModernDialogColorBox;
class ModernDialogEraser;
class ModernDialogMagnifier;
class ModernDialogMultiTool;
class ModernDialogPen;
class ModernDialogScratch;
class ModernDialogText;
class ModernMenuButton;
class QGridLayout;
class QScrollArea;
class QScrollBar;
class QToolButton;
class ToolSelection;

// The middle panel of the modern menu: a scrolling row (or column) of tool buttons. Each button
// makes a tool current in the tool selection or opens the pop-up that does; Undo and Redo act on
// the current document.
class ModernMenuTools : public CustomWidget
{
    Q_OBJECT

public:
    // The panel and its pop-ups drive the given tool selection, the main one when none is given.
    ModernMenuTools(ModernMenuPos position, int kind, QWidget *parent, ToolSelection *tools = nullptr);

    void setMenuPosition(ModernMenuPos position);
    ModernMenuPos menuPosition() const { return m_position; }
    void arrangeHorizontally();
    void arrangeVertically();
    void updateDialogsGeometry();
    QRect dialogGeometry(QWidget *button, QWidget *dialog) const;
    void setDocument(BDocument *document);
    BDocument *document() const { return m_document; }
    void setToolSelection(ToolSelection *selection);
    ToolSelection *toolSelection() const { return m_toolSelection; }
    void lockButtons();
    void unlockButtons();

    int buttonCount() const { return m_count; }
    // The length along the strip that shows every button without scrolling.
    int naturalLength() const;
    QList<ModernMenuButton *> buttons() const;
    ModernMenuButton *currentButton() const { return m_current; }
    CustomToolDialog *openDialog() const { return m_openDialog; }
    QColor fillColor() const { return m_fillColor; }
    QScrollArea *scrollArea() const { return m_scrollArea; }
    CustomWidget *contentWidget() const { return m_content; }
    // Undo and Redo stand here, at the strip's end, outside what scrolls: always in view.
    CustomWidget *pinnedWidget() const { return m_pinned; }
    // The tool pop-ups in the order in which the menu looks for the open one.
    QList<CustomToolDialog *> toolDialogs() const;
    ModernDialogColorBox *colorBox() const { return m_colorBox; }
    // The arrows that show the strip holds more buttons before or after what it shows.
    QToolButton *scrollCueBack() const { return m_cueBack; }
    QToolButton *scrollCueOn() const { return m_cueOn; }

    ModernMenuButton *selectButton() const { return m_select; }
    ModernMenuButton *scrollButton() const { return m_scroll; }
    ModernMenuButton *resetButton() const { return m_reset; }
    ModernMenuButton *zoomButton() const { return m_zoom; }
    ModernMenuButton *pensButton() const { return m_pens; }
    ModernMenuButton *drawButton() const { return m_draw; }
    ModernMenuButton *textButton() const { return m_text; }
    ModernMenuButton *voteButton() const { return m_vote; }
    ModernMenuButton *fillButton() const { return m_fill; }
    ModernMenuButton *scratchButton() const { return m_scratch; }
    ModernMenuButton *eraserButton() const { return m_eraser; }
    ModernMenuButton *undoButton() const { return m_undo; }
    ModernMenuButton *redoButton() const { return m_redo; }
    ModernDialogPen *penDialog() const { return m_penDialog; }
    ModernDialogEraser *eraserDialog() const { return m_eraserDialog; }
    ModernDialogMultiTool *multiToolDialog() const { return m_multiToolDialog; }
    ModernDialogMagnifier *magnifierDialog() const { return m_magnifierDialog; }
    ModernDialogScratch *scratchDialog() const { return m_scratchDialog; }
    ModernDialogText *textDialog() const { return m_textDialog; }

public slots:
    void mainItemClicked();
    void setUndoButtonEnabled(bool enabled);
    void setRedoButtonEnabled(bool enabled);
    void fillColorChanged(QColor color);
    void resetButtonVisibleChanged(bool visible);
    void onAdjustedDialogVisibleChanged();
    void onDialogVisibleChanged();
    void updateScale();
    void updateButtons();

signals:
    void zoomInRequest();
    void zoomOutRequest();
    void resetPageTransform();
    void updatePullOutButtonsPos();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void buildScrollArea();
    void buildButtons(int kind);
    void buildDialogs(int kind);
    void connectDialogs();
    ModernMenuButton *makeButton(const char *objectName, QWidget *parent = nullptr);
    void addButton(ModernMenuButton *button, const QString &iconKey, const QString &caption);
    void emitPullOutUpdate();
    void closeOpenDialog();
    void showToolDialog(ModernMenuButton *button, CustomToolDialog *dialog, bool remember);
    void showColorBox();
    void reportFillParams();
    ModernMenuButton *buttonForTool(int tool) const;
    int toolOfButton(ModernMenuButton *button) const;
    QWidget *dialogParent() const;
    QList<ModernMenuButton *> lockableButtons() const;
    void moveGridItems(bool toRow);
    void buildScrollCues();
    QScrollBar *stripScrollBar() const;
    void scrollStrip(int direction);
    void updateScrollCues();
    int buttonLength() const;
    int scrolledLength() const;
    int pinnedLength() const;
    void layoutStrip();
    void setStripThickness(int thickness);

    QScrollArea *m_scrollArea = nullptr;
    CustomWidget *m_content = nullptr;
    QGridLayout *m_grid = nullptr;
    CustomWidget *m_pinned = nullptr;
    QGridLayout *m_pinnedGrid = nullptr;
    int m_count = 0;
    ModernMenuPos m_position;
    ModernMenuButton *m_select = nullptr;
    ModernMenuButton *m_scroll = nullptr;
    ModernMenuButton *m_reset = nullptr;
    ModernMenuButton *m_zoom = nullptr;
    ModernMenuButton *m_pens = nullptr;
    ModernMenuButton *m_draw = nullptr;
    ModernMenuButton *m_text = nullptr;
    ModernMenuButton *m_vote = nullptr;
    ModernMenuButton *m_fill = nullptr;
    ModernMenuButton *m_scratch = nullptr;
    ModernMenuButton *m_eraser = nullptr;
    ModernMenuButton *m_undo = nullptr;
    ModernMenuButton *m_redo = nullptr;
    ModernMenuButton *m_current = nullptr;
    ModernDialogPen *m_penDialog = nullptr;
    ModernDialogEraser *m_eraserDialog = nullptr;
    ModernDialogMultiTool *m_multiToolDialog = nullptr;
    ModernDialogMagnifier *m_magnifierDialog = nullptr;
    ModernDialogScratch *m_scratchDialog = nullptr;
    ModernDialogText *m_textDialog = nullptr;
    ModernDialogColorBox *m_colorBox = nullptr;
    CustomToolDialog *m_openDialog = nullptr;
    ToolSelection *m_toolSelection;
    QColor m_fillColor;
    QPointer<BDocument> m_document;
    QToolButton *m_cueBack = nullptr;
    QToolButton *m_cueOn = nullptr;
    // The room of the arrows at the two ends while the strip holds more than it shows.
    int m_cueBackDepth = 0;
    int m_cueOnDepth = 0;
};
