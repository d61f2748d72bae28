#pragma once

#include <QString>

class QHostAddress;

// Who may open a file-exchange connection here, and whether a sender is the class's teacher:
// both decided from the class this program is in, never from what the sender says of itself.
class PeerPolicy
{
public:
    virtual ~PeerPolicy() = default;
    virtual bool admits(const QHostAddress &address) const = 0;
    virtual bool isTeacher(const QHostAddress &address) const = 0;
    // The name the class knows the computer at the address by; empty when it knows none. What a
    // sender calls itself is shown only then.
    virtual QString nameOf(const QHostAddress &address) const = 0;
};
