#pragma once

#include "game/save/DateTime.h"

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
    // main thread, once a run, and returns the device's local wall clock at once (a later call
    // sends nothing and returns GetCurrentTime). The receive time-out is the setting "time_server_timeout_ms" (5000 ms unless
    // set). Never fails.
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
    // What a careful SNTP client takes from a reply to a request whose transmit timestamp was
    // `sent` (8 bytes): a server-mode answer (mode 4) of version 3 or 4, synchronised (leap
    // indicator not 3), stratum 1 to 15 (0 is a kiss-o'-death), our timestamp echoed as its
    // originate, and a transmit time that is set and not before `notBeforeMs` (ms since 1900).
    // The server's ms since 1900 (timestamps past 2036 read in the next era), or none with why.
    static std::optional<uint64_t> CheckReply(const uint8_t* reply, size_t size, const uint8_t* sent,
                                              uint64_t notBeforeMs, std::string& why);
    // The earliest time a server may give: the day this program was built, in ms since 1900.
    static uint64_t BuildDateMs();
    // Whether this run has asked already (a first run asks once), sent or not.
    bool Asked() const { return asked; }

    std::string TIME_SERVER_URL;        // host name of the time server, from the setting
    DateTime initTime;                  // local wall clock got at the last request
    DateTime initLocalTime;             // the device's local clock at that moment
    static inline DateTime InsteadLocalTime;   // device UTC clock at the last failed request

private:
    struct Request;   // shared with the worker that asks

    NetworkTime() = default;
    // Milliseconds since 1900 from the server, or none on any failure (the reason in `why`). Runs
    // on the worker: touches nothing but its arguments. `request` is the 48 bytes to send.
    static std::optional<uint64_t> Ask(const std::string& host, uint16_t port, int timeoutMs,
                                       std::array<uint8_t, 48> request, uint64_t notBeforeMs, std::string& why);

    std::shared_ptr<Request> pending;
    bool asked = false;
};
