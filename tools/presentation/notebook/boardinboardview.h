#pragma once

#include "board/graphicsview.h"
#include "document/bproperties.h"
#include "tools/presentation/notebook/boardinboardedge.h"

#include <QPointF>
#include <QVector>

#include <memory>

class BPage;
class LineEraser;

// The drawing surface of the board-in-board notebook: a scene of its own, apart from every
// document page, on which the teacher writes private notes with six tools. An anchor remembers a
// page and place of the main board; a double click on it with the select tool takes the board
// there. Nothing here is recorded for undo or sent to the class.
class BoardInBoardView : public GraphicsView
{
    Q_OBJECT
public:
    BoardInBoardView(BPage *page, QWidget *parent);
    explicit BoardInBoardView(QWidget *parent);
    ~BoardInBoardView() override;

    void setTool(BoardInBoardEdge::Tool tool);
    BoardInBoardEdge::Tool tool() const { return BoardInBoardEdge::Tool(m_tool); }
    void clearContent();
    QByteArray saveContent() const;
    // Replaces the content by the objects of the notebook bytes. Bytes that are empty or do not
    // read leave the content as it was and tell the user why; false then.
    bool loadContent(const QByteArray &bytes);

    void eraseAt(const QPoint &viewPoint);
    QString currentPositionLink() const;
    void followAnchor(const QString &link);

    // Every notebook object, in creation order: the order of the notebook bytes.
    const QVector<BObject *> &objects() const { return m_objects; }
    const QVector<BObject *> &activeObjects() const { return m_active; }

signals:
    void setPageTo(int index);
    void centerViewOn(QPointF position, bool animated);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void setUp();
    BPage *notebookPage() const;
    void addNotebookObject(BObject *object);
    void removeNotebookObject(BObject *object);
    void finishTextEditing();
    void startStroke(const QPointF &scenePoint);
    void startText(const QPoint &viewPoint, const QPointF &scenePoint);
    void placeAnchor(const QPointF &scenePoint);
    bool isEditedText(BObject *object) const;
    BObject *objectFromMap(const BProperties &map) const;

    QVector<BObject *> m_objects;
    QVector<BObject *> m_active;
    quint8 m_tool = BoardInBoardEdge::PEN;
    std::unique_ptr<LineEraser> m_eraser;
    QPointF m_lastPosition;
};
