#pragma once

// How the gate keeper routes an outgoing message; the values are fixed.
enum class MessageKind : int {
    DocumentUpdate = 0,
    Vote = 1,
    VoteAnswers = 2,
    Heartbeat = 3,
    Action = 4,
    ClassAction = 5,
    Relay = 6
};
