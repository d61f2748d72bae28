#include "board/tamsel.h"

#include <QMetaEnum>

QString Tamsel::roleName(Role role)
{
    // The first enumerator with the value: 1 is always "Normal", never "Watch".
    const QMetaEnum roles = QMetaEnum::fromType<Role>();
    return QString::fromLatin1(roles.valueToKey(role));
}

Tamsel::Role Tamsel::roleFromName(const QString &name)
{
    const QMetaEnum roles = QMetaEnum::fromType<Role>();
    bool ok = false;
    const int value = roles.keyToValue(name.toLatin1().constData(), &ok);
    return ok ? Role(value) : None;
}
