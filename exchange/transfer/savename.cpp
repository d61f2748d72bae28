/*
 * Turns the path a peer sends into a local file name and builds the variants to try when that name
 * is taken. cleanName reduces the path to one bounded component, candidate numbers it and
 * folderPrefix supplies what goes in front. Nothing here touches the disk, so testing which
 * candidate is free is left to the caller.
 */
#include "exchange/transfer/savename.h"

#include <QRegularExpression>
#include <QStringList>

namespace SaveName {

QString fallbackName()
{
    return QStringLiteral("received-file");
}

namespace {

bool isControl(QChar c)
{
    return c.category() == QChar::Other_Control || c.category() == QChar::Other_Format ||
           c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

// Cuts the base before the suffix so that the whole fits in the byte budget.
QString cutToBytes(const QString &name)
{
    if (name.toUtf8().size() <= MaximumBytes)
        return name;
    // The suffix runs from the first dot after the first character, so "a.tar.gz" keeps ".tar.gz"
    // whole.
    const int dot = name.indexOf(QLatin1Char('.'), 1);
    QString suffix = dot > 0 ? name.mid(dot) : QString();
    // A suffix over 100 bytes is given up, and the name is cut from its end.
    if (suffix.toUtf8().size() > MaximumBytes / 2)
        suffix.clear();
    QString base = dot > 0 && !suffix.isEmpty() ? name.left(dot) : name;
    // Both halves of a surrogate pair go together, as half a pair is no valid character.
    while (!base.isEmpty() && (base + suffix).toUtf8().size() > MaximumBytes)
        base.chop(base.size() > 1 && base.at(base.size() - 1).isLowSurrogate() ? 2 : 1);
    return base + suffix;
}

} // namespace

QString cleanName(const QString &peerPath)
{
    const QStringList parts = peerPath.split(QRegularExpression(QStringLiteral("[/\\\\]")));
    QString name;
    for (const QChar c : parts.isEmpty() ? QString() : parts.last()) {
        if (!isControl(c))
            name.append(c);
    }
    name = name.trimmed();
    // This also catches "." and "..", which would name a folder.
    if (name.isEmpty() || name.count(QLatin1Char('.')) == name.size())
        return fallbackName();
    return cutToBytes(name);
}

QString candidate(const QString &name, int n)
{
    if (n < 0)
        return name;
    // A leading dot belongs to the name, not to a suffix.
    const int dot = name.indexOf(QLatin1Char('.'), 1);
    // For n = 2, "a.tar.gz" becomes "a_2.tar.gz".
    const QString number = QStringLiteral("_%1").arg(n);
    if (dot < 0)
        return name + number;
    return name.left(dot) + number + name.mid(dot);
}

QString folderPrefix(const QString &folder)
{
    if (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\')))
        return folder;
    return folder + QLatin1Char('/');
}

} // namespace SaveName
