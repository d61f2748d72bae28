#pragma once

#include "document/bproperties.h"
#include "document/decodedpath.h"

#include <QPair>
#include <QString>
#include <QVector>

// One thing pages.xml says, in the order it says it.
struct SorvelPagesItem
{
    enum Kind { Metadata, Storage, Page, Actions, Object, Notes };
    Kind kind = Object;
    BProperties map;                           // Page, Object
    QVector<QPair<QString, QString>> metadata; // Metadata, in the order of the attributes
    QString text;                              // Actions: the element as XML; Notes: their base64
    bool internal = true;                      // whether the package holds the media at this point
    QString mediaFolder;                       // Page: the media folder as it stood at the page
    DecodedPath path;                          // Object: its stroke's path, read ahead
    qint64 bytes = 0;                          // what its texts take, for the reader's queue
};
