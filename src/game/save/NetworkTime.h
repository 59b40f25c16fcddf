#pragma once

#include "save/DateTime.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// Asks a time server (NTP over UDP) for the time on a first run, so that timed rewards are measured
// from a moment the device clock cannot move. The request runs on a worker thread: the first run
// decides at once on the device clock, and the answer, when it comes, moves the clock by the
// difference (Poll). No server is set by default on the desktop, whose clock the system keeps.
class NetworkTime {
public:
    static constexpr const char* DefaultServer = "";
    static constexpr uint16_t DefaultPort = 123;
    static constexpr int DefaultTimeoutMs = 5000;

    // The one instance, made on first use (under a lock: the only manager that may be reached off
    // the main thread).
    static NetworkTime* GetInstance();

    // Starts asking the server named by the setting "time_server" ("host" or "host:port") off the
    // main thread, unless a request is still out, and returns the device's local wall clock at
    // once. The receive time-out is the setting "time_server_timeout_ms" (5000 ms unless set).
    // Never fails.
    DateTime GetNetworkTime();
    // Main thread: takes an answer that has arrived. On a reply the current time follows the
    // server from then on and the result is how far that moved it (ticks); on a failure (one
    // line on the console) or with nothing arrived, none.
    std::optional<int64_t> Poll();
    // A request is out and has not been taken by Poll yet.
    bool Asking() const { return pending != nullptr; }
    // initTime + (device local clock now - initLocalTime): the device clock before any request.
    DateTime GetCurrentTime() const;

    // Server seconds since 1900 from a reply (bytes 40..47), in ms; none for a reply under 48 bytes.
    static std::optional<uint64_t> DecodeReplyMs(const uint8_t* reply, size_t size);

    std::string TIME_SERVER_URL;        // host name of the time server, from the setting
    DateTime initTime;                  // local wall clock got at the last request
    DateTime initLocalTime;             // the device's local clock at that moment
    static inline DateTime InsteadLocalTime;   // device UTC clock at the last failed request

private:
    struct Request;   // shared with the worker that asks

    NetworkTime() = default;
    // Milliseconds since 1900 from the server, or none on any failure (the reason in `why`). Runs
    // on the worker: touches nothing but its arguments.
    static std::optional<uint64_t> Ask(const std::string& host, uint16_t port, int timeoutMs, std::string& why);

    std::shared_ptr<Request> pending;
};
