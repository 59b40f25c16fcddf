#include "save/NetworkTime.h"

#include "core/Clock.h"
#include "core/ProcessReset.h"
#include "host/Udp.h"
#include "io/Settings.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>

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

std::optional<uint64_t> NetworkTime::Ask(std::string& why) {
    TIME_SERVER_URL = rt::Settings::Get("time_server", DefaultServer);
    std::string host;
    uint16_t port = DefaultPort;
    if (TIME_SERVER_URL.empty()) {
        why = "no time server is set";   // tests and offline builds: nothing is sent
        return std::nullopt;
    }
    if (!rt::SplitHostPort(TIME_SERVER_URL, DefaultPort, host, port)) {
        why = "the setting time_server is not \"host\" or \"host:port\"";
        return std::nullopt;
    }
    int timeoutMs = DefaultTimeoutMs;
    const std::string timeoutText = rt::Settings::Get("time_server_timeout_ms");
    if (!timeoutText.empty()) {
        const long parsed = std::strtol(timeoutText.c_str(), nullptr, 10);
        timeoutMs = parsed > 0 && parsed <= 60000 ? static_cast<int>(parsed) : DefaultTimeoutMs;
    }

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
    std::string why;
    const std::optional<uint64_t> ms = Ask(why);
    if (ms) {
        const DateTime utc{DateTime::NtpEpochTicks + static_cast<int64_t>(*ms) * 10'000};
        initTime = utc.AddSeconds(rt::Clock::UtcOffsetSeconds());
        initLocalTime = DateTime::LocalNow();
        return initTime;
    }
    // The player sees nothing; the console gets one line.
    std::fprintf(stderr, "network time: %s; using the device clock\n", why.c_str());
    InsteadLocalTime = DateTime::UtcNow();
    initTime = InsteadLocalTime.AddSeconds(rt::Clock::UtcOffsetSeconds());
    initLocalTime = DateTime::LocalNow();
    return initTime;
}

DateTime NetworkTime::GetCurrentTime() const {
    return DateTime{initTime.ticks + (DateTime::LocalNow().ticks - initLocalTime.ticks)};
}
