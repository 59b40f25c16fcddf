#pragma once

#include "save/DateTime.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

// Asks a time server (NTP over UDP) for the time on a first run, so that timed rewards are measured
// from a moment the device clock cannot move. Falls back to the device clock without a word.
class NetworkTime {
public:
    static constexpr const char* DefaultServer = "pool.ntp.org";
    static constexpr uint16_t DefaultPort = 123;
    static constexpr int DefaultTimeoutMs = 5000;

    // The one instance, made on first use (under a lock: the only manager that may be reached off
    // the main thread).
    static NetworkTime* GetInstance();

    // Asks the server named by the setting "time_server" ("host" or "host:port"); returns the local
    // wall-clock time and remembers it. The receive time-out is the setting
    // "time_server_timeout_ms" (5000 ms unless set). Never fails.
    DateTime GetNetworkTime();
    // initTime + (device local clock now - initLocalTime): the device clock before any request.
    DateTime GetCurrentTime() const;

    // Server seconds since 1900 from a reply (bytes 40..47), in ms; none for a reply under 48 bytes.
    static std::optional<uint64_t> DecodeReplyMs(const uint8_t* reply, size_t size);

    std::string TIME_SERVER_URL;        // host name of the time server, from the setting
    DateTime initTime;                  // local wall clock got at the last request
    DateTime initLocalTime;             // the device's local clock at that moment
    static inline DateTime InsteadLocalTime;   // device UTC clock at the last failed request

private:
    NetworkTime() = default;
    // Milliseconds since 1900 from the server, or none on any failure (the reason in `why`).
    std::optional<uint64_t> Ask(std::string& why);
};
