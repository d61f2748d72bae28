#pragma once

// Objects of higher folders register how they are made; the board keeps each registration here.
// Function-local, so that registrations from other files' static objects find it built. The tag
// tells apart registrations that share a factory type.
template <class Factory, class Tag> Factory &registeredFactory()
{
    static Factory factory;
    return factory;
}
