#include "save/NetworkTime.h"

#include "core/Clock.h"
#include "core/ProcessReset.h"
#include "host/Udp.h"
#include "io/Settings.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

#include <SDL_log.h>

namespace {

std::atomic<NetworkTime*> instance{nullptr};
std::mutex instanceLock;

const rt::StaticReset resetNetworkTime{[] {
    delete instance.exchange(nullptr);
    NetworkTime::InsteadLocalTime = DateTime{};
}};

uint32_t ReadBigEndian32(const uint8_t* bytes) {
    return (uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) | (uint32_t{bytes[2]} << 8) | uint32_t{bytes[3]};
}

} // namespace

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
    return seconds * 1000 + ((fraction * 1000) >> 32);
}

struct NetworkTime::Request {
    std::mutex lock;
    bool done = false;
    std::optional<uint64_t> ms;
    std::string why;
};

std::optional<uint64_t> NetworkTime::Ask(const std::string& host, uint16_t port, int timeoutMs, std::string& why) {
    // Client request: version 3, client mode; the rest zero.
    std::array<uint8_t, 48> buffer{};
    buffer[0] = 27;
    rt::UdpSocket socket;
    if (!socket.Connect(host, port, timeoutMs) || !socket.Send(buffer.data(), buffer.size())) {
        why = socket.LastError();
        return std::nullopt;
    }
    const int got = socket.Receive(buffer.data(), buffer.size());
    socket.Close();
    if (got < 0) {
        why = socket.LastError();
        return std::nullopt;
    }
    const std::optional<uint64_t> ms = DecodeReplyMs(buffer.data(), static_cast<size_t>(got));
    if (!ms) {
        why = "reply shorter than 48 bytes";
    }
    return ms;
}

DateTime NetworkTime::GetNetworkTime() {
    InsteadLocalTime = DateTime::UtcNow();
    initTime = InsteadLocalTime.AddSeconds(rt::Clock::UtcOffsetSeconds());
    initLocalTime = DateTime::LocalNow();
    if (pending != nullptr) {
        return initTime;
    }
    pending = std::make_shared<Request>();
    TIME_SERVER_URL = rt::Settings::Get("time_server", DefaultServer);
    std::string host;
    uint16_t port = DefaultPort;
    if (TIME_SERVER_URL.empty()) {
        pending.reset();   // tests and the desktop by default: nothing is sent, the device clock it is
        return initTime;
    }
    if (!rt::SplitHostPort(TIME_SERVER_URL, DefaultPort, host, port)) {
        pending->done = true;
        pending->why = "the setting time_server is not \"host\" or \"host:port\"";
        return initTime;
    }
    int timeoutMs = DefaultTimeoutMs;
    const std::string timeoutText = rt::Settings::Get("time_server_timeout_ms");
    if (!timeoutText.empty()) {
        const long parsed = std::strtol(timeoutText.c_str(), nullptr, 10);
        timeoutMs = parsed > 0 && parsed <= 60000 ? static_cast<int>(parsed) : DefaultTimeoutMs;
    }
    // Detached: a server that never answers keeps only its own worker waiting, never the game or
    // its exit; the worker writes only into the request it shares.
    std::thread([request = pending, host, port, timeoutMs] {
        std::string why;
        const std::optional<uint64_t> ms = Ask(host, port, timeoutMs, why);
        const std::lock_guard<std::mutex> guard(request->lock);
        request->ms = ms;
        request->why = why;
        request->done = true;
    }).detach();
    return initTime;
}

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
    pending.reset();
    if (!ms) {
        SDL_LogDebug(SDL_LOG_CATEGORY_APPLICATION, "network time: %s; using the device clock", why.c_str());
        return std::nullopt;
    }
    const DateTime before = GetCurrentTime();
    const DateTime utc{DateTime::NtpEpochTicks + static_cast<int64_t>(*ms) * 10'000};
    initTime = utc.AddSeconds(rt::Clock::UtcOffsetSeconds());
    initLocalTime = DateTime::LocalNow();
    return initTime.ticks - before.ticks;
}

DateTime NetworkTime::GetCurrentTime() const {
    return DateTime{initTime.ticks + (DateTime::LocalNow().ticks - initLocalTime.ticks)};
}
