#pragma once

#include "core/ProcessReset.h"
#include "core/Scene.h"
#include "core/Time.h"
#include "io/Resources.h"

#include <gtest/gtest.h>

#include <memory>

// A fresh scene as the current one, the source asset folder as the package, fresh singletons
// and time for every test. Step() runs one frame in the app loop's order.
class SceneFixture : public ::testing::Test {
protected:
    void SetUp() override {
        rt::ProcessReset::RunAll();
        rt::Time::Reset();
        rt::Resources::SetRoot(ZORVIK_SOURCE_DIR "/assets");
        scene = std::make_unique<rt::Scene>();
        rt::Scene::SetCurrent(scene.get());
    }
    void TearDown() override {
        scene->Clear();
        rt::ProcessReset::RunAll();
        scene.reset();
        rt::Scene::SetCurrent(nullptr);
    }
    // One frame at 60 fps: starts, one physics step, Update, scheduler, LateUpdate, destroys.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            const float dt = 1.0f / 60.0f;
            rt::Time::unscaledDeltaTime = dt;
            rt::Time::deltaTime = dt * rt::Time::timeScale;
            rt::Time::unscaledTime += dt;
            rt::Time::time += rt::Time::deltaTime;
            ++rt::Time::frameCount;
            scene->RunStarts();
            if (rt::Time::timeScale > 0.0f) {
                scene->FixedUpdate(rt::Time::fixedDeltaTime);
            }
            scene->RunStarts();
            scene->Update();
            scene->RunScheduler();
            scene->LateUpdate();
            scene->FlushDestroys();
        }
    }

    std::unique_ptr<rt::Scene> scene;
};
