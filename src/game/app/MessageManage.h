#pragma once

#include "game/app/MessageEnum.h"
#include "game/app/Singleton.h"
#include "runtime/core/Handle.h"

#include <array>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <vector>

// One registration: an object and one of its parameterless methods. Two handlers are equal when
// both the object and the method are the same.
class MessageHandler {
public:
    template <typename C>
    static MessageHandler Of(C* object, void (C::*method)()) {
        MessageHandler h;
        h.object = object;
        h.type = std::type_index(typeid(C));
        static_assert(sizeof(method) <= sizeof(h.methodBytes));
        std::memcpy(h.methodBytes.data(), &method, sizeof(method));
        h.call = [object, method] { (object->*method)(); };
        if constexpr (std::is_base_of_v<rt::Object, C>) {
            // A handler whose object was destroyed without removing itself is skipped, not run.
            h.hasLife = true;
            h.life = object->Token();
        }
        return h;
    }

    bool operator==(const MessageHandler& other) const {
        return object == other.object && type == other.type && methodBytes == other.methodBytes;
    }
    bool Alive() const {
        if (!hasLife) return true;
        const auto token = life.lock();
        return token && token->alive;
    }
    void operator()() const { call(); }

private:
    MessageHandler() : type(typeid(void)) {}

    const void* object = nullptr;
    std::type_index type;
    std::array<unsigned char, 2 * sizeof(void*)> methodBytes{};
    std::function<void()> call;
    bool hasLife = false;
    std::weak_ptr<rt::LifeToken> life;
};

// The process-wide message bus: a sender names a message and every handler registered for it
// runs at once, in registration order.
class MessageManage : public Singleton<MessageManage> {
public:
    // A key is present only while its list is non-empty.
    std::map<MessageEnum, std::vector<MessageHandler>> messageDic;

    void Logon(MessageEnum key, const MessageHandler& handler);
    void Remove(MessageEnum key, const MessageHandler& handler);
    // Runs the handlers as the list stood when Send began. A handler that fails (throws) ends
    // the dispatch and the failure reaches the sender.
    void Send(MessageEnum key);
    void Clear();

    template <typename C>
    void Logon(MessageEnum key, C* object, void (C::*method)()) {
        Logon(key, MessageHandler::Of(object, method));
    }
    template <typename C>
    void Remove(MessageEnum key, C* object, void (C::*method)()) {
        Remove(key, MessageHandler::Of(object, method));
    }
};

// One registration held by its owner: made by Join, removed by Leave or when the holder goes.
class MessageSubscription {
public:
    MessageSubscription() = default;
    ~MessageSubscription() { Leave(); }
    MessageSubscription(const MessageSubscription&) = delete;
    MessageSubscription& operator=(const MessageSubscription&) = delete;

    template <typename C>
    void Join(MessageEnum key_, C* object, void (C::*method)()) {
        Leave();
        key = key_;
        handler = std::make_unique<MessageHandler>(MessageHandler::Of(object, method));
        MessageManage::Initial()->Logon(key, *handler);
    }
    void Leave() {
        if (handler) {
            MessageManage::Initial()->Remove(key, *handler);
            handler.reset();
        }
    }

private:
    MessageEnum key{};
    std::unique_ptr<MessageHandler> handler;
};
