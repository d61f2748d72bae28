#pragma once

#include <QWidget>

class DocumentPages;
class GraphicsView;
class QHBoxLayout;
class SplitViewController;

// One half of the split screen: a window of its own over the main window with a board view, a
// controller with its own tool selection, a document manager with its own documents and undo
// history, and a modern menu docked at one of its edges, made 300 ms after the first show.
class SplitView : public QWidget
{
    Q_OBJECT
public:
    explicit SplitView(QWidget *parent = nullptr);
    ~SplitView() override;

    // The edge for the menu (0 bottom, 1 top, 2 left, 3 right); used when the menu is made.
    void setMenuPosition(int position) { _menuPosition = position; }
    int menuPosition() const { return _menuPosition; }

    GraphicsView *view() const { return _view; }
    SplitViewController *controller() const { return _controller; }
    DocumentPages *documentManager() const { return _documentManager; }
    QWidget *menu() const { return _menu; }

public slots:
    void initMenu();
    void zoomIn();
    void zoomOut();
    void resetPageTransform();
    void updatePage();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QHBoxLayout *_layout = nullptr;
    GraphicsView *_view = nullptr;
    SplitViewController *_controller = nullptr;
    QWidget *_menu = nullptr;
    DocumentPages *_documentManager = nullptr;
    int _menuPosition = 0;
};
