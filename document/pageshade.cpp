/*
 * Supplies the shade of a page: from the registered factory or, failing that, as a plain record
 * that only remembers its rectangle and visibility.
 */
#include "document/pageshade.h"

namespace {

// Shade state without a widget.
class StoredShade : public PageShade
{
public:
    QRect geometry() const override { return _rect; }
    bool isVisible() const override { return _visible; }
    void setDesktopMode(bool) override {}
    void setShadeGeometry(const QRect &rect) override { _rect = rect; }
    void showShade() override { _visible = true; }
    void hide() override { _visible = false; }

private:
    QRect _rect{0, 0, 640, 480};
    bool _visible = false;
};

PageShade::Factory &factory()
{
    static PageShade::Factory registered;
    return registered;
}

} // namespace

PageShade::~PageShade() = default;

void PageShade::setFactory(const Factory &value)
{
    factory() = value;
}

PageShade *PageShade::create(QWidget *parent)
{
    // A factory that returns null also leads to the record.
    if (factory()) {
        if (PageShade *shade = factory()(parent))
            return shade;
    }
    // The record takes no parent, so no widget deletes it.
    return new StoredShade();
}
