// "tip WINDOW": opens one window of the popup screen as its sender would (the payload slot filled
// first, then the message), with a typical payload, so the gallery and end-to-end runs reach
// windows that otherwise need a lucky gate, a purchase or a fragment drop.

#include "game/app/MessageEnum.h"
#include "game/app/MessageManage.h"
#include "game/save/PlayerDataManager.h"
#include "game/ui/UIManager.h"
#include "runtime/loop/Driver.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kAwardCar = 6;
constexpr int kAwardWeapon = 7;
constexpr uint8_t kCoinIcon = 1;
constexpr uint8_t kMaterialIcon = 2;

struct Window {
    const char* name;
    std::function<void(PlayerDataManager&)> fill;   // the sender's payload
    MessageEnum message;
};

const std::array<Window, 9>& Windows() {
    static const std::array<Window, 9> windows{{
        {"text", [](PlayerDataManager& p) { p.MessageSendText("Purchase Succeed !"); }, MessageEnum::NormalTipMessage},
        {"coin", [](PlayerDataManager& p) { p.MessageSendDataGoldMat(3000, kCoinIcon); }, MessageEnum::CoinOrMatTipMessage},
        {"material", [](PlayerDataManager& p) { p.MessageSendDataGoldMat(150, kMaterialIcon); }, MessageEnum::CoinOrMatTipMessage},
        {"double", [](PlayerDataManager& p) { p.MessageSendDobbleRewardData(12000, 300); }, MessageEnum::CoinAndMatTipMessage},
        {"fragment", [](PlayerDataManager& p) { p.MessageSendFragMentData("10006"); }, MessageEnum::FragmentTipMessage},
        {"weapon", [](PlayerDataManager& p) { p.MessageGetFragmentWeaponData(50003, kAwardWeapon); }, MessageEnum::FragmentWeaponTipMessage},
        {"car", [](PlayerDataManager& p) { p.MessageGetFragmentWeaponData(10006, kAwardCar); }, MessageEnum::FragmentWeaponTipMessage},
        {"newcar", [](PlayerDataManager& p) { p.MessageSendFragMentData("10008"); }, MessageEnum::FoundNewCar},
        {"buff", [](PlayerDataManager&) {}, MessageEnum::CarWeaponBuffTipMessage},
    }};
    return windows;
}

const Window* FindWindow(const std::string& name) {
    for (const Window& window : Windows()) {
        if (name == window.name) {
            return &window;
        }
    }
    return nullptr;
}

std::string Usage() {
    std::string usage = "expected: tip ";
    for (const Window& window : Windows()) {
        usage += std::string(&window == &Windows().front() ? "" : "|") + window.name;
    }
    return usage;
}

struct TipCommandRegistrar {
    TipCommandRegistrar() {
        rt::Driver::AddCommand("tip", {"tip WINDOW",
            [](const std::vector<std::string>& args) -> std::string {
                return args.size() == 1 && FindWindow(args[0]) != nullptr ? std::string{} : Usage();
            },
            [](rt::App& /*app*/, const std::vector<std::string>& args) -> std::string {
                // As the senders do: open the popup screen (an open one re-runs its Show), then send.
                UIManager::Initial()->UIOpenPanel(UIPanel::UIMessageTips);
                if (UIManager::Initial()->Find(UIPanel::UIMessageTips) == nullptr) {
                    return "UIMessageTips has no template";
                }
                const Window* window = FindWindow(args[0]);
                window->fill(*PlayerDataManager::Initial());
                MessageManage::Initial()->Send(window->message);
                return {};
            }});
    }
};
const TipCommandRegistrar registrar;

} // namespace
