#pragma once

// What a media object's mediaState() says, and how long a test waits for a player to start.
namespace PlayerStates {

constexpr int Playing = 2;
constexpr int Paused = 1;

// Generous bounds: libvlc starts its threads and outputs on a loaded machine.
constexpr int StartTimeout = 20000;

} // namespace PlayerStates
