#pragma once

#include <functional>

class QObject;

// Handwritten formula input lives in a higher folder than the board; it registers here how its
// facade is made. The facade has a showFormula() slot, which opens the formula panel, and a
// detectedImges(QList<QImage>) signal, which carries the pictures of inserted formulas.
namespace FormulaHook {

using Factory = std::function<QObject *(QObject *parent)>;

void setFactory(const Factory &factory);
// A new facade owned by the parent, or null when none is registered.
QObject *create(QObject *parent);

struct Registration
{
    explicit Registration(const Factory &factory) { setFactory(factory); }
};

} // namespace FormulaHook
