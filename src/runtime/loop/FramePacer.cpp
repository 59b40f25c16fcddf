#include "runtime/loop/FramePacer.h"

#include <algorithm>

namespace rt {

FramePacer::FramePacer(int framesPerSecond, int maxFrames_, Clock::time_point start)
    : frame(std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / std::max(framesPerSecond, 1)))),
      maxFrames(std::max(maxFrames_, 1)),
      next(start) {}

int FramePacer::Next(Clock::time_point now) {
    next += frame * covered;
    if (now <= next) {
        covered = 1;
        return covered;
    }
    // Whole frames behind, on top of the one due.
    const long long behind = (now - next) / frame;
    covered = static_cast<int>(std::min<long long>(1 + behind, maxFrames));
    if (behind >= maxFrames) {
        next = now - frame * (covered - 1);   // drop what no frame can cover
    }
    return covered;
}

} // namespace rt
