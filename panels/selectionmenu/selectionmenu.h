/*
 * Keeps the width, colours and placement hints of the current selection and turns clicks into
 * signals. The simple setters only store their value, which is read later, when a pop-up or the
 * action list is opened or placed, so they have to be called before that step. Changes made in a
 * pop-up come back through private slots that update the stored value and then emit the public
 * signal. Column, pop-ups and list share one parent, which is why a change of parent must reach
 * all of them.
 */
#pragma once

#include "board/selectionmenuinterface.h"
#include "panels/selectionmenu/editmenu.h"
#include "widgets/customwidget.h"

#include <QColor>
#include <QPoint>
#include <QPointer>

class ModernDialogColor;
class ModernDialogFillColor;
class ModernPenWidthWidget;
class QVBoxLayout;

// The narrow column of icon buttons beside the selection frame: the actions that fit the
// selected objects and More, which swaps the column for the long action list. It performs
// nothing itself: every button and list row ends in one of its signals, which the board
// controller connects to its own slots.
class SelectionMenu : public CustomWidget, public SelectionMenuInterface
{
    Q_OBJECT

public:
    explicit SelectionMenu(QWidget *parent);

    // SelectionMenuInterface
    QWidget *menuWidget() override { return this; }
    void updateForSelection(const BObjectList &objects) override;
    void moveTo(const QPoint &point) override;
    // Does not touch a pop-up that is already open; the width is loaded the next time the pop-up
    // opens. The two colour setters work the same way.
    void setCurrentWidth(int width) override { m_currentWidth = width; }
    void setCurrentPenColor(const QColor &color) override { m_penColor = color; }
    void setCurrentFillColor(const QColor &color) override { m_fillColor = color; }
    // Used once, when the list goes back to the column, and then cleared. A null point, which in
    // Qt includes (0, 0), leaves the column where it is.
    void setAnchorPoint(const QPoint &point) override { m_anchorPoint = point; }
    void showSelectionMenu() override;
    void hideSelectionMenu() override;
    void reparent(QWidget *parent) override;
    bool isEditMenuVisible() const override;
    QRect editMenuRect() const override;
    int editMenuWidth() const override;
    int openPopupWidth() const override;
    bool isUnderCursor() const override;
    // Takes effect at the next placement, so it belongs before moveTo.
    void setPopupsOnLeft(bool onLeft) override { m_popupsOnLeft = onLeft; }
    void setInsets(int top, int bottom) override;

    EditMenu *editMenu() const { return m_editMenu; }
    CustomWidget *button(const QString &objectName) const;
    // This and the next two return null until the pop-up has been opened for the first time.
    ModernPenWidthWidget *widthPopup() const;
    ModernDialogColor *colorPopup() const;
    ModernDialogFillColor *fillPopup() const;
    bool popupsOnLeft() const { return m_popupsOnLeft; }
    int topInset() const { return m_topInset; }
    int bottomInset() const { return m_bottomInset; }
    int currentWidth() const { return m_currentWidth; }
    QColor penColor() const { return m_penColor; }
    QColor fillColor() const { return m_fillColor; }
    QPoint anchorPoint() const { return m_anchorPoint; }

public slots:
    void updateScale();

signals:
    void widthChanged(int width);
    void penColorChanged(QColor color);
    void fillColorChanged(QColor color);
    void objectBorderChanged();
    // Picking a fill colour emits this right after fillColorChanged; an opacity change arrives as
    // fillColorChanged alone, unless the pop-up reports more itself.
    void objectFillChanged();
    void requestMenuPosUpdate();
    // Comes from the column's remove button and also from the delete button in the list's header.
    void itemDelete();
    void textEdit();
    void editObject();
    void addNote();
    void editMindMap();
    void selectMindMap();
    void showVoteSettings();
    void cut();
    void copy();
    void cloneItem();
    void infiniteClone();
    void group();
    void ungroup();
    void mirrored();
    void reversal();
    void addToResources();
    void lock();
    void editHyperLink();
    void replay();
    void showPropertyBrowser();
    void center();
    void radius();
    void inscribed();
    void readAloud();
    void itemExport();
    void setAsBackground();
    void itemToBack();
    void itemToBottom();
    void itemToFront();
    void itemToTop();
    void smartAnimation();
    void copyToDocument();
    void recognizeHandwriting();
    void imageOcr();
    void imageSlice();

private slots:
    // The first three slots are also called by hideSelectionMenu to close an open pop-up.
    void clickedWidthWidget();
    void clickedColorWidget();
    void clickedFillWidget();
    void clickedMoreWidget();
    void clickedEditMenu(EditMenu::MenuEntry id);
    void onDeleteItemRequest();
    void onBackToSelectionMenu();
    void widgetWidthChanged(int width);
    void widgetPenColorChanged(QColor color);
    void widgetFillColorChanged(QColor color);
    void widgetFillOpacityChanged(QColor color);

private:
    void buildForm();
    CustomWidget *addButton(const QString &objectName, const QString &icon, const QString &checkedIcon);
    void togglePopup(CustomWidget *button, QWidget *popup);
    // With the default null argument all three pop-ups are closed.
    void closeOtherPopups(CustomWidget *button = nullptr);
    void placePopup(QWidget *popup, CustomWidget *button);
    QWidget *popupOf(CustomWidget *button) const;
    // Const, yet not free of effects: it lets the list lower its rows to fit the screen before
    // measuring it.
    QPoint editMenuPosition() const;

    QVBoxLayout *m_layout = nullptr;
    CustomWidget *m_buttonEdit = nullptr;
    CustomWidget *m_buttonVote = nullptr;
    CustomWidget *m_buttonRemove = nullptr;
    CustomWidget *m_buttonLineSize = nullptr;
    CustomWidget *m_buttonFillBorder = nullptr;
    CustomWidget *m_buttonFill = nullptr;
    CustomWidget *m_buttonMore = nullptr;
    CustomWidget *m_buttonAddNote = nullptr;
    CustomWidget *m_buttonEditMindMap = nullptr;
    CustomWidget *m_buttonSelectMindMap = nullptr;
    bool m_popupsOnLeft = false;
    // Pixels kept free at the top and bottom. Pop-ups respect only the bottom one.
    int m_topInset = 0;
    int m_bottomInset = 0;
    // The pop-ups are created with the column's parent and can be destroyed along with it.
    // QPointer then turns null, and the next click builds a new one.
    QPointer<ModernPenWidthWidget> m_widthPopup;
    QPointer<ModernDialogColor> m_colorPopup;
    QPointer<ModernDialogFillColor> m_fillPopup;
    // Set once in the constructor, after buildForm and the first updateScale, neither of which may
    // use it.
    EditMenu *m_editMenu = nullptr;
    int m_currentWidth = 0;
    QColor m_penColor;
    QColor m_fillColor;
    QPoint m_anchorPoint;
};
