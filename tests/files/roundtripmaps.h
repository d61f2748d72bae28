#pragma once

#include "document/bproperties.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class BDocument;
class QImage;
class QRectF;

// Documents opened and saved in the format their file name ends in, and compared key by key.
namespace RoundTrip {

std::unique_ptr<BDocument> open(const QString &path);
bool save(BDocument *document, const QString &path);

// Every page as its own map and its objects' maps, in document order; a table's cells and what
// they hold count as objects of their own. Files a load took out of its package count by their
// name and content, wherever the load put them.
QList<BPropertiesList> documentMaps(BDocument *document);
// A file path or a file link as the name and content of its file ("<missing name>" when gone).
QString filesByContent(const QString &value);
// The differences of two documents, one line per differing key.
QStringList differences(const QList<BPropertiesList> &a, const QList<BPropertiesList> &b);

// What a strict reader (Python's XML parser) finds wrong in a package written as "notebook" or
// "iwb": empty when nothing.
QString packageFaults(const QString &format, const QString &path);

// The area of the page as the board draws it, edges not smoothed.
QImage pageImage(BDocument *document, int page, const QRectF &area);

} // namespace RoundTrip
