#pragma once

#include "files/sorvel/sorvelpagesitem.h"
#include "files/sorvel/sorvelpagessplitter.h"

#include <QString>
#include <QVector>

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
