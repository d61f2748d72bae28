#pragma once

#include <QWidget>

#include <functional>

class BDocument;
class ToolSelection;

// A split-screen half docks a modern menu, which lives in a higher folder than the board; the
// menu registers how it is made and re-laid here. The menu offers the signals closeSplitScreen(),
// zoomInRequest(), zoomOutRequest() and resetPageTransform().
namespace SplitMenuHook {

struct Builder
{
    // A menu on the half at the edge (0 bottom, 1 top, 2 left, 3 right) driving the tools and
    // following the document's undo stack and pages.
    std::function<QWidget *(QWidget *half, int position, ToolSelection *tools, BDocument *document)> create;
    // The menu follows its half's new size.
    std::function<void(QWidget *menu)> relayout;
};

void setBuilder(const Builder &builder);
// Null when no menu is registered.
QWidget *create(QWidget *half, int position, ToolSelection *tools, BDocument *document);
void relayout(QWidget *menu);

struct Registration
{
    explicit Registration(const Builder &builder) { setBuilder(builder); }
};

} // namespace SplitMenuHook
