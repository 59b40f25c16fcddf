#pragma once

#include <chrono>

namespace rt {

// Paces a window to the frame rate and says how many frames of game time the next frame must
// cover, so a machine that cannot draw every frame plays at real speed with fewer frames. Lateness
// beyond `maxFrames` is dropped (a breakpoint, a suspended laptop): the game slows there rather
// than racing.
class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    FramePacer(int framesPerSecond, int maxFrames, Clock::time_point start);

    // Called after each frame with the time now: the frames the next frame covers (1..maxFrames),
    // and the moment to wait for before it (`now` or earlier when late).
    int Next(Clock::time_point now);
    Clock::time_point WakeAt() const { return next; }

private:
    Clock::duration frame;
    int maxFrames;
    int covered = 1;            // frames the frame just run covered
    Clock::time_point next;     // when the frame just run is over in game time
};

} // namespace rt
