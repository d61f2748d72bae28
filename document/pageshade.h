#pragma once

#include <QRect>

#include <functional>

class QObject;
class QWidget;

// The blind a page can show over part of the board. The widget itself belongs to the presentation
// tools; it registers a factory here so that the document model needs no widget code. Without a
// factory (tests, tools not built) a page keeps its shade state in a plain record.
class PageShade
{
public:
    virtual ~PageShade();

    // The object whose shadeClosed() and shadeResized() signals the page follows; null when none.
    virtual QObject *signalSource() { return nullptr; }
    virtual QRect geometry() const = 0;
    virtual bool isVisible() const = 0;
    virtual void setDesktopMode(bool desktop) = 0;
    virtual void setShadeGeometry(const QRect &rect) = 0;
    virtual void showShade() = 0;
    virtual void hide() = 0;

    using Factory = std::function<PageShade *(QWidget *parent)>;
    static void setFactory(const Factory &factory);
    // A shade from the registered factory, or the plain record.
    static PageShade *create(QWidget *parent);
};
