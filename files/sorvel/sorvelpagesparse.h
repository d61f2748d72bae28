#pragma once

#include "files/sorvel/sorvelpagesitem.h"
#include "files/sorvel/sorvelpagessplitter.h"

#include <QString>
#include <QVector>
#include <QXmlStreamAttributes>

#include <atomic>

// What one piece of pages.xml says, read on its own: its items in order, with the maps made from
// their attributes and the strokes' paths decoded, but nothing resolved against the package or the
// document (that is done in order, piece after piece).
struct SorvelPagesParse
{
    enum End {
        Whole, // read to where it was cut, or to the end of a whole text
        Error, // the text is not well formed: error says where and why
        Astray // the piece did not end where the cut said: it is read again with what follows it
    };
    QVector<SorvelPagesItem> items;
    End end = Whole;
    QString error; // "line 12: ..."
};

// Reads piece (stopping early, as Whole, once stop is set).
SorvelPagesParse parsePagesPiece(const SorvelPagesPiece &piece, const std::atomic<bool> &stop);
// The same through the XML reader alone, whatever the piece holds.
SorvelPagesParse parsePagesPieceWithReader(const SorvelPagesPiece &piece, const std::atomic<bool> &stop);

// The items of a page's element and of an object's read through its map (other objects, and
// strokes that say more than a stroke reads by itself).
void pageItem(const QXmlStreamAttributes &attributes, SorvelPagesItem &item);
void objectItem(const QXmlStreamAttributes &attributes, SorvelPagesItem &item);
// The item of an actions element that holds nothing.
void emptyActionsItem(const QVector<PlainAttribute> &attributes, SorvelPagesItem &item);
// What the values of a stroke read without a map take, for the reader's queue.
template <class Attributes> qint64 valuesBytes(const Attributes &attributes)
{
    qint64 size = 0;
    for (const auto &attribute : attributes)
        size += attribute.value().size();
    return 2 * size;
}
