#pragma once

#include "runtime/core/Handle.h"
#include "runtime/core/Node.h"
#include "runtime/core/Scene.h"

#include <cxxabi.h>

#include <cstdlib>
#include <string>
#include <typeinfo>

// A single-instance manager that is a component on its own scene object, made on first access
// (a node named after the type, kept across scene loads). If that object is destroyed, the next
// Initial() makes a fresh one.
template <typename T>
class SingletonAutioMono : public rt::Component {
public:
    static T* Initial() {
        if (T* live = instance.Get()) {
            return live;
        }
        rt::Scene* scene = rt::Scene::Current();
        if (scene == nullptr) {
            return nullptr;  // no running app (a plain unit test): nothing to attach to
        }
        rt::Node* node = scene->CreateNode(TypeName());
        T* made = node->AddComponent<T>();
        instance.Reset(made);
        return made;
    }

    static std::string TypeName() {
        int status = 0;
        char* demangled = abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status);
        std::string name = status == 0 && demangled != nullptr ? demangled : typeid(T).name();
        std::free(demangled);
        return name;
    }

private:
    static inline rt::Handle<T> instance;
};
