/*
 * Tests the host:port parser with a table of inputs, and the UDP client socket against real
 * sockets on the loopback interface. BoundSocket supplies a server socket and its port; the client
 * then meets a peer that echoes, one that stays silent, and a port nobody holds. Results are told
 * apart by return value, error text and elapsed time.
 */
#include "runtime/host/Udp.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <chrono>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

struct SplitCase {
    const char* text;
    bool ok;
    const char* host;
    uint16_t port;
};

TEST(UdpTest, SplitHostPort) {
    const SplitCase cases[] = {
        {"time.example.org", true, "time.example.org", 123},
        {"127.0.0.1:4123", true, "127.0.0.1", 4123},
        {"[::1]:5000", true, "::1", 5000},
        {"[::1]", true, "::1", 123},
        {"::1", true, "::1", 123},
        {"host:0", false, "", 0},
        {"host:65536", false, "", 0},
        {"host:12x", false, "", 0},
        {":123", false, "", 0},
        {"", false, "", 0},
        {"[::1", false, "", 0},
    };
    for (const SplitCase& c : cases) {
        std::string host;
        uint16_t port = 0;
        // 123 is the default port: "time.example.org" names none and gets it, while "host:65536"
        // is one past what uint16_t holds and is refused.
        EXPECT_EQ(rt::SplitHostPort(c.text, 123, host, port), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(host, c.host) << c.text;
            EXPECT_EQ(port, c.port) << c.text;
        }
    }
}

// A loopback socket on a free port.
int BoundSocket(uint16_t& port) {
    // The caller owns the returned descriptor and has to close it. The port stays 0 in the zeroed
    // address, which lets the kernel choose one; getsockname then reads the choice back.
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    socklen_t length = sizeof(address);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    return fd;
}

TEST(UdpTest, ExchangesWithThePeerAndTimesOut) {
    uint16_t port = 0;
    const int server = BoundSocket(port);
    // The socket is bound before this thread starts, so a ping sent before recvfrom runs waits in
    // the kernel's queue. The thread answers one datagram and ends.
    std::thread echo([server] {
        char buffer[64];
        sockaddr_in from{};
        socklen_t length = sizeof(from);
        const ssize_t got = ::recvfrom(server, buffer, sizeof(buffer), 0, reinterpret_cast<sockaddr*>(&from), &length);
        if (got > 0) {
            ::sendto(server, buffer, static_cast<size_t>(got), 0, reinterpret_cast<sockaddr*>(&from), length);
        }
    });

    rt::UdpSocket socket;
    ASSERT_TRUE(socket.Connect("127.0.0.1", port, 2000)) << socket.LastError();
    ASSERT_TRUE(socket.Send("ping", 4));
    char reply[16] = {};
    EXPECT_EQ(socket.Receive(reply, sizeof(reply)), 4);
    EXPECT_EQ(std::string(reply, 4), "ping");
    echo.join();

    // Nobody answers now: the receive gives up after its time-out.
    rt::UdpSocket quiet;
    // The server socket is still open though its thread has ended, so the ping is queued unread
    // and the client runs into its 150 ms limit instead of a refusal.
    ASSERT_TRUE(quiet.Connect("127.0.0.1", port, 150));
    ASSERT_TRUE(quiet.Send("ping", 4));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(quiet.Receive(reply, sizeof(reply)), -1);
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, std::chrono::milliseconds(120));
    EXPECT_LT(waited, std::chrono::milliseconds(2000));
    EXPECT_EQ(quiet.LastError(), "no reply in time");
    ::close(server);
}

TEST(UdpTest, ClosedPortIsRefusedAtOnce) {
    uint16_t port = 0;
    ::close(BoundSocket(port));
    rt::UdpSocket socket;
    EXPECT_EQ(socket.Receive(nullptr, 0), -1);
    EXPECT_EQ(socket.LastError(), "socket not open");
    ASSERT_TRUE(socket.Connect("127.0.0.1", port, 3000));
    ASSERT_TRUE(socket.Send("ping", 4));
    char reply[8];
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(socket.Receive(reply, sizeof(reply)), -1);
    // Far below the 3000 ms time-out, so this passes only if the refusal itself ended the wait.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000));
}

} // namespace
