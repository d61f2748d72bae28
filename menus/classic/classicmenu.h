#pragma once

#include "document/bproperties.h"
#include "document/toolselection.h"
#include "widgets/customwidget.h"

#include <QMap>
#include <QPointer>

#include <functional>
#include <utility>

class BDocument;
class ClassicMenuBackgroungs;
class CustomToolListDialog;
class PagesDialog;
class QAction;
class QHBoxLayout;
class QLabel;
class QMenu;
class QSlider;

// The main tool bar of the classic style: a 65-pixel strip along the top or bottom edge of the
// main window with one row of items (an icon over a caption). An item selects a tool, runs a
// command or opens its pop-up; the items that do not fit go to the More pop-up.
// Its parts: classicmenu.cpp (items, fitting, scale), classicmenu_commands.cpp (the dispatch,
// pop-up placement and the page, undo and screen-share commands), classicmenu_params.cpp (the
// per-tool parameters), classicmenu_popups.cpp and classicmenu_property.cpp (the pop-ups).
class ClassicMenu : public CustomWidget
{
    Q_OBJECT

public:
    explicit ClassicMenu(QWidget *parent);

    void connectItems();
    void disconnectItems();
    CustomWidget *contextMenuItem() const;

    // Binding by the main window.
    void setUndoStack(BDocument *document);
    void setPagesDialog(PagesDialog *dialog);
    void connectDocumentUpdate(QObject *peer);
    void setUiLocked(bool locked);
    void setSessionToolsDialog(CustomWidget *dialog) { m_sessionTools = dialog; }
    // The bank is built when first opened: the menu asks the source for it then.
    void setResourceBankSource(std::function<CustomWidget *()> source)
    {
        m_resourceBankSource = std::move(source);
    }

    // The Property pop-up's colour swatch took a colour the user picked.
    void storeStrokeColor(const QColor &color);

    // What the bar shows and keeps, for its owner and its tests.
    QList<CustomWidget *> mainItems() const { return m_mainItems; }
    int visibleCount() const { return m_visibleCount; }
    CustomWidget *moreItem() const { return m_moreItem; }
    CustomWidget *morePopup() const { return m_morePopup; }
    CustomWidget *checkedItem() const { return m_checkedItem; }
    // A pop-up by its group name ("File", "Pens", "Property", "External Apps", ...).
    CustomWidget *popup(const QString &group) const { return m_popups.value(group); }
    QMenu *makerMenu() const { return m_makerMenu; }
    ClassicMenuBackgroungs *backgroundPicker() const { return m_backgrounds; }
    CustomToolListDialog *externalAppsDialog() const { return m_customToolsDialog; }
    ToolSelection::ToolParams currentParams() const { return m_currentParams; }
    int captionPointSize() const { return m_captionPointSize; }
    bool isLocked() const { return m_locked; }
    // The scaled sizes of one item: W the width and the icon's side, H the height.
    int itemWidth() const;
    int itemHeight() const;

signals:
    void documentUpdate(BPropertiesList properties, bool isFull);
    void resetPageTransform();
    void zoomInRequest();
    void zoomOutRequest();
    void setStrokeColor(QColor color);
    void setStrokeWidth(int width);
    void setStrokeWidthRange(int min, int max);

private slots:
    CustomWidget *createWidget(QString name, QString iconPath);
    QPoint getDialogPos(CustomWidget *sender, CustomWidget *dialog);
    void dialogHidden(QPoint p);
    void dialogHidden();
    QString getFilePath(QString filter);
    void updateCustomDialog();
    void settingsDefaultColorChanged(bool strokeColorChanged, bool fillColorChanged);
    void addLumoraAction();
    void loadBackgroundFromFile();
    void backgroundDialogFocusOut(QPoint p);
    void currentPagesChanged(int idx);
    void currentPagesChangedString(QString id);
    void setUndoButtonEnabled(bool canUndo);
    void setRedoButtonEnabled(bool canRedo);
    void updateSettingsDialog();
    void settingsUpdated();
    void updateCurrentToolParams();

public slots:
    // Marks the item of the current tool; also for a bar built after the tool was chosen.
    void highlightCurrentTool();
    void updateScale();
    void updateWidgetScale(CustomWidget *widget);
    void updateDialogSize(CustomWidget *_dialog);
    void updateMenu();
    CustomWidget *addAction(QString name, QString iconPath);
    void hideDialog();
    void showMenuItems();
    void clickedHandler();
    void clickedPageItem();
    void clickedZoomItem();
    void clickedPenItem();
    void clickedLineItem();
    void clickedShapeItem();
    void clicked3DShapeItem();
    void clickedEraserItem();
    void clickedInsertItem();
    void clickedScratchItem();
    void clickedMathItem();
    void clickedOthersItem();
    void clickedCustomItem();
    void clickedTextItem();
    void clickedSettingsColor();
    void clickedSettingsFillColor();
    void clickedSettingsTransp(int);
    void clickedSettingsSize(int width);
    void clickedVoteItem();
    void clickedIwbMenuItem(QAction *action);
    void showMoreActions(QRect rect);
    void selectMainItem(CustomWidget *w);
    void moreDialogFocusOut(QPoint);
    bool checkIfWidgetOnMoreDialog(QString name);
    void continueDeletePage(bool result);
    void setScreenShare(bool active);
    void showScreenShareIcon();
    void hideScreenShareIcon();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void publishGeometry();
    int pageNumberPixels() const;
    void buildMorePopup();
    void seedToolParameters();
    CustomWidget *newPopup(const QString &group, int spacing);
    void fitTilePopup(CustomWidget *popup);
    CustomWidget *addTiles(CustomWidget *popup, const QStringList &names, const QString &iconFolder,
                           const char *slot);
    void buildFilePopup();
    void buildZoomPopup();
    void buildPensPopup();
    void buildLinePopup();
    void buildShapePopup();
    void build3DShapePopup();
    void buildEraserPopup();
    void buildInsertPopup();
    void buildScratchPopup();
    void buildMathPopup();
    void buildOthersPopup();
    void buildExternalAppsPopup();
    void buildPropertyPopup();
    void buildMakerMenu();
    void buildExternalAppsDialog();
    void buildBackgroundPicker();
    void buildTextPopup();
    void fitCaption(QLabel *caption, QFont font);
    void placeInRow(CustomWidget *item);
    void takeFromRow(CustomWidget *item);
    int fittingCount() const;
    void openPopup(CustomWidget *item, CustomWidget *popup);
    void wrapPopupRow(CustomWidget *popup);
    void reclick(CustomWidget *entry);
    // The common opening of a choosing group's entry slot: false when the click was the bar's own
    // re-click, which leaves the pop-ups open.
    bool closeChoosingPopup(const QString &group);
    void chooseEntry(CustomWidget *&last, CustomWidget *entry);
    void selectToolWithParams(int tool);
    void insertFileWithFilter(const QString &filter);
    void hideMore();
    void moveToOtherEdge();
    void showResourceBank();
    void showPagesDialog();
    int barHeight() const;
    CustomWidget *itemNamed(const QString &name) const;
    // Enables a main item and its icon, finding it by name the first time.
    void enableItem(CustomWidget *&item, const QString &name, bool enabled);

    QHBoxLayout *m_outerRow = nullptr;
    QHBoxLayout *m_itemRow = nullptr;
    QList<CustomWidget *> m_mainItems;
    QMap<int, QString> m_itemNames;
    QMap<int, QString> m_makerEntryNames;
    CustomWidget *m_morePopup = nullptr;
    CustomWidget *m_moreRow = nullptr;
    QMap<QString, CustomWidget *> m_popups;
    QMenu *m_makerMenu = nullptr;
    CustomWidget *m_screenShareItem = nullptr;
    CustomToolListDialog *m_customToolsDialog = nullptr;
    ClassicMenuBackgroungs *m_backgrounds = nullptr;
    QPointer<BDocument> m_document;
    CustomWidget *m_checkedItem = nullptr;
    CustomWidget *m_lastPenEntry = nullptr;
    CustomWidget *m_lastLineEntry = nullptr;
    CustomWidget *m_lastShapeEntry = nullptr;
    CustomWidget *m_last3DShapeEntry = nullptr;
    CustomWidget *m_lastEraserEntry = nullptr;
    CustomWidget *m_lastTextEntry = nullptr;
    CustomWidget *m_popupOwner = nullptr;
    CustomWidget *m_transparencyPreview = nullptr;
    QLabel *m_sizeLabel = nullptr;
    CustomWidget *m_settingsColor = nullptr;
    CustomWidget *m_settingsFill = nullptr;
    QSlider *m_sizeSlider = nullptr;
    QSlider *m_settingsTransparent = nullptr;
    bool m_locked = false;
    QPointer<CustomWidget> m_sessionTools;
    std::function<CustomWidget *()> m_resourceBankSource;
    QPointer<PagesDialog> m_pagesDialog;
    ToolSelection::ToolParams m_currentParams;
    CustomWidget *m_moreItem = nullptr;
    bool m_moreClosedByClick = false;
    CustomWidget *m_makerItem = nullptr;
    CustomWidget *m_switchItem = nullptr;
    double m_scale = 1.0;
    int m_captionPointSize = -1;
    CustomWidget *m_pageLabel = nullptr;
    bool m_programmaticClick = false;
    CustomWidget *m_undoItem = nullptr;
    CustomWidget *m_redoItem = nullptr;
    QMap<QString, int> m_penTools;
    int m_visibleCount = 0;
    QMap<int, int> m_toolWidths;
    QMap<int, QColor> m_toolColors;
    QMap<int, QColor> m_toolFillColors;
    // "ScreenShare" stays hidden, wherever the fitting puts it, until a class offers sharing.
    bool m_screenShareOffered = false;
};
