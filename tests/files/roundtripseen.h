#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class BDocument;

// Documents compared as a user sees them: each object's kind, id, place on the page, paint, text
// line by line, link and lock.
namespace RoundTrip {

using Seen = QVariantMap;

// Every page as what a user sees of it and of its objects, back to front.
QList<QList<Seen>> documentSeen(BDocument *document);

// What a format cannot hold, and what it holds in another form.
struct Unheld
{
    QStringList keys;               // of pages and objects
    QStringList kinds;              // objects of these kinds are left out, with what they hold
    QMap<QString, QString> becomes; // a kind read back as another
    bool endsAsShapes = false;      // the shapes at a line's ends come back as shapes of their own
    bool inksAsLines = false;       // a fancy pen's pen inks come back as lines of their own
    bool piecesAsGroups = false;    // a line of several pieces comes back as a group of its pieces
};
// By the file suffix of the format.
Unheld unheldBy(const QString &format);

// What of the original its reading does not show, key by key; places and sizes may move by a pixel
// and a colour's alpha by two steps. What the original does not say (the id of a paragraph split
// off) may come.
QStringList lostOnTheWay(const QList<QList<Seen>> &original, const QList<QList<Seen>> &read,
                         const Unheld &unheld);

} // namespace RoundTrip
