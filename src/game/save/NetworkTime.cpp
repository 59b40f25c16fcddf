/*
 * Keeps the game's local time, corrected by one NTP request a run. GetNetworkTime starts from the
 * device clock and hands the request to a detached worker, so the caller doesn't wait for the
 * network. The worker leaves its result in a shared, locked Request; Poll collects it later and
 * moves the time base. GetCurrentTime then adds the device time elapsed since that base, so
 * GetNetworkTime has to be called first. On failure the device clock stays in use.
 */
#include "game/save/NetworkTime.h"

#include "runtime/core/Clock.h"
#include "runtime/core/ProcessReset.h"
#include "runtime/host/Udp.h"
#include "runtime/io/Settings.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <random>
#include <thread>

#include <SDL_log.h>

namespace {

std::atomic<NetworkTime*> instance{nullptr};
std::mutex instanceLock;

// Pointers handed out earlier are dangling after this runs, and the next GetInstance builds an
// object that may ask again. A worker still waiting is unaffected, as it holds its own reference
// to the Request.
const rt::StaticReset resetNetworkTime{[] {
    delete instance.exchange(nullptr);
    NetworkTime::InsteadLocalTime = DateTime{};
}};

uint32_t ReadBigEndian32(const uint8_t* bytes) {
    return (uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) | (uint32_t{bytes[2]} << 8) | uint32_t{bytes[3]};
}

} // namespace

// Double-checked creation: the acquire load pairs with the release store, so a thread that sees
// the pointer also sees the finished object. The second load, under the lock, stops two threads
// from each making one.
NetworkTime* NetworkTime::GetInstance() {
    NetworkTime* made = instance.load(std::memory_order_acquire);
    if (made == nullptr) {
        const std::lock_guard<std::mutex> guard(instanceLock);
        made = instance.load(std::memory_order_relaxed);
        if (made == nullptr) {
            made = new NetworkTime();
            instance.store(made, std::memory_order_release);
        }
    }
    return made;
}

std::optional<uint64_t> NetworkTime::DecodeReplyMs(const uint8_t* reply, size_t size) {
    if (reply == nullptr || size < 48) {
        return std::nullopt;
    }
    const uint64_t seconds = ReadBigEndian32(reply + 40);
    const uint64_t fraction = ReadBigEndian32(reply + 44);
    // The fraction counts 1/2^32 seconds, so 0x80000000 gives 500 ms. The product needs at most 42
    // bits and can't overflow.
    return seconds * 1000 + ((fraction * 1000) >> 32);
}

// Returns milliseconds since 1900, or nothing with the reason in `why`. The caller must pass `why`
// empty, because any text in it after the checks counts as a refusal.
std::optional<uint64_t> NetworkTime::CheckReply(const uint8_t* reply, size_t size, const uint8_t* sent,
                                                uint64_t notBeforeMs, std::string& why) {
    if (reply == nullptr || size < 48) {
        why = "reply shorter than 48 bytes";
        return std::nullopt;
    }
    // The first byte packs leap (2 bits), version (3) and mode (3): 28 is leap 0, version 3, mode
    // 4, a valid server reply.
    const int leap = reply[0] >> 6;
    const int version = (reply[0] >> 3) & 7;
    const int mode = reply[0] & 7;
    const int stratum = reply[1];
    if (mode != 4) {
        why = "the reply is not from a server (mode " + std::to_string(mode) + ")";
    } else if (version != 3 && version != 4) {
        why = "the reply has NTP version " + std::to_string(version);
    } else if (stratum == 0) {
        std::string code;
        for (int i = 12; i < 16; ++i) {
            // Unprintable bytes become '?', so the code can go into a log line.
            code += reply[i] >= 0x20 && reply[i] < 0x7F ? static_cast<char>(reply[i]) : '?';
        }
        why = "the server refused (kiss-o'-death " + code + ")";
    } else if (stratum > 15) {
        why = "the server is not synchronised (stratum " + std::to_string(stratum) + ")";
    } else if (leap == 3) {
        why = "the server is not synchronised (leap indicator 3)";
    } else if (!std::equal(reply + 24, reply + 32, sent)) {
        why = "the reply does not answer our request";
    } else if (ReadBigEndian32(reply + 40) == 0 && ReadBigEndian32(reply + 44) == 0) {
        why = "the reply carries no time";
    }
    if (!why.empty()) {
        return std::nullopt;
    }
    uint64_t seconds = ReadBigEndian32(reply + 40);
    // The 32-bit count wraps in 2036, so a clear top bit is taken as the later era: 100 becomes
    // 4294967396.
    if (seconds < 0x80000000u) {
        seconds += uint64_t{1} << 32;   // the era that began in 2036
    }
    const uint64_t ms = seconds * 1000 + ((uint64_t{ReadBigEndian32(reply + 44)} * 1000) >> 32);
    if (ms < notBeforeMs) {
        why = "the server's time is before this program was built";
        return std::nullopt;
    }
    return ms;
}

uint64_t NetworkTime::BuildDateMs() {
    // __DATE__ is "Mmm dd yyyy".
    static const uint64_t ms = [] {
        const std::string date = __DATE__;
        const std::string months = "JanFebMarAprMayJunJulAugSepOctNovDec";
        // The position in the packed names gives the month: "Mar" is found at 6, and 6 / 3 + 1 is
        // 3.
        const int month = static_cast<int>(months.find(date.substr(0, 3)) / 3) + 1;
        const int day = std::atoi(date.substr(4, 2).c_str());
        const int year = std::atoi(date.substr(7, 4).c_str());
        const DateTime built = DateTime::FromCivil(year, month, day, 0, 0, 0);
        // 10'000 ticks make a millisecond; counting from 1900 makes the result comparable with
        // CheckReply's.
        return static_cast<uint64_t>((built.ticks - DateTime::NtpEpochTicks) / 10'000);
    }();
    return ms;
}

// Shared by the worker and Poll. Once the worker runs, the fields are touched only under the lock,
// and `done` tells Poll that the other two are final.
struct NetworkTime::Request {
    std::mutex lock;
    bool done = false;
    std::optional<uint64_t> ms;
    std::string why;
};

// Runs on the worker thread and blocks there for the network; it uses no members, so the
// NetworkTime object may be gone by then.
std::optional<uint64_t> NetworkTime::Ask(const std::string& host, uint16_t port, int timeoutMs,
                                         std::array<uint8_t, 48> request, uint64_t notBeforeMs, std::string& why) {
    std::array<uint8_t, 8> sent{};
    std::copy(request.begin() + 40, request.end(), sent.begin());
    rt::UdpSocket socket;
    if (!socket.Connect(host, port, timeoutMs) || !socket.Send(request.data(), request.size())) {
        why = socket.LastError();
        return std::nullopt;
    }
    std::array<uint8_t, 48> reply{};
    const int got = socket.Receive(reply.data(), reply.size());
    socket.Close();
    if (got < 0) {
        why = socket.LastError();
        return std::nullopt;
    }
    return CheckReply(reply.data(), static_cast<size_t>(got), sent.data(), notBeforeMs, why);
}

DateTime NetworkTime::GetNetworkTime() {
    if (asked) {
        return GetCurrentTime();   // one request a run, answered or not
    }
    asked = true;
    InsteadLocalTime = DateTime::UtcNow();
    // initTime and initLocalTime form one base: the corrected time and the device's local time at
    // the same moment. They have to be set together.
    initTime = InsteadLocalTime.AddSeconds(rt::Clock::UtcOffsetSeconds());
    initLocalTime = DateTime::LocalNow();
    TIME_SERVER_URL = rt::Settings::Get("time_server", DefaultServer);
    std::string host;
    uint16_t port = DefaultPort;
    if (TIME_SERVER_URL.empty()) {
        return initTime;   // tests and the desktop by default: nothing is sent, the device clock it is
    }
    pending = std::make_shared<Request>();
    if (!rt::SplitHostPort(TIME_SERVER_URL, DefaultPort, host, port)) {
        // No worker exists yet, so no lock is needed. Marking it done lets the next Poll log the
        // reason and clear it.
        pending->done = true;
        pending->why = "the setting time_server is not \"host\" or \"host:port\"";
        return initTime;
    }
    int timeoutMs = DefaultTimeoutMs;
    const std::string timeoutText = rt::Settings::Get("time_server_timeout_ms");
    if (!timeoutText.empty()) {
        char* end = nullptr;
        const long parsed = std::strtol(timeoutText.c_str(), &end, 10);
        // Trailing text such as "500ms", or a value outside 1 to 60000, falls back to the default.
        timeoutMs = *end == '\0' && parsed > 0 && parsed <= 60000 ? static_cast<int>(parsed) : DefaultTimeoutMs;
    }
    // Client request: version 3, client mode, our clock as the transmit time with a random
    // fraction (the server echoes it, which tells its answer from anything else); the rest zero.
    std::array<uint8_t, 48> request{};
    request[0] = 27;
    const uint64_t nowSeconds = static_cast<uint64_t>(rt::Clock::UtcNowSeconds()) + 2'208'988'800u;
    const uint32_t fraction = std::random_device{}();
    for (int i = 0; i < 4; ++i) {
        // NTP fields are big-endian, so the highest byte goes first.
        request[40 + i] = static_cast<uint8_t>(nowSeconds >> (24 - 8 * i));
        request[44 + i] = static_cast<uint8_t>(fraction >> (24 - 8 * i));
    }
    // Detached: a server that never answers keeps only its own worker waiting, never the game or
    // its exit; the worker writes only into the request it shares.
    std::thread([shared = pending, host, port, timeoutMs, request, notBefore = BuildDateMs()] {
        std::string why;
        const std::optional<uint64_t> ms = Ask(host, port, timeoutMs, request, notBefore, why);
        // Locked only after the network wait, so Poll is held up just for the copying.
        const std::lock_guard<std::mutex> guard(shared->lock);
        shared->ms = ms;
        shared->why = why;
        shared->done = true;
    }).detach();
    return initTime;
}

// Returns how many ticks the current time jumped, once, when a good answer arrives. Waiting,
// failure and nothing pending all give no value.
std::optional<int64_t> NetworkTime::Poll() {
    if (pending == nullptr) {
        return std::nullopt;
    }
    std::optional<uint64_t> ms;
    std::string why;
    {
        const std::lock_guard<std::mutex> guard(pending->lock);
        if (!pending->done) {
            return std::nullopt;
        }
        ms = pending->ms;
        why = pending->why;
    }
    // The guard's scope has to end first: this may free the Request along with its mutex.
    pending.reset();
    if (!ms) {
        SDL_LogDebug(SDL_LOG_CATEGORY_APPLICATION, "network time: %s; using the device clock", why.c_str());
        return std::nullopt;
    }
    // Read before the base moves, so the difference is the correction alone: a server 5 s ahead of
    // the device gives about 50'000'000.
    const DateTime before = GetCurrentTime();
    const DateTime utc{DateTime::NtpEpochTicks + static_cast<int64_t>(*ms) * 10'000};
    initTime = utc.AddSeconds(rt::Clock::UtcOffsetSeconds());
    initLocalTime = DateTime::LocalNow();
    return initTime.ticks - before.ticks;
}

// With initTime 12:00:00 and initLocalTime 11:59:50, a device clock at 12:00:50 gives 12:01:00.
DateTime NetworkTime::GetCurrentTime() const {
    return DateTime{initTime.ticks + (DateTime::LocalNow().ticks - initLocalTime.ticks)};
}
