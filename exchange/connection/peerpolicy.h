#pragma once

class QHostAddress;

// Who may open a file-exchange connection here, and whether a sender is the class's teacher:
// both decided from the class this program is in, never from what the sender says of itself.
class PeerPolicy
{
public:
    virtual ~PeerPolicy() = default;
    virtual bool admits(const QHostAddress &address) const = 0;
    virtual bool isTeacher(const QHostAddress &address) const = 0;
};
