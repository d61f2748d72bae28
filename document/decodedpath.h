#pragma once

#include <QPainterPath>
#include <QString>

// A stored path read false when its text is damaged (the path is then empty); an empty text is an
// empty path.
bool readStoredPath(const QString &text, QPainterPath &path);

// A stroke's stored path read ahead of its object, on a reader's thread: the text it was read
// from, whether it read, and the path as read and as a pen stroke keeps it (flattened).
struct DecodedPath
{
    QString text;
    bool valid = false;
    QPainterPath path;
    QPainterPath flattened;

    static DecodedPath decode(const QString &text);
    // The path read ahead on this thread for text, when text is that very string (shares its
    // characters, so it cannot differ); null otherwise.
    static const DecodedPath *aheadFor(const QString &text);
};

// While it lives, a path applied on this thread from the text of decoded is taken from decoded
// instead of being read again.
class DecodedPathScope
{
public:
    explicit DecodedPathScope(const DecodedPath *decoded);
    ~DecodedPathScope();
    DecodedPathScope(const DecodedPathScope &) = delete;
    DecodedPathScope &operator=(const DecodedPathScope &) = delete;

private:
    const DecodedPath *m_previous;
};
