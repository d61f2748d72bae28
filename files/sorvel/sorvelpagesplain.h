#pragma once

#include "files/sorvel/sorvelpagesparse.h"

#include <atomic>

// A piece after the head whose own text is a plain run of elements, scanned in its bytes instead
// of through the XML reader, which costs several times more. Plain: ASCII, white space between
// the elements, names without prefixes, quoted values without references, brackets, tabs or line
// breaks, no comments, CDATA or processing instructions, every element closed within the piece,
// and a head that declares no encoding other than UTF-8. Only pages, objects, actions that hold
// nothing and elements that are skipped are read here. False for anything else, with parse as it came: the
// XML reader then reads the piece, and says what is wrong with it.
bool parsePlainPagesPiece(const SorvelPagesPiece &piece, const std::atomic<bool> &stop,
                          SorvelPagesParse &parse);
