#include "game/services/BMSUrl.h"

#include "game/app/MessageManage.h"
#include "game/save/PlayerDataManager.h"
#include "runtime/core/Handle.h"
#include "runtime/host/Store.h"

void BMSUrl::AndroidInit() {
    rt::Store& host = rt::Store::Host();
    if (!host.HasActivity()) {
        return;   // outside a host: later requests only store their action
    }
    m_curActivity = &host;
    // Reports arrive by name at this object; once it is gone they have nobody to reach.
    const rt::Handle<BMSUrl> self(this);
    rt::StoreReports reports;
    reports.OnNetwork = [self](const std::string& msg) {
        if (BMSUrl* bridge = self.Get()) bridge->OnNetwork(msg);
    };
    reports.OnAccomplish = [self](const std::string& msg) {
        if (BMSUrl* bridge = self.Get()) bridge->OnAccomplish(msg);
    };
    host.Init(std::move(reports));
}

void BMSUrl::PurcherNX(const std::string& shopID, Action onPurcher) {
    CallBack = std::move(onPurcher);
    if (m_curActivity != nullptr) {
        m_curActivity->PayNX(shopID);
    }
}

void BMSUrl::PurcherConsume(const std::string& shopID, Action onPurcher) {
    CallBack = std::move(onPurcher);
    if (m_curActivity != nullptr) {
        m_curActivity->PayConsume(shopID);
    }
}

void BMSUrl::OnNetwork(const std::string& msg) {
    // The first report only tells that the host is listening.
    if (msg == "0" && isNetWork) {
        Tip(DisconnectTip);
    }
    isNetWork = true;
}

void BMSUrl::OnAccomplish(const std::string& msg) {
    const bool succeeded = msg == "0";
    const bool owned = msg == "7";
    if (!succeeded && !owned) {
        Tip(FailTip);
        return;
    }
    if (CallBack) {
        // A copy: the action may start the next purchase, which replaces CallBack.
        const Action action = CallBack;
        action(SuccessResult);
    }
    Tip(succeeded ? SucceedTip : OwnedTip);
}

void BMSUrl::Tip(const char* text) {
    PlayerDataManager::Initial()->MessageSendText(text);
    MessageManage::Initial()->Send(MessageEnum::NormalTipMessage);
}
