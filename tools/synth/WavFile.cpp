/*
 * Writes samples as a 16-bit mono PCM WAV file. Header and data go to a temporary file beside the
 * target, which is renamed only once everything has been written, so a failed write leaves an
 * existing target untouched.
 */
#include "WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>

namespace synth {

namespace {

// Shifts put the low byte first, as WAV requires, whatever the host's byte order.
void PutU32(std::ofstream& out, uint32_t v) {
    const char bytes[4] = {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                           static_cast<char>(v >> 24)};
    out.write(bytes, 4);
}

void PutU16(std::ofstream& out, uint16_t v) {
    const char bytes[2] = {static_cast<char>(v), static_cast<char>(v >> 8)};
    out.write(bytes, 2);
}

} // namespace

bool WriteWav(const std::string& path, const std::vector<float>& samples, int sampleRate, std::string& error) {
    const std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) {
            error = "cannot write " + temp;
            return false;
        }
        const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
        out.write("RIFF", 4);
        // The RIFF size leaves out its own first 8 bytes: 44 header bytes - 8 = 36.
        PutU32(out, 36 + dataBytes);
        out.write("WAVE", 4);
        out.write("fmt ", 4);
        PutU32(out, 16);
        PutU16(out, 1); // PCM
        PutU16(out, 1); // mono
        PutU32(out, static_cast<uint32_t>(sampleRate));
        PutU32(out, static_cast<uint32_t>(sampleRate) * 2);
        PutU16(out, 2);
        PutU16(out, 16);
        out.write("data", 4);
        PutU32(out, dataBytes);
        for (const float s : samples) {
            // Without the clamp, values beyond full scale would wrap round in the 16-bit cast.
            const long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
            PutU16(out, static_cast<uint16_t>(static_cast<int16_t>(v)));
        }
        // Buffered data may fail only on flushing, so the stream is tested afterwards.
        out.flush();
        if (!out) {
            error = "cannot write " + temp;
            std::remove(temp.c_str());
            return false;
        }
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        error = "cannot move " + temp + " to " + path;
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

} // namespace synth
