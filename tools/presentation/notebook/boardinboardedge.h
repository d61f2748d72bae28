#pragma once

#include "widgets/customwidget.h"

#include <QList>

// The tool bar of the board-in-board: the notebook's six tools, the file commands and the close
// button. It takes no mouse input of its own, so that a drag on it drags the panel.
class BoardInBoardEdge : public CustomWidget
{
    Q_OBJECT
public:
    // The notebook's tools, in the values the view stores.
    enum Tool { SELECT = 0, ROAM = 1, PEN = 2, ERASER = 3, TEXT = 4, ANCHOR = 5 };
    Q_ENUM(Tool)

    explicit BoardInBoardEdge(QWidget *parent = nullptr);

    // Every button becomes round(40 s) x round(40 s) px.
    void setScale(double scale);
    // The eleven buttons, left to right.
    QList<CustomWidget *> buttons() const { return m_buttons; }
    CustomWidget *checkedTool() const { return m_checked; }

signals:
    void hideBoardInBoard();
    void clearNotebook();
    void saveImage();
    void saveNotebook();
    void loadNotebook();
    void changedTool(BoardInBoardEdge::Tool tool);

public slots:
    void onToolClicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    CustomWidget *addButton(const QString &icon, const QString &name);

    QList<CustomWidget *> m_buttons;
    CustomWidget *m_checked = nullptr;
};
