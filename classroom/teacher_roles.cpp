// The teacher's orders to students: roles and teams.
#include "classroom/teacher.h"

#include "classroom/classroomxml.h"
#include "document/propertykeys.h"

#include <QDebug>

// Stops at the first student who presents, alone or as a team member; false for an empty class.
bool Teacher::isAnyStudentPresenting() const
{
    for (const PeerData &student : gateKeeper().students()) {
        if (student.role() == Tamsel::Present || student.role() == Tamsel::PresentTeamMember)
            return true;
    }
    return false;
}

void Teacher::setStudentRole(Tamsel::Role role, QString id)
{
    qDebug() << name() << "Changing student" << id << "role to" << role;
    if (id.isEmpty()) {
        qDebug() << "Can't change status of student without valid ID";
        return;
    }
    // Any other role sends nothing to the student, yet both signals below still go out.
    if (role == Tamsel::Normal || role == Tamsel::Present || role == Tamsel::PresentTeamMember ||
        role == Tamsel::WorkAlone) {
        gateKeeper().send(
            id, ClassroomXml::buildActionXml(*this, Keys::ChangePeerRole, Tamsel::roleName(role)), role);
    }
    // this-> is needed because the parameter hides role(). A teacher who collaborates is never
    // blocked from painting here, whoever presents.
    const bool presenting = this->role() != Tamsel::Collaborate && isAnyStudentPresenting();
    emit blockPaintingUi(presenting);
    emit studentRoleChanged(role, id);
}

void Teacher::createStudentTeam(int teamIndex, QStringList members)
{
    qDebug() << name() << teamIndex << members;
    // The team comes first, as the message lists the members that createTeam returns, not the ids
    // passed in.
    const QHash<QString, PeerData> team = gateKeeper().createTeam(teamIndex, members);
    gateKeeper().send(teamIndex, buildTeamXml(team));
}

void Teacher::disbandStudentTeam(int teamIndex)
{
    const QString message =
        ClassroomXml::buildActionXml(*this, Keys::ChangePeerRole, Tamsel::roleName(Tamsel::Normal));
    gateKeeper().disbandTeam(teamIndex, message, Tamsel::Normal);
    // Asked after the team is disbanded, so painting stays blocked only if some student is still
    // presenting.
    emit blockPaintingUi(isAnyStudentPresenting());
    emit requestFullDocumentUpdate();
}
