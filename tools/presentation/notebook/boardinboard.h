#pragma once

#include "tools/presentation/notebook/boardinboardedge.h"
#include "widgets/customwidget.h"

#include <QPoint>
#include <QString>
#include <QVariant>

#include <functional>

class BoardInBoardView;
class BPage;
class QVariantAnimation;

// The board-in-board: a notebook panel that hangs from the top of the main window over the board.
// Collapsed only its handle and the lower part of its tool bar show; the teacher pulls the
// handle down to open it, writes in its view and lets it slide back up.
class BoardInBoard : public CustomWidget
{
    Q_OBJECT
public:
    explicit BoardInBoard(QWidget *parent = nullptr);
    ~BoardInBoard() override;

    // The main board moves the panel between the main window and the desktop mode's view.
    Q_INVOKABLE void reparent(QWidget *parent);

    // How the file commands ask for a file: a title, the proposed name or folder, the filter, and
    // whether a file is saved; an empty answer cancels. By default the standard file dialogs.
    using FileQuestion = std::function<QString(QWidget *parent, const QString &title, const QString &proposed,
                                               const QString &filter, bool save)>;
    void setFileQuestion(FileQuestion question) { m_askFile = std::move(question); }

    BoardInBoardEdge *toolBar() const { return m_toolBar; }
    CustomWidget *handle() const { return m_handle; }
    BoardInBoardView *view() const { return m_view; }
    BPage *page() const { return m_page; }
    QVariantAnimation *slideAnimation() const { return m_slide; }
    bool isHidden() const { return m_hidden; }
    bool isDragging() const { return m_dragging; }
    bool isAnimating() const { return m_animating; }
    bool isClosing() const { return m_closing; }
    QString fileFolder() const { return m_fileFolder; }

    void updateLayout();
    // The name a notebook is saved under: ".notes" added unless it ends so in any letter case.
    static QString notesFileName(const QString &chosen);

public slots:
    void showBoardInBoard();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private slots:
    void hideBoardInBoard();
    void mouseRelease();
    void startAnimation();
    void animationUpdate(QVariant value);
    void animationFinished();
    void onChangedTool(BoardInBoardEdge::Tool tool);
    void saveImage();
    void restartBoardInBoard();
    void clearNotebook();
    void saveNotebook();
    void loadNotebook();

private:
    double scale() const;
    QWidget *area() const;
    int hangingTop() const;
    void updateMask();
    void showAndSlide();
    QString startFolder();
    QString askFile(const QString &title, const QString &proposed, const QString &filter, bool save);

    BoardInBoardEdge *m_toolBar = nullptr;
    CustomWidget *m_handle = nullptr;
    bool m_dragging = false;
    bool m_animating = false;
    bool m_closing = false;
    bool m_hidden = true;
    QPoint m_lastPointer;
    QString m_fileFolder;
    QVariantAnimation *m_slide = nullptr;
    BPage *m_page = nullptr;
    BoardInBoardView *m_view = nullptr;
    FileQuestion m_askFile;
};
