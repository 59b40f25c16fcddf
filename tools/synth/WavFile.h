#pragma once

#include <string>
#include <vector>

namespace synth {

// Writes 16-bit PCM mono. Goes through a temporary file, so a failed run never leaves a
// half-written clip that a later build would take as done.
bool WriteWav(const std::string& path, const std::vector<float>& samples, int sampleRate, std::string& error);

} // namespace synth
