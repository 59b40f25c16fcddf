#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace rt {

// Splits "host", "host:port", "[v6 address]:port" or a bare v6 address. False for an empty host or
// a port that is not 1..65535.
bool SplitHostPort(const std::string& text, uint16_t defaultPort, std::string& host, uint16_t& port);

// A datagram socket connected to one peer, with a receive time-out. Blocking; main thread or a
// worker, never shared between threads.
class UdpSocket {
public:
    UdpSocket() = default;
    ~UdpSocket();
    UdpSocket(const UdpSocket&) = delete;
    UdpSocket& operator=(const UdpSocket&) = delete;

    // Resolves `host` by name, takes the first address returned and connects to it on `port`.
    bool Connect(const std::string& host, uint16_t port, int receiveTimeoutMs);
    bool Send(const void* data, size_t size);
    // Bytes of the next datagram from the connected peer, or -1 on time-out, error, or a datagram
    // from anyone else.
    int Receive(void* buffer, size_t capacity);
    void Close();

    bool IsOpen() const { return fd >= 0; }
    // Why the last call failed, for one log line.
    const std::string& LastError() const { return lastError; }

private:
    int fd = -1;
    std::string lastError;
    alignas(8) unsigned char peer[128] = {};   // sockaddr_storage of the peer
    unsigned int peerLength = 0;
};

} // namespace rt
