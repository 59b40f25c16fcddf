/*
 * Keeps a handler list per message. Equal handlers are not merged: one registered twice runs twice
 * per Send and needs two Removes.
 */
#include "game/app/MessageManage.h"

#include <algorithm>

void MessageManage::Logon(MessageEnum key, const MessageHandler& handler) {
    messageDic[key].push_back(handler);
}

void MessageManage::Remove(MessageEnum key, const MessageHandler& handler) {
    const auto it = messageDic.find(key);
    if (it == messageDic.end()) {
        return;
    }
    std::vector<MessageHandler>& list = it->second;
    // Searching from the back removes the newest equal entry, so A, B, A becomes A, B.
    const auto last = std::find(list.rbegin(), list.rend(), handler);
    if (last != list.rend()) {
        list.erase(std::next(last).base());
    }
    if (list.empty()) {
        messageDic.erase(it);
    }
}

void MessageManage::Send(MessageEnum key) {
    const auto it = messageDic.find(key);
    if (it == messageDic.end()) {
        return;
    }
    // A copy: handlers that register or remove change later sends, not this one.
    const std::vector<MessageHandler> snapshot = it->second;
    for (const MessageHandler& handler : snapshot) {
        // Tested right before each call, because an earlier handler in this send may have
        // destroyed the object.
        if (handler.Alive()) {
            handler();
        }
    }
}

void MessageManage::Clear() {
    messageDic.clear();
}
