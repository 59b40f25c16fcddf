#include "core/Clock.h"
#include "core/ProcessReset.h"
#include "io/Settings.h"
#include "save/DateTime.h"
#include "save/NetworkTime.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <array>
#include <atomic>
#include <chrono>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

// Seconds from 1900-01-01 to 2024-01-01.
constexpr uint32_t Seconds1900To2024 = 3'913'056'000u;

std::array<uint8_t, 48> Reply(uint32_t seconds, uint32_t fraction) {
    std::array<uint8_t, 48> reply{};
    reply[0] = 0x1C;   // server mode
    for (int i = 0; i < 4; ++i) {
        reply[40 + i] = static_cast<uint8_t>(seconds >> (24 - 8 * i));
        reply[44 + i] = static_cast<uint8_t>(fraction >> (24 - 8 * i));
    }
    return reply;
}

int LoopbackSocket(uint16_t& port) {
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    socklen_t length = sizeof(address);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    timeval timeout{2, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
    return fd;
}

enum class Answer { Full, Short, FromElsewhere };

// A one-request NTP responder on 127.0.0.1, in a thread.
class Responder {
public:
    Responder(Answer answer, std::array<uint8_t, 48> reply) {
        fd = LoopbackSocket(port);
        thread = std::thread([this, answer, reply] {
            uint8_t request[64];
            sockaddr_in from{};
            socklen_t length = sizeof(from);
            const ssize_t got = ::recvfrom(fd, request, sizeof(request), 0, reinterpret_cast<sockaddr*>(&from), &length);
            if (got < 0) {
                return;
            }
            requestSize = static_cast<int>(got);
            requestHeader = request[0];
            uint16_t otherPort = 0;
            const int other = LoopbackSocket(otherPort);
            const int sender = answer == Answer::FromElsewhere ? other : fd;
            const size_t size = answer == Answer::Short ? 47 : 48;
            ::sendto(sender, reply.data(), size, 0, reinterpret_cast<sockaddr*>(&from), length);
            ::close(other);
        });
    }
    ~Responder() {
        thread.join();
        ::close(fd);
    }
    std::string Address() const { return "127.0.0.1:" + std::to_string(port); }

    std::atomic<int> requestSize{0};
    std::atomic<int> requestHeader{0};

private:
    int fd = -1;
    uint16_t port = 0;
    std::thread thread;
};

class NetworkTimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        rt::ProcessReset::RunAll();
        // 2024-03-10 12:00:00 UTC on the device, an hour east of UTC.
        rt::Clock::UseSimulated(1710072000.0);
        rt::Clock::SetUtcOffset(3600);
        rt::Settings::Set("time_server_timeout_ms", "500");
    }
    void TearDown() override {
        rt::ProcessReset::RunAll();
        rt::Clock::Reset();
    }
    // Asks, then takes the answer as the frames would: what Poll gave when the request came back.
    static std::optional<int64_t> AskAndWait() {
        NetworkTime* network = NetworkTime::GetInstance();
        network->GetNetworkTime();
        for (int i = 0; i < 500 && network->Asking(); ++i) {
            if (const std::optional<int64_t> shift = network->Poll()) {
                return shift;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return std::nullopt;
    }
};

TEST_F(NetworkTimeTest, DecodesTheTransmitTimestamp) {
    struct Case {
        uint32_t seconds;
        uint32_t fraction;
        uint64_t ms;
    };
    const Case cases[] = {
        {Seconds1900To2024, 0, uint64_t{Seconds1900To2024} * 1000},
        {Seconds1900To2024, 0x80000000u, uint64_t{Seconds1900To2024} * 1000 + 500},
        {0xFFFFFFFFu, 0xFFFFFFFFu, uint64_t{0xFFFFFFFFu} * 1000 + 999},
        {0, 0, 0},
    };
    for (const Case& c : cases) {
        const auto reply = Reply(c.seconds, c.fraction);
        EXPECT_EQ(NetworkTime::DecodeReplyMs(reply.data(), reply.size()), c.ms);
        EXPECT_EQ(NetworkTime::DecodeReplyMs(reply.data(), 47), std::nullopt);
    }
}

TEST_F(NetworkTimeTest, AsksTheServerAndGivesLocalWallClock) {
    Responder server(Answer::Full, Reply(Seconds1900To2024, 0));
    rt::Settings::Set("time_server", server.Address());

    NetworkTime* network = NetworkTime::GetInstance();
    // The device clock at once; the answer moves it back by its difference when it arrives.
    EXPECT_EQ(network->GetNetworkTime(), DateTime::FromCivil(2024, 3, 10, 13, 0, 0));
    const std::optional<int64_t> shift = [&] {
        for (int i = 0; i < 500; ++i) {
            if (const std::optional<int64_t> got = network->Poll()) {
                return got;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return std::optional<int64_t>{};
    }();
    EXPECT_EQ(server.requestSize, 48);
    EXPECT_EQ(server.requestHeader, 27);
    // 2024-01-01 00:00 UTC, seen on a UTC+1 wall clock.
    EXPECT_EQ(network->initTime, DateTime::FromCivil(2024, 1, 1, 1, 0, 0));
    EXPECT_EQ(shift, DateTime::FromCivil(2024, 1, 1, 1, 0, 0).ticks - DateTime::FromCivil(2024, 3, 10, 13, 0, 0).ticks);
    EXPECT_FALSE(network->Asking());

    // From then on the network time runs on with the device clock.
    rt::Clock::Advance(90.0);
    EXPECT_EQ(network->GetCurrentTime(), DateTime::FromCivil(2024, 1, 1, 1, 1, 30));
}

TEST_F(NetworkTimeTest, FailedRequestsFallBackToTheDeviceClock) {
    const DateTime deviceLocal = DateTime::FromCivil(2024, 3, 10, 13, 0, 0);
    const Answer answers[] = {Answer::Short, Answer::FromElsewhere};
    for (const Answer answer : answers) {
        Responder server(answer, Reply(Seconds1900To2024, 0));
        rt::Settings::Set("time_server", server.Address());
        EXPECT_EQ(AskAndWait(), std::nullopt);
        EXPECT_FALSE(NetworkTime::GetInstance()->Asking());
        EXPECT_EQ(NetworkTime::GetInstance()->GetCurrentTime(), deviceLocal);
        EXPECT_EQ(NetworkTime::InsteadLocalTime, DateTime::FromCivil(2024, 3, 10, 12, 0, 0));
    }

    // Nobody listening, and a setting that names no server.
    uint16_t closedPort = 0;
    ::close(LoopbackSocket(closedPort));
    for (const std::string& setting : {"127.0.0.1:" + std::to_string(closedPort), std::string(), std::string("h:x")}) {
        rt::Settings::Set("time_server", setting);
        EXPECT_EQ(AskAndWait(), std::nullopt) << setting;
        EXPECT_FALSE(NetworkTime::GetInstance()->Asking()) << setting;
        EXPECT_EQ(NetworkTime::GetInstance()->GetCurrentTime(), deviceLocal) << setting;
    }
}

TEST_F(NetworkTimeTest, BeforeAnyRequestTheCurrentTimeIsTheDeviceClock) {
    EXPECT_EQ(NetworkTime::GetInstance()->GetCurrentTime(), DateTime::FromCivil(2024, 3, 10, 13, 0, 0));
    // One instance, also when asked from several threads at once.
    rt::ProcessReset::RunAll();
    std::atomic<NetworkTime*> seen[4] = {};
    std::thread threads[4];
    for (int i = 0; i < 4; ++i) {
        threads[i] = std::thread([&seen, i] { seen[i] = NetworkTime::GetInstance(); });
    }
    for (std::thread& t : threads) {
        t.join();
    }
    for (const auto& instance : seen) {
        EXPECT_EQ(instance.load(), NetworkTime::GetInstance());
    }
}

} // namespace
