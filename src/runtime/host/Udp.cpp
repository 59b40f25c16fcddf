/*
 * Splits server addresses into host and port, and exchanges datagrams with a single peer over a
 * blocking POSIX socket. Connect resolves the host, opens the descriptor and stores the peer's
 * address; Send and Receive then work on that descriptor and fail when there is none. A failing
 * call leaves its reason in lastError, which later successes do not clear.
 */
#include "runtime/host/Udp.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace rt {

namespace {

bool ParsePort(const std::string& text, uint16_t& port) {
    // Five characters at most keep the value below 100000, so the sum cannot overflow an int;
    // "00080" passes as 80.
    if (text.empty() || text.size() > 5) {
        return false;
    }
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
        value = value * 10 + (c - '0');
    }
    if (value < 1 || value > 65535) {
        return false;
    }
    // Written only after every check, so a refused text leaves the caller's port as it was.
    port = static_cast<uint16_t>(value);
    return true;
}

// Compares family, port and address as stored, both in network byte order, so nothing needs
// converting. Families other than IPv4 and IPv6 never match.
bool SameAddress(const sockaddr* a, const sockaddr* b) {
    if (a->sa_family != b->sa_family) {
        return false;
    }
    if (a->sa_family == AF_INET) {
        const auto* x = reinterpret_cast<const sockaddr_in*>(a);
        const auto* y = reinterpret_cast<const sockaddr_in*>(b);
        return x->sin_port == y->sin_port && x->sin_addr.s_addr == y->sin_addr.s_addr;
    }
    if (a->sa_family == AF_INET6) {
        const auto* x = reinterpret_cast<const sockaddr_in6*>(a);
        const auto* y = reinterpret_cast<const sockaddr_in6*>(b);
        return x->sin6_port == y->sin6_port && std::memcmp(&x->sin6_addr, &y->sin6_addr, sizeof(in6_addr)) == 0;
    }
    return false;
}

} // namespace

bool SplitHostPort(const std::string& text, uint16_t defaultPort, std::string& host, uint16_t& port) {
    port = defaultPort;
    // For "[::1]:7000" the bracket closes at index 4, so host is "::1" and rest is ":7000". With
    // "[::1]" rest is empty and the default port stands.
    if (!text.empty() && text.front() == '[') {
        const size_t close = text.find(']');
        if (close == std::string::npos) {
            return false;
        }
        host = text.substr(1, close - 1);
        const std::string rest = text.substr(close + 1);
        if (!rest.empty() && (rest.front() != ':' || !ParsePort(rest.substr(1), port))) {
            return false;
        }
        return !host.empty();
    }
    const size_t colon = text.find(':');
    // Exactly one colon means host:port, and then the port is required: "name:" fails. Two or
    // more, as in "::1", fall through and the whole text is the host.
    if (colon != std::string::npos && text.find(':', colon + 1) == std::string::npos) {
        host = text.substr(0, colon);
        return !host.empty() && ParsePort(text.substr(colon + 1), port);
    }
    host = text;   // a name, a v4 address, or a bare v6 address
    return !host.empty();
}

UdpSocket::~UdpSocket() {
    Close();
}

bool UdpSocket::Connect(const std::string& host, uint16_t port, int receiveTimeoutMs) {
    // Drops any earlier connection first, so its descriptor does not leak and a failed Connect
    // leaves the socket closed.
    Close();
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_DGRAM;
    hints.ai_protocol = IPPROTO_UDP;
    addrinfo* found = nullptr;
    const int rc = ::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found);
    if (rc != 0 || found == nullptr) {
        lastError = "cannot resolve " + host + ": " + ::gai_strerror(rc);
        return false;
    }
    // The first address only: the caller asked this server, not whichever answers.
    const addrinfo* first = found;
    fd = ::socket(first->ai_family, first->ai_socktype | SOCK_CLOEXEC, first->ai_protocol);
    if (fd < 0) {
        lastError = std::string("cannot open a socket: ") + std::strerror(errno);
        ::freeaddrinfo(found);
        return false;
    }
    timeval timeout{};
    // 2500 ms becomes 2 s and 500000 us. A time-out of 0 makes receives wait without limit.
    timeout.tv_sec = receiveTimeoutMs / 1000;
    timeout.tv_usec = (receiveTimeoutMs % 1000) * 1000;
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
    // Copied because the resolver's list is freed below, while Receive still compares senders with
    // it.
    std::memcpy(peer, first->ai_addr, first->ai_addrlen);
    peerLength = static_cast<unsigned int>(first->ai_addrlen);
    // On a datagram socket this sends nothing: it fixes the destination for send, so success does
    // not show that the peer is there.
    const bool connected = ::connect(fd, first->ai_addr, first->ai_addrlen) == 0;
    ::freeaddrinfo(found);
    if (!connected) {
        lastError = std::string("cannot connect: ") + std::strerror(errno);
        Close();
        return false;
    }
    return true;
}

bool UdpSocket::Send(const void* data, size_t size) {
    if (fd < 0) {
        lastError = "socket not open";
        return false;
    }
    ssize_t sent = -1;
    do {
        sent = ::send(fd, data, size, 0);
    } while (sent < 0 && errno == EINTR);
    if (sent != static_cast<ssize_t>(size)) {
        lastError = std::string("cannot send: ") + std::strerror(errno);
        return false;
    }
    return true;
}

int UdpSocket::Receive(void* buffer, size_t capacity) {
    if (fd < 0) {
        lastError = "socket not open";
        return -1;
    }
    sockaddr_storage from{};
    socklen_t fromLength = sizeof(from);
    ssize_t got = -1;
    do {
        // recvfrom overwrites the length with the sender's real one, so each retry after a signal
        // starts from the full size again.
        fromLength = sizeof(from);
        got = ::recvfrom(fd, buffer, capacity, 0, reinterpret_cast<sockaddr*>(&from), &fromLength);
    } while (got < 0 && errno == EINTR);
    if (got < 0) {
        // The receive time-out set in Connect shows up as one of these two codes.
        lastError = (errno == EAGAIN || errno == EWOULDBLOCK) ? std::string("no reply in time")
                                                                : std::string("cannot receive: ") + std::strerror(errno);
        return -1;
    }
    // The datagram is already consumed and its bytes are in the buffer, so on -1 the caller must
    // ignore the contents.
    if (!SameAddress(reinterpret_cast<const sockaddr*>(&from), reinterpret_cast<const sockaddr*>(peer))) {
        lastError = "reply from another address";
        return -1;
    }
    return static_cast<int>(got);
}

void UdpSocket::Close() {
    if (fd >= 0) {
        ::close(fd);
        // Marks the socket closed, so a second Close, or the destructor after one, does nothing.
        fd = -1;
    }
}

} // namespace rt
