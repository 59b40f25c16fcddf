/*
 * Exercises the message bus: handlers are registered as an object plus a method for a message, and
 * Send calls them in turn. Listeners append their name and method to one shared log, so a single
 * comparison checks both which handlers ran and in what order. The cases cover duplicates,
 * removal, changes made during a dispatch, a throwing handler and a receiver that has been
 * destroyed.
 */
#include "SceneFixture.h"

#include "game/app/MessageManage.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Each listener writes to the log it is given, and the name tells two objects with the same method
// apart. Fail logs nothing, because it throws at once.
struct Listener {
    std::vector<std::string>* log = nullptr;
    std::string name;
    void OnA() { log->push_back(name + ".A"); }
    void OnB() { log->push_back(name + ".B"); }
    void Fail() { throw std::runtime_error("handler failed"); }
};

class MessageBus : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        bus = MessageManage::Initial();
    }
    MessageManage* bus = nullptr;
    std::vector<std::string> log;
    Listener first{&log, "first"};
    Listener second{&log, "second"};
};

TEST_F(MessageBus, UnregisteredMessageDoesNothing) {
    bus->Send(MessageEnum::MoneyChange);
    EXPECT_TRUE(bus->messageDic.empty());
}

TEST_F(MessageBus, HandlersRunInRegistrationOrderAndTwiceWhenRegisteredTwice) {
    bus->Logon(MessageEnum::EndGame, &second, &Listener::OnA);
    bus->Logon(MessageEnum::EndGame, &first, &Listener::OnA);
    bus->Logon(MessageEnum::EndGame, &first, &Listener::OnA);
    bus->Send(MessageEnum::EndGame);
    EXPECT_EQ(log, (std::vector<std::string>{"second.A", "first.A", "first.A"}));

    log.clear();
    // One Remove takes away one registration, not every equal one, so first.A still appears once
    // in the next send.
    bus->Remove(MessageEnum::EndGame, &first, &Listener::OnA);
    bus->Send(MessageEnum::EndGame);
    EXPECT_EQ(log, (std::vector<std::string>{"second.A", "first.A"}));
}

TEST_F(MessageBus, RemovalMatchesObjectAndMethodAndDropsEmptyKeys) {
    bus->Logon(MessageEnum::ChangeGame, &first, &Listener::OnA);
    // None of these three removals matches a registration exactly, so the single handler must
    // survive them all.
    bus->Remove(MessageEnum::ChangeGame, &first, &Listener::OnB);   // other method
    bus->Remove(MessageEnum::ChangeGame, &second, &Listener::OnA);  // other object
    bus->Remove(MessageEnum::MoneyChange, &first, &Listener::OnA);  // absent key
    ASSERT_EQ(bus->messageDic.count(MessageEnum::ChangeGame), 1u);
    EXPECT_EQ(bus->messageDic[MessageEnum::ChangeGame].size(), 1u);
    bus->Remove(MessageEnum::ChangeGame, &first, &Listener::OnA);
    // The key itself goes with its last handler; an empty list is not left behind.
    EXPECT_EQ(bus->messageDic.count(MessageEnum::ChangeGame), 0u);
}

// The first handler changes the list for the very message being sent, removing a handler still to
// come and adding a new one.
TEST_F(MessageBus, DispatchUsesTheListAsItStoodWhenSendBegan) {
    struct Remover {
        MessageManage* bus;
        Listener* victim;
        Listener* late;
        void Run() {
            bus->Remove(MessageEnum::PlayerDie, victim, &Listener::OnA);
            bus->Logon(MessageEnum::PlayerDie, late, &Listener::OnB);
        }
    } remover{bus, &second, &first};
    bus->Logon(MessageEnum::PlayerDie, &remover, &Remover::Run);
    bus->Logon(MessageEnum::PlayerDie, &second, &Listener::OnA);
    bus->Send(MessageEnum::PlayerDie);
    // The removed handler still ran; the one added during dispatch waits for the next send.
    EXPECT_EQ(log, (std::vector<std::string>{"second.A"}));
    log.clear();
    // The remover runs again here and registers first.B a second time. The log still holds one
    // entry, because that second copy was added after this dispatch had begun.
    bus->Send(MessageEnum::PlayerDie);
    EXPECT_EQ(log, (std::vector<std::string>{"first.B"}));
}

// The handler before the failure has run and the one after it has not, so one throwing handler
// cuts off those registered later.
TEST_F(MessageBus, AFailingHandlerEndsTheDispatchAndReachesTheSender) {
    bus->Logon(MessageEnum::Revive, &first, &Listener::OnA);
    bus->Logon(MessageEnum::Revive, &first, &Listener::Fail);
    bus->Logon(MessageEnum::Revive, &second, &Listener::OnA);
    EXPECT_THROW(bus->Send(MessageEnum::Revive), std::runtime_error);
    EXPECT_EQ(log, (std::vector<std::string>{"first.A"}));
}

TEST_F(MessageBus, ADestroyedComponentThatForgotToRemoveIsSkipped) {
    struct Screen : rt::Component {
        int calls = 0;
        void Show() { ++calls; }
    };
    rt::Node* node = scene->CreateNode("Screen");
    Screen* screen = node->AddComponent<Screen>();
    bus->Logon(MessageEnum::gateOrStageChange, screen, &Screen::Show);
    bus->Send(MessageEnum::gateOrStageChange);
    EXPECT_EQ(screen->calls, 1);
    // From here on the screen pointer is dangling and must not be read, not even for its call
    // count. The test can therefore only show that the second send returns.
    scene->Destroy(node);
    Step();
    bus->Send(MessageEnum::gateOrStageChange);  // must not touch freed memory
    SUCCEED();
}

} // namespace
