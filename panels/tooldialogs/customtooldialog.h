#pragma once

#include "board/toolselection.h"
#include "widgets/customwidget.h"

#include <QMap>

class QGridLayout;

// The base of the modern menu's tool pop-ups: a row (or column) of tool-variant buttons. A click
// makes that variant current in the tool selection with the parameters stored for it.
class CustomToolDialog : public CustomWidget
{
    Q_OBJECT

public:
    CustomToolDialog(QWidget *parent, bool docked);

    CustomWidget *addTool(const QString &iconKey, const QString &caption, ToolSelection::Tools tool);
    // A button that acts without becoming a tool (zoom, clear page); its clicks go to the slot.
    CustomWidget *addAction(const QString &iconKey, const QString &caption);
    void setToolParamsMap(const QMap<ToolSelection::Tools, ToolSelection::ToolParams> &map);
    void selectTool(ToolSelection::Tools tool);

    bool docked() const { return m_docked; }
    int currentTool() const { return m_currentTool; }
    int menuPosition() const { return m_menuPosition; }
    ToolSelection *toolSelection() const { return m_toolSelection; }
    CustomWidget *buttonOf(ToolSelection::Tools tool) const;
    QList<CustomWidget *> buttons() const { return m_buttons; }
    // The height of an open colour, size or transparency pop-up of this one; none are built yet.
    virtual int subDialogHeight() const { return 0; }

    void setToolSelection(ToolSelection *selection);
    void setMenuTools(QObject *menuTools) { m_menuTools = menuTools; }
    void setMenuPosition(int position);
    void setDialogGeometry(const QRect &rect);
    virtual void arrangeForMenuPosition();
    void watchWidgetVisibility(QWidget *widget);

public slots:
    void setTool();
    void hideWidget();
    ToolSelection::ToolParams getToolParams(ToolSelection::Tools tool) const;

signals:
    void toolClicked(ToolSelection::Tools tool);
    void zoomInRequest();
    void zoomOutRequest();
    bool hiddenByFocusOut();
    void updatePullOutButtonsPos();

protected:
    void focusOutEvent(QFocusEvent *event) override;
    // Lays the visible buttons out in one row (top, bottom) or one column (left, right).
    void relayButtons();
    void setButtonVisible(CustomWidget *button, bool visible);

private slots:
    void toolWidgetClicked();
    void onWidgetHiddenVisibleChanged(bool visible);

private:
    CustomWidget *makeButton(const QString &iconKey, const QString &caption);
    static ToolSelection::Tools storeKey(ToolSelection::Tools tool);

    QGridLayout *m_layout;
    QList<CustomWidget *> m_buttons;
    QMap<QWidget *, ToolSelection::Tools> m_toolButtons;
    QMap<ToolSelection::Tools, ToolSelection::ToolParams> m_toolParams;
    int m_currentTool = 0;
    bool m_docked;
    int m_menuPosition = 0;
    QObject *m_menuTools = nullptr;
    ToolSelection *m_toolSelection;
};
