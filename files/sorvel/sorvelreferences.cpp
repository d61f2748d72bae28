/*
 * Finds the hyperlink and file source entries of an object map, nested member prefixes included,
 * and tells network addresses from local ones. find() splits each key at prefixLength() and reads
 * the object type under the same prefix.
 */
#include "files/sorvel/sorvelreferences.h"

#include "document/propertykeys.h"
#include "document/toolselection.h"

#include <QUrl>

namespace SorvelReferences {

namespace {

// Length of the leading "Sub<digits>_" parts of a key.
int prefixLength(const QString &key)
{
    int at = 0;
    while (key.midRef(at, 3) == QLatin1String("Sub")) {
        int end = at + 3;
        while (end < key.size() && key.at(end).isDigit())
            ++end;
        // Only complete parts count: "Sub2_Sub11_x" gives 5 + 6 = 11, while "Sub_x" lacks the
        // digits and "Sub2" the underscore, so both give 0.
        if (end == at + 3 || end >= key.size() || key.at(end) != QLatin1Char('_'))
            break;
        at = end + 1;
    }
    return at;
}

} // namespace

QVector<Reference> find(const BProperties &map)
{
    QVector<Reference> found;
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        const int length = prefixLength(it.key());
        const QStringRef base = it.key().midRef(length);
        Reference ref;
        if (base == Keys::Hyperlink)
            ref.kind = Hyperlink;
        else if (base == Keys::FileSource)
            ref.kind = Source;
        else
            continue;
        ref.key = it.key();
        ref.prefix = it.key().left(length);
        ref.objectType = ToolSelection::toolFromName(map.value(ref.prefix + Keys::ObjectType));
        found.append(ref);
    }
    return found;
}

bool isRemote(const QString &value)
{
    // A drive letter ("C:") parses as a one-letter scheme.
    const QString scheme = QUrl(value).scheme();
    // A plain path has an empty scheme and counts as local.
    return scheme.size() > 1 && scheme.compare(QLatin1String("file"), Qt::CaseInsensitive) != 0;
}

} // namespace SorvelReferences
