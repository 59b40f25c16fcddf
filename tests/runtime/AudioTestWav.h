/*
 * Gives the audio tests a WAV file of a chosen length, rate and channel count by writing a 44-byte
 * header and the samples byte by byte, low byte first.
 */
#pragma once

#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>

// Writes a 16-bit PCM WAV of a quiet sine, so audio tests control clip lengths exactly.
inline void WriteTestWav(const std::string& path, double seconds, int rate = 22050, int channels = 1) {
    // Rounded to whole frames: 0.25 s at 22050 Hz is 5512.5, which becomes 5513.
    const uint32_t frames = static_cast<uint32_t>(std::lround(seconds * rate));
    const uint32_t dataBytes = frames * static_cast<uint32_t>(channels) * 2;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    auto u32 = [&out](uint32_t v) { for (int i = 0; i < 4; ++i) out.put(static_cast<char>(v >> (8 * i))); };
    auto u16 = [&out](uint16_t v) { out.put(static_cast<char>(v)); out.put(static_cast<char>(v >> 8)); };
    out.write("RIFF", 4);
    // 36 is the size of WAVE (4), the format chunk (24) and the data header (8).
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(static_cast<uint16_t>(channels));
    u32(static_cast<uint32_t>(rate));
    u32(static_cast<uint32_t>(rate * channels * 2));
    u16(static_cast<uint16_t>(channels * 2));
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    for (uint32_t i = 0; i < frames; ++i) {
        const auto v = static_cast<int16_t>(8000.0 * std::sin(2.0 * 3.14159265358979 * 440.0 * i / rate));
        for (int c = 0; c < channels; ++c) u16(static_cast<uint16_t>(v));
    }
}
