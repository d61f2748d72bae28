#include "app/services/uniqueids.h"

#include "app/services/codecs.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>

namespace UniqueIds {

namespace {

// Objects are made on worker threads too (document readers), so the sets are guarded.
struct Registry
{
    QMutex mutex;
    QHash<QString, int> held[3];
};

Registry &registry()
{
    static Registry instance;
    return instance;
}

// The first draw almost always fits; a full space of short ids cannot loop forever.
QString freeId(const QHash<QString, int> &held, int length, const QString &prefix)
{
    QString id;
    for (int attempt = 0; attempt < 1000; ++attempt) {
        id = prefix + generateUniqueId(length);
        if (!held.contains(id))
            break;
    }
    return id;
}

} // namespace

QString draw(Kind kind, int length, const QString &prefix)
{
    Registry &r = registry();
    QMutexLocker lock(&r.mutex);
    const QString id = freeId(r.held[kind], length, prefix);
    ++r.held[kind][id];
    return id;
}

QString fresh(Kind kind, int length, const QString &prefix)
{
    Registry &r = registry();
    QMutexLocker lock(&r.mutex);
    return freeId(r.held[kind], length, prefix);
}

void claim(Kind kind, const QString &id)
{
    if (id.isEmpty())
        return;
    Registry &r = registry();
    QMutexLocker lock(&r.mutex);
    ++r.held[kind][id];
}

void release(Kind kind, const QString &id)
{
    if (id.isEmpty())
        return;
    Registry &r = registry();
    QMutexLocker lock(&r.mutex);
    QHash<QString, int> &held = r.held[kind];
    const auto it = held.find(id);
    if (it == held.end())
        return;
    if (--it.value() <= 0)
        held.erase(it);
}

bool isTaken(Kind kind, const QString &id)
{
    Registry &r = registry();
    QMutexLocker lock(&r.mutex);
    return r.held[kind].contains(id);
}

int lengthFor(Kind kind, int shortest)
{
    Registry &r = registry();
    QMutexLocker lock(&r.mutex);
    const qint64 held = r.held[kind].size();
    int length = qMax(1, shortest);
    // 16^length ids of that many hexadecimal characters; past 15 the space is not filled
    while (length < 15 && held * 4 > (qint64(1) << (4 * length)))
        length += 2;
    return length;
}

} // namespace UniqueIds
