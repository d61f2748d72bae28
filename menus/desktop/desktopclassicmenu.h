#pragma once

#include "document/toolselection.h"
#include "widgets/customwidget.h"

#include <QDir>
#include <QList>
#include <QMap>
#include <QPointer>

#include <functional>
#include <utility>

class BDocument;
class MoverWidget;
class PositionWidget;
class QLabel;
class QLayout;
class QSlider;
class QSpinBox;

// The vertical tool column of the classic style when the board is not in the main window: over
// the desktop in desktop mode, and in classic full-screen mode. Most tool items open a pop-up
// column beside it; items that do not fit the screen's height move into "More...". The handle at
// the top drags the column, the arrows at the bottom put it against a screen edge.
// Its parts: desktopclassicmenu.cpp (the column, its items and the click dispatch),
// desktopclassicmenu_popups.cpp (building the pop-ups) and desktopclassicmenu_entries.cpp (the
// entries' handlers and the per-tool parameters).
class DesktopClassicMenu : public CustomWidget
{
    Q_OBJECT

public:
    explicit DesktopClassicMenu(QWidget *parent);

    // The target of Undo and Redo, and the panel of "Resource Bank", given by the main window.
    void setDocument(BDocument *document);
    BDocument *document() const;
    // The bank is built when first opened: the menu asks the source for it then.
    void setResourceBankSource(std::function<CustomWidget *()> source)
    {
        m_resourceBankSource = std::move(source);
    }

    // What the column shows and keeps, for its owner and its tests.
    QList<CustomWidget *> mainItems() const { return m_mainItems; }
    CustomWidget *mainItem(const QString &name) const;
    CustomWidget *applicationModeItem() const { return m_appModeItem; }
    CustomWidget *closeApplicationItem() const { return m_closeAppItem; }
    CustomWidget *currentMainItem() const { return m_currentMainItem; }
    CustomWidget *popupOwner() const { return m_popupOwner; }
    CustomWidget *morePopup() const { return m_moreDialog; }
    bool isMoreShown() const { return m_moreShown; }
    bool isRightHalf() const { return m_rightHalf; }
    MoverWidget *mover() const { return m_mover; }
    PositionWidget *positionArrows() const { return m_position; }
    // A pop-up by its main item's name ("Zoom", "Pens", "Property", "External Apps", ...).
    CustomWidget *popup(const QString &item) const { return m_popups.value(item); }
    // The entry of a pop-up by its name; the Line pop-up's entries by "type" 0 to 4 as text.
    CustomWidget *entry(const QString &item, const QString &name) const;
    ToolSelection::ToolParams currentParams() const { return m_currentParams; }
    int toolWidth(int key) const { return m_toolWidths.value(key); }
    QColor toolColor(int key) const { return m_toolColors.value(key); }
    // The number of item slots the column's height gave at the last showMenu().
    int itemSlots() const;

signals:
    void zoomInRequest();
    void zoomOutRequest();
    void closeApplication();

public slots:
    CustomWidget *addAction(QString name, QString iconPath);
    void showMenu();
    void selectMainItem(CustomWidget *w);

private slots:
    CustomWidget *createWidget(QString name, QString iconPath);
    QPoint getDialogPos(CustomWidget *sender, CustomWidget *dialog);
    void moreDialogFocusOut(QPoint p);
    void dialogHidden(QPoint p);
    void clickedHandler();
    void clickedZoomItem();
    void clickedPenItem();
    void clickedLineItem();
    void clickedEraserItem();
    void clickedScratchItem();
    void clickedInsertItem();
    void clickedMathItem();
    void clickedOthersItem();
    void clickedCustomItem();
    void showMoreActions(QRect rect);
    void clickedSettingsColor();
    void clickedSettingsTransp(int alpha);
    void clickedSettingsSize(int width);
    QString getFilePath(QString filter);
    void clearLayout(QLayout *layout);
    void checkToolSelection();
    void updateSettingsDialog();
    void settingsUpdated();
    void updateCurrentToolParams();
    void updateScale();

protected:
    void moveEvent(QMoveEvent *event) override;

private:
    // desktopclassicmenu.cpp
    void createMainItems();
    void openPopup(CustomWidget *sender, CustomWidget *popup);
    void closeItemPopups();
    // What a pop-up closing with the cursor at p does to the More pop-up and the pop-up owner.
    void popupClosedAt(QPoint p);
    void reclick(const QString &item);
    void hideMore();
    bool moreHolds(const QString &name) const;
    void showResourceBank();
    void startScreenCapture();
    void toggleOneTouch();
    int itemStep() const;

    // desktopclassicmenu_popups.cpp
    void buildPopups();
    CustomWidget *newPopup(const QString &item);
    void addEntries(const QString &item, const QStringList &names, const QStringList &icons,
                    const char *slot);
    void fitSquarePopup(CustomWidget *popup);
    void buildLinePopup();
    void buildPropertyPopup();
    void fillExternalAppsPopup();
    void resizePopups();

    // desktopclassicmenu_entries.cpp
    void seedToolParameters();
    // The key of the current tool in the width and colour maps; -1 when it has none.
    int currentToolKey() const;
    void makeCurrentEntry(const QString &item, CustomWidget *entry);
    void sendCurrentParams();
    void setPageBackgroundColor(const QColor &color);

    QList<CustomWidget *> m_mainItems;
    QMap<QString, int> m_itemIds;
    CustomWidget *m_currentMainItem = nullptr;
    CustomWidget *m_popupOwner = nullptr;
    bool m_moreShown = false;
    int m_slots = 0;
    bool m_rightHalf = true;
    QRect m_available;
    double m_scale = 1.0;
    CustomWidget *m_appModeItem = nullptr;
    CustomWidget *m_closeAppItem = nullptr;
    MoverWidget *m_mover = nullptr;
    PositionWidget *m_position = nullptr;
    CustomWidget *m_moreDialog = nullptr;
    QMap<QString, CustomWidget *> m_popups;
    // The pop-up entry each choosing pop-up re-applies when its main item is clicked.
    QMap<QString, CustomWidget *> m_currentEntries;
    CustomWidget *m_colorSwatch = nullptr;
    QSlider *m_transparency = nullptr;
    QSpinBox *m_size = nullptr;
    QList<QLabel *> m_propertyLabels;
    QMap<int, int> m_toolWidths;
    QMap<int, QColor> m_toolColors;
    ToolSelection::ToolParams m_currentParams;
    QDir m_fileFolder;
    QPointer<BDocument> m_document;
    std::function<CustomWidget *()> m_resourceBankSource;
    bool m_showDesktopMenuConnected = false;
};
