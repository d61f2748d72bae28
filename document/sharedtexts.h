#pragma once

#include <QSet>
#include <QString>

// While one lives on a thread, the property maps its objects report there share their keys and
// every short value that an earlier map of the scope already holds: a whole document reporting at
// once after a load repeats the same keys, pens and transforms in every object's map, and those
// maps are kept.
class SharedTexts
{
public:
    SharedTexts();
    ~SharedTexts();
    SharedTexts(const SharedTexts &) = delete;
    SharedTexts &operator=(const SharedTexts &) = delete;

    // The text itself outside a scope, or for a long one; else the scope's equal text.
    static QString shared(const QString &text);

private:
    QSet<QString> _texts;
    SharedTexts *_outer;
};
