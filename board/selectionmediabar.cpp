/*
 * Keeps the maker in a function static, ready on its first use; make gives null until one is
 * registered.
 */
#include "board/selectionmediabar.h"

namespace {

SelectionMediaBar::Maker &maker()
{
    static SelectionMediaBar::Maker made;
    return made;
}

} // namespace

void SelectionMediaBar::registerMaker(const Maker &make)
{
    maker() = make;
}

SelectionMediaBar *SelectionMediaBar::make(QWidget *view, ViewControllerBase *controller)
{
    return maker() ? maker()(view, controller) : nullptr;
}
