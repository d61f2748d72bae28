#pragma once

#include "document/toolselection.h"
#include "widgets/customwidget.h"

#include <QMap>

class CustomTextureDialog;
class CustomToolCheckerButton;
class CustomToolSizeWidget;
class ModernDialogColorBox;
class ModernDialogColorLine;
class ModernDialogSize;
class ModernDialogTransparency;
class QGridLayout;

// The base of the modern menu's tool pop-ups. A subclass declares its tool variants (addTool)
// and parameters (addParam); the base keeps the parameters per pen and per tool group, hands
// the chosen tool and parameters to the tool selection, and runs the colour, size,
// transparency and pixmap sub-dialogs, laid out for the menu's edge.
class CustomToolDialog : public CustomWidget
{
    Q_OBJECT

public:
    enum ToolParam {
        TP_LINE_THICKNESS = 0,
        TP_LINE_COLOR = 1,
        TP_FILL_COLOR = 2,
        TP_TRANSPARENCY = 3,
        TP_ZOOM_IN = 4,
        TP_ZOOM_OUT = 5
    };
    Q_ENUM(ToolParam)

    // The pop-up works on the given tool selection, the main one when none is given.
    CustomToolDialog(QWidget *parent, bool docked, ToolSelection *tools = nullptr);

    CustomWidget *addTool(const QString &iconKey, const QString &caption, ToolSelection::Tools tool);
    void addParam(const QString &iconKey, const QString &caption, int kind);
    void setToolParamsMap(const QMap<ToolSelection::Tools, ToolSelection::ToolParams> &map);
    void selectTool(ToolSelection::Tools tool);
    void setWatchFocus(bool watch);

    bool docked() const { return m_docked; }
    int currentTool() const { return m_currentTool; }
    int menuPosition() const { return m_menuPosition; }
    ToolSelection *toolSelection() const { return m_toolSelection; }
    void setToolSelection(ToolSelection *selection);
    void setMenuTools(QObject *menuTools) { m_menuTools = menuTools; }
    void setMenuPosition(int position);
    void setDialogGeometry(const QRect &rect);
    void arrangeForMenuPosition();
    // How thick a docked strip of that length is: one line of items, or as many lines as the
    // shown items need where one line would not hold them all.
    int dockedThickness(int length) const;
    int linesFor(int length) const;
    void watchWidgetVisibility(QWidget *widget);
    // Some items were shown or hidden: they are laid out again along the strip.
    void shownItemsChanged();
    // The height that an open colour row or pixmap chooser adds beside the pop-up.
    int subDialogHeight() const;

    // Tool and parameter buttons in the order they were added.
    QList<CustomWidget *> buttons() const { return m_buttons; }
    CustomWidget *buttonOf(ToolSelection::Tools tool) const;
    CustomWidget *paramButtonOf(int kind) const;
    CustomToolCheckerButton *checkerButton() const { return m_checkerButton; }
    CustomToolSizeWidget *sizeWidget() const { return m_sizeWidget; }
    CustomToolSizeWidget *transparencyWidget() const { return m_transparencyWidget; }
    ModernDialogSize *sizeDialog() const { return m_sizeDialog; }
    ModernDialogTransparency *transparencyDialog() const { return m_transparencyDialog; }
    ModernDialogColorBox *colorBox() const { return m_colorBox; }
    ModernDialogColorBox *fillColorBox() const { return m_fillColorBox; }
    ModernDialogColorLine *colorLine() const { return m_colorLine; }
    CustomTextureDialog *magicDialog() const { return m_magicDialog; }
    CustomTextureDialog *textureDialog() const { return m_textureDialog; }
    QWidget *lineColorButton() const { return m_lineColorButton; }
    QWidget *fillColorButton() const { return m_fillColorButton; }
    QRect subDialogGeometry(QWidget *button, QWidget *dialog) const;
    QRect chooserGeometry() const;
    QRect colorLineGeometry() const;
    QPoint presetDialogPosition(QWidget *slider, QWidget *dialog) const;

public slots:
    void setTool();
    void hideWidget();
    ToolSelection::ToolParams getToolParams(ToolSelection::Tools tool) const;
    void moveDialogColorLine();
    void updateScale();

signals:
    void toolClicked(ToolSelection::Tools tool);
    void zoomInRequest();
    void zoomOutRequest();
    bool hiddenByFocusOut();
    void updatePullOutButtonsPos();
    // The items shown changed (another family of tools): the strip may need another thickness.
    void dockedSizeChangeRequest();

private slots:
    void toolWidgetClicked();
    void paramWidgetClicked();
    void subdialogVisibleChanged(bool visible);
    void showAnimationEnded();
    void onSizeChanged(int size);
    void onColorChanged(QColor color);
    void onFillColorChanged(QColor color);
    void onTransparencyChanged(int alpha);
    void onMagicPixmapChecked(QString name);
    void onTexturePixmapChecked(QString name);
    void thisVisibleChanged(bool visible);
    void onWidgetHiddenVisibleChanged(bool visible);
    void onMenuColorToolTypeChanged();
    void showSizeDialog();
    void showTransparencyDialog();
    void onDialogSizeValueChanged(int value);
    void onFocusChanged(QWidget *old, QWidget *now);

private:
    CustomWidget *makeButton(const QString &iconKey, const QString &caption);
    static int fitCaption(CustomWidget *button, int width, int height, double scale, bool row);
    void fitButtons();
    void insertBeforeTrailingSpacer(QWidget *widget);
    QList<QWidget *> shownLineItems() const;
    int lineUnit() const;
    int unitsOf(QWidget *item) const;
    void placeItems(int lines, int unitsPerLine);
    void placeLines();
    CustomToolSizeWidget *addSlider(int kind);
    void createColorLine();
    void createColorBox();
    void createFillColorBox();
    ModernDialogColorBox *makeColorBox();
    void storeParams(const ToolSelection::ToolParams &params, bool notify);
    void hideChoosers(bool report);
    void pixmapPenClicked(ToolSelection::Tools tool);
    void showPresetDialog(CustomToolSizeWidget *slider, CustomWidget *dialog);
    void openColorBox(ModernDialogColorBox *box, const QColor &color, CustomWidget *button);
    QList<CustomWidget *> subDialogs() const;
    static ToolSelection::Tools storeKey(ToolSelection::Tools tool);

    QGridLayout *m_layout;
    CustomWidget *m_leadingSpacer;
    CustomWidget *m_trailingSpacer;
    QMap<QWidget *, ToolSelection::Tools> m_toolButtons;
    QMap<QWidget *, int> m_paramButtons;
    int m_currentTool = 0;
    QMap<ToolSelection::Tools, ToolSelection::ToolParams> m_toolParams;
    ModernDialogSize *m_sizeDialog = nullptr;
    ModernDialogColorBox *m_colorBox = nullptr;
    ModernDialogColorBox *m_fillColorBox = nullptr;
    ModernDialogColorLine *m_colorLine = nullptr;
    ModernDialogTransparency *m_transparencyDialog = nullptr;
    CustomTextureDialog *m_textureDialog = nullptr;
    CustomTextureDialog *m_magicDialog = nullptr;
    CustomToolSizeWidget *m_sizeWidget = nullptr;
    CustomToolSizeWidget *m_transparencyWidget = nullptr;
    CustomWidget *m_pendingParamButton = nullptr;
    CustomWidget *m_checkedParamButton = nullptr;
    QWidget *m_lineColorButton = nullptr;
    QWidget *m_fillColorButton = nullptr;
    bool m_subDialogShowing = false;
    bool m_docked;
    QObject *m_menuTools = nullptr;
    CustomToolCheckerButton *m_checkerButton;
    ToolSelection *m_toolSelection;
    QList<QWidget *> m_focusKeepers;
    int m_menuPosition;
    QList<CustomWidget *> m_buttons;
    // The grid's items in their order along the strip, the two spacers at the ends.
    QList<QWidget *> m_lineItems;
};
