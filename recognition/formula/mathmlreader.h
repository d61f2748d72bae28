#pragma once

#include "recognition/formula/mathmlnode.h"

#include <QString>

// Reads presentation MathML text into a tree of MathMLNode. A text that is not well-formed XML,
// whose root is no MathML element, or whose elements have the wrong number of arguments is refused
// with a message and the line and column where the fault lies. The reader is bounded: the text's
// length, the depth of nesting and the number of elements.
namespace MathMLReader {

constexpr int MaxTextLength = 1 << 20;
constexpr int MaxDepth = 64;
constexpr int MaxElements = 20000;

struct Error
{
    QString message;
    int line = 0;
    int column = 0;
};

// False with the error filled in when the text cannot be read.
bool read(const QString &text, MathMLNode &root, Error &error);

} // namespace MathMLReader
