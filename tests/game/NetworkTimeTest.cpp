/*
 * Tests the network clock against NTP packets built by hand and a responder thread on the loopback
 * interface, so no outside server is needed. Decoding and reply checking are fed bytes directly.
 * The request tests put the responder's address in the settings, start a request, then poll until
 * the answer or a failure comes through. Each test begins from a process reset and a simulated
 * device clock one hour east of UTC, so UTC and local readings can be told apart.
 */
#include "runtime/core/Clock.h"
#include "game/save/DateTime.h"
#include "game/save/NetworkTime.h"
#include "runtime/core/ProcessReset.h"
#include "runtime/io/Settings.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <array>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

// Seconds from 1900-01-01 to 2024-01-01, and to 2030-01-01 (after any build of this program).
constexpr uint32_t Seconds1900To2024 = 3'913'056'000u;
// Still below 2^32 (4,294,967,296), so replies built from it stay in the first NTP era.
constexpr uint32_t Seconds1900To2030 = 4'102'444'800u;

// Builds a minimal server reply of 48 bytes. The transmit time sits at bytes 40 to 47 in network
// order: whole seconds first, then the fraction in units of 1/2^32 second. The originate field at
// bytes 24 to 31 stays zero until a caller fills it.
std::array<uint8_t, 48> Reply(uint32_t seconds, uint32_t fraction) {
    std::array<uint8_t, 48> reply{};
    reply[0] = 0x1C;   // version 3, server mode
    reply[1] = 2;      // stratum
    for (int i = 0; i < 4; ++i) {
        reply[40 + i] = static_cast<uint8_t>(seconds >> (24 - 8 * i));
        reply[44 + i] = static_cast<uint8_t>(fraction >> (24 - 8 * i));
    }
    return reply;
}

// Binds to port 0, so the system picks a free port, which getsockname then reads back in network
// order. The caller owns the descriptor and must close it.
int LoopbackSocket(uint16_t& port) {
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    socklen_t length = sizeof(address);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    // Receiving gives up after two seconds. Without this a responder that is never asked would
    // block forever, and the join in its destructor with it.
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
        // The socket and port are set before the thread starts, since it reads the descriptor
        // through the captured pointer.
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
            // A server copies the request's transmit time into its originate field.
            std::array<uint8_t, 48> answerBytes = reply;
            // A shorter request would leave part of this range unwritten in the buffer.
            if (got >= 48) {
                std::copy(request + 40, request + 48, answerBytes.begin() + 24);
            }
            uint16_t otherPort = 0;
            const int other = LoopbackSocket(otherPort);
            // A datagram from the second socket carries a different source port from the one the
            // client asked, while its content stays the same.
            const int sender = answer == Answer::FromElsewhere ? other : fd;
            // One byte under the full 48 cuts off the end of the transmit fraction.
            const size_t size = answer == Answer::Short ? 47 : 48;
            ::sendto(sender, answerBytes.data(), size, 0, reinterpret_cast<sockaddr*>(&from), length);
            ::close(other);
        });
    }
    // The thread still uses the descriptor until it ends, so the join must come before the close.
    ~Responder() {
        thread.join();
        ::close(fd);
    }
    std::string Address() const { return "127.0.0.1:" + std::to_string(port); }

    // Written by the responder thread before it sends and read by the test's thread, hence atomic.
    // Zero means no request has arrived.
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
        // Waits about five seconds at most (500 turns of 10 ms), well past the 500 ms set above.
        // An empty result can mean a failed request or an exhausted wait, so callers also check
        // that Asking() has turned false.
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
    // The fraction is cut down to whole milliseconds, not rounded: 0x80000000 gives 500 and
    // 0xFFFFFFFF gives 999. A zero time decodes to 0 here; refusing it is left to CheckReply.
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

TEST_F(NetworkTimeTest, OnlyACarefulServersAnswerIsTaken) {
    const uint8_t sent[8] = {0xE9, 0x1, 0x2, 0x3, 0x4, 0x5, 0x6, 0x7};
    // The baseline passes each check, so a refused case below fails only through its own change.
    const auto good = [&] {
        auto reply = Reply(Seconds1900To2030, 0);
        std::copy(sent, sent + 8, reply.begin() + 24);
        return reply;
    };
    struct Case {
        const char* name;
        std::function<void(std::array<uint8_t, 48>&)> change;
        const char* why;   // "" when taken
    };
    // Byte 0 packs two bits of leap indicator, three of version and three of mode: 0x24 is 0, 4, 4
    // and 0xDC is 3, 3, 4. Replacing the top seconds byte 0xF4 with 0xE0 moves 2030 back to May
    // 2019.
    const Case cases[] = {
        {"a server's answer", [](auto&) {}, ""},
        {"version 4", [](auto& r) { r[0] = 0x24; }, ""},
        {"all zeros", [](auto& r) { r.fill(0); }, "mode 0"},
        {"our request echoed", [](auto& r) { r[0] = 0x1B; }, "mode 3"},
        {"version 2", [](auto& r) { r[0] = 0x14; }, "version 2"},
        {"kiss-o'-death", [](auto& r) { r[1] = 0; std::copy_n("RATE", 4, r.begin() + 12); }, "RATE"},
        {"stratum 16", [](auto& r) { r[1] = 16; }, "stratum 16"},
        {"unsynchronised", [](auto& r) { r[0] = 0xDC; }, "leap indicator 3"},
        {"someone else's originate", [](auto& r) { r[31] ^= 1; }, "does not answer"},
        {"no transmit time", [](auto& r) { std::fill(r.begin() + 40, r.end(), 0); }, "no time"},
        {"before the build", [](auto& r) { r[40] = 0xE0; }, "before this program"},
    };
    for (const Case& c : cases) {
        auto reply = good();
        c.change(reply);
        std::string why;
        const auto ms = NetworkTime::CheckReply(reply.data(), reply.size(), sent, NetworkTime::BuildDateMs(), why);
        if (std::string(c.why).empty()) {
            EXPECT_EQ(ms, std::optional<uint64_t>(uint64_t{Seconds1900To2030} * 1000)) << c.name << ": " << why;
        } else {
            EXPECT_EQ(ms, std::nullopt) << c.name;
            // Only a fragment of the reason is matched, so its full wording may change.
            EXPECT_NE(why.find(c.why), std::string::npos) << c.name << ": " << why;
        }
    }
    // Past 2036 the seconds wrap: a small count is the next era.
    auto wrapped = good();
    std::fill(wrapped.begin() + 40, wrapped.begin() + 44, 0);
    // The count is now 1, read as 2^32 + 1 seconds. The build date passed below is 0, so that
    // limit plays no part.
    wrapped[43] = 1;
    std::string why;
    EXPECT_EQ(NetworkTime::CheckReply(wrapped.data(), wrapped.size(), sent, 0, why),
              std::optional<uint64_t>(((uint64_t{1} << 32) + 1) * 1000));
}

TEST_F(NetworkTimeTest, AsksTheServerAndGivesLocalWallClock) {
    Responder server(Answer::Full, Reply(Seconds1900To2030, 0));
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
    // 27 is 0x1B: version 3, client mode.
    EXPECT_EQ(server.requestHeader, 27);
    // 2030-01-01 00:00 UTC, seen on a UTC+1 wall clock.
    EXPECT_EQ(network->initTime, DateTime::FromCivil(2030, 1, 1, 1, 0, 0));
    // Both sides are local times, so the one-hour offset cancels out of the shift.
    EXPECT_EQ(shift, DateTime::FromCivil(2030, 1, 1, 1, 0, 0).ticks - DateTime::FromCivil(2024, 3, 10, 13, 0, 0).ticks);
    EXPECT_FALSE(network->Asking());
    // A run asks once: the player record and the timed tasks both start on the one answer.
    EXPECT_EQ(network->GetNetworkTime(), DateTime::FromCivil(2030, 1, 1, 1, 0, 0));
    EXPECT_TRUE(network->Asked());
    EXPECT_FALSE(network->Asking());

    // From then on the network time runs on with the device clock.
    rt::Clock::Advance(90.0);
    EXPECT_EQ(network->GetCurrentTime(), DateTime::FromCivil(2030, 1, 1, 1, 1, 30));
}

TEST_F(NetworkTimeTest, FailedRequestsFallBackToTheDeviceClock) {
    const DateTime deviceLocal = DateTime::FromCivil(2024, 3, 10, 13, 0, 0);
    const Answer answers[] = {Answer::Short, Answer::FromElsewhere};
    for (const Answer answer : answers) {
        SetUp();   // a fresh run: a run asks once
        // The time itself is acceptable, leaving only the length or the sender as grounds for
        // refusal.
        Responder server(answer, Reply(Seconds1900To2030, 0));
        rt::Settings::Set("time_server", server.Address());
        EXPECT_EQ(AskAndWait(), std::nullopt);
        EXPECT_FALSE(NetworkTime::GetInstance()->Asking());
        EXPECT_EQ(NetworkTime::GetInstance()->GetCurrentTime(), deviceLocal);
        // This fallback holds the UTC reading, an hour behind the local time checked above.
        EXPECT_EQ(NetworkTime::InsteadLocalTime, DateTime::FromCivil(2024, 3, 10, 12, 0, 0));
    }

    // Nobody listening, and a setting that names no server.
    uint16_t closedPort = 0;
    ::close(LoopbackSocket(closedPort));
    // The first port was bound and closed again just before, so its number is valid but nothing
    // answers there. The last entry has a port that is not a number.
    for (const std::string& setting : {"127.0.0.1:" + std::to_string(closedPort), std::string(), std::string("h:x")}) {
        SetUp();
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
        // The index is captured by value because the loop changes it while the threads run.
        threads[i] = std::thread([&seen, i] { seen[i] = NetworkTime::GetInstance(); });
    }
    for (std::thread& t : threads) {
        t.join();
    }
    // The main thread asks only after the joins, so the first calls since the reset came from the
    // four threads.
    for (const auto& instance : seen) {
        EXPECT_EQ(instance.load(), NetworkTime::GetInstance());
    }
}

} // namespace
