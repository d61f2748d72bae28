/*
 * Keeps one editor factory in a function-local static, so that registrations during static
 * initialization find it already constructed.
 */
#include "board/imageslicehook.h"

namespace ImageSliceHook {

namespace {

Factory &factory()
{
    static Factory registered;
    return registered;
}

} // namespace

void setFactory(const Factory &create)
{
    factory() = create;
}

ImageSliceEditor *create()
{
    return factory() ? factory()() : nullptr;
}

} // namespace ImageSliceHook
