/*
 * Turns text received from a server into something that can stand in a local path. One function
 * rewrites a name until it fits, while the other two only test a string against a pattern and
 * leave the refusal to the caller.
 */
#include "resources/cloud/cloudnames.h"

#include <QRegularExpression>

namespace {
// Far below any file system's limit, so that a folder and a suffix still fit.
constexpr int MaxNameLength = 200;
} // namespace

namespace CloudNames {

QString safeComponent(const QString &name, const QString &fallback)
{
    QString safe;
    safe.reserve(qMin(name.size(), MaxNameLength));
    for (const QChar c : name) {
        if (safe.size() >= MaxNameLength)
            break;
        const bool separator = c == QLatin1Char('/') || c == QLatin1Char('\\');
        safe.append(separator || c.category() == QChar::Other_Control ? QLatin1Char('_') : c);
    }
    safe = safe.trimmed();
    // Tested after the trim, because " .. " becomes ".." only there; "a/b" is "a_b" by now and
    // passes.
    if (safe.isEmpty() || safe == QLatin1String(".") || safe == QLatin1String(".."))
        return fallback;
    return safe;
}

bool isSafeId(const QString &id)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_-]{1,200}$"));
    return pattern.match(id).hasMatch();
}

bool isSafeExtension(const QString &extension)
{
    static const QRegularExpression pattern(QStringLiteral("^[a-z0-9]{1,5}$"));
    return pattern.match(extension).hasMatch();
}

} // namespace CloudNames
