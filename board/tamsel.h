#pragma once

#include <QMetaType>
#include <QObject>
#include <QString>

// Holder of the classroom peer type and role enumerations (no instances); its meta-object
// lets role names travel as text.
class Tamsel
{
    Q_GADGET

public:
    enum Type { NoType = 0, Student = 1, Teacher = 2 };
    Q_ENUM(Type)

    enum Role {
        None = 0,
        Normal = 1,
        Watch = 1,
        Present = 2,
        Collaborate = 3,
        TeamMember = 4,
        PresentTeamMember = 5,
        WorkAlone = 6
    };
    Q_ENUM(Role)

    static QString roleName(Role role);
    static Role roleFromName(const QString &name);
};

Q_DECLARE_METATYPE(Tamsel::Type)
Q_DECLARE_METATYPE(Tamsel::Role)
