#include "runtime/io/WalCheck.h"

#include <fcntl.h>
#include <unistd.h>

#include <vector>

namespace rt {

namespace {

constexpr size_t kHeaderSize = 32;
constexpr size_t kFrameHeaderSize = 24;
constexpr uint32_t kMagicLittle = 0x377f0682;   // checksums over little-endian words
constexpr uint32_t kMagicBig = 0x377f0683;      // checksums over big-endian words

uint32_t Big32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

uint32_t Little32(const uint8_t* p) {
    return (uint32_t{p[3]} << 24) | (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | uint32_t{p[0]};
}

struct Checksum {
    uint32_t s0 = 0;
    uint32_t s1 = 0;
    bool bigEndian = true;

    // SQLite's log checksum over `size` bytes (a multiple of 8).
    void Add(const uint8_t* p, size_t size) {
        for (size_t i = 0; i + 8 <= size; i += 8) {
            const uint32_t a = bigEndian ? Big32(p + i) : Little32(p + i);
            const uint32_t b = bigEndian ? Big32(p + i + 4) : Little32(p + i + 4);
            s0 += a + s1;
            s1 += b + s0;
        }
    }
    bool Matches(const uint8_t* stored) const { return Big32(stored) == s0 && Big32(stored + 4) == s1; }
};

bool ValidPageSize(uint32_t size) {
    return size >= 512 && size <= 65536 && (size & (size - 1)) == 0;
}

} // namespace

std::string WalDamage(const uint8_t* log, size_t size, uint32_t pageSize) {
    if (size < kHeaderSize) {
        return {};   // a log cut off before its header was whole: nothing in it was committed
    }
    const uint32_t magic = Big32(log);
    Checksum sum;
    sum.bigEndian = magic == kMagicBig;
    sum.Add(log, 24);
    const uint32_t logPageSize = Big32(log + 8) == 1 ? 65536 : Big32(log + 8);
    const bool headerOk = (magic == kMagicLittle || magic == kMagicBig) && Big32(log + 4) == 3007000 &&
                          ValidPageSize(logPageSize) && (pageSize == 0 || pageSize == logPageSize) &&
                          sum.Matches(log + 24);
    if (pageSize == 0) {
        pageSize = logPageSize;
    }
    if (!ValidPageSize(pageSize)) {
        return "the header of its write-ahead log is damaged";
    }
    const size_t frameSize = kFrameHeaderSize + pageSize;
    const size_t frames = (size - kHeaderSize) / frameSize;
    if (!headerOk) {
        // SQLite ignores the whole log then; that loses something once a whole frame is in it.
        return frames > 0 ? "the header of its write-ahead log is damaged" : std::string();
    }
    for (size_t i = 0; i < frames; ++i) {
        const uint8_t* frame = log + kHeaderSize + i * frameSize;
        const bool saltOk = Big32(frame + 8) == Big32(log + 16) && Big32(frame + 12) == Big32(log + 20);
        Checksum next = sum;
        next.Add(frame, 8);
        next.Add(frame + kFrameHeaderSize, pageSize);
        const bool sumOk = next.Matches(frame + 16);
        if (saltOk && sumOk) {
            sum = next;
            continue;
        }
        // The first frame SQLite will drop, with everything after it. Normal there: leftovers of an
        // older log (other salts, a chain that does not follow on) and a last write cut short that
        // commits nothing. Anything else of this log from here on is lost saves.
        const std::string damaged = "frame " + std::to_string(i + 1) + " of its write-ahead log is damaged";
        if ((saltOk && Big32(frame + 4) != 0) || (!saltOk && sumOk)) {
            return damaged;
        }
        for (size_t j = i + 1; j < frames; ++j) {
            const uint8_t* later = log + kHeaderSize + j * frameSize;
            if (Big32(later + 8) == Big32(log + 16) && Big32(later + 12) == Big32(log + 20)) {
                return damaged;
            }
        }
        return {};
    }
    return {};
}

std::string WalFileDamage(const std::string& path, uint32_t pageSize, size_t limit) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        return {};
    }
    std::vector<uint8_t> bytes;
    uint8_t buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got <= 0 || bytes.size() >= limit) {
            break;
        }
        bytes.insert(bytes.end(), buffer, buffer + got);
    }
    ::close(fd);
    return WalDamage(bytes.data(), bytes.size(), pageSize);
}

} // namespace rt
