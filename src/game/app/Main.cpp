#include "app/Main.h"

#include "app/ModelManager.h"
#include "app/ResourcesManager.h"
#include "core/ComponentRegistry.h"
#include "core/Time.h"

RT_REGISTER_COMPONENT(Main);

IVibrateCtrler* Main::InitPlatformVibrate() {
    return nullptr;
}

void Main::Awake() {
    rt::Time::targetFrameRate = 60;
    rt::Time::fixedDeltaTime = 0.016666668f;
    ResourcesManager::Initial();
    ModelManager::Initial()->RegisterAll();
}

void Main::Start() {
}

void Main::Update() {
}

void Main::FixedUpdate() {
    min -= rt::Time::fixedDeltaTime;
    if (min <= 0.0f) {
        min = 60.0f;
    }
}

void Main::OnApplicationPause(bool /*paused*/) {
}

void Main::OnDestroy() {
}
