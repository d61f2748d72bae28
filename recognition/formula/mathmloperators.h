#pragma once

#include <QString>

// What the operator dictionary says of an mo: the space on each side (in 18ths of an em), whether
// it stretches to the height of its row (brackets and bars) and how it is shown.
namespace MathMLOperators {

enum class Form { Prefix, Infix, Postfix };

struct Entry
{
    int leftSpace = 5;
    int rightSpace = 5;
    bool stretchy = false;
    bool invisible = false; // function application, invisible times and comma: no ink
    QString shown;
};

Entry lookup(const QString &text, Form form);
Form formFromName(const QString &name, Form fallback);

} // namespace MathMLOperators
