#pragma once

#include "runtime/core/ProcessReset.h"
#include "runtime/core/Scene.h"
#include "runtime/core/Time.h"
#include "runtime/io/Resources.h"
#include "runtime/loop/App.h"

#include <gtest/gtest.h>

#include <memory>

// A fresh headless app with an empty start scene as the current one, the source asset folder as
// the package, fresh singletons and time for every test. Step() runs the app's own frame, so a
// test sees the frame order the game runs (clocks, fixed-step accumulator, input at frame end).
class SceneFixture : public ::testing::Test {
protected:
    void SetUp() override {
        rt::ProcessReset::RunAll();
        rt::Resources::SetRoot(ZORVIK_SOURCE_DIR "/assets");
        rt::AppDef def;
        def.headless = true;
        def.assetDir = ZORVIK_SOURCE_DIR "/assets";
        app = std::make_unique<rt::App>(def);
        app->Start();
        scene = &app->GetScene();
    }
    void TearDown() override {
        scene->Clear();
        rt::ProcessReset::RunAll();
        app.reset();
        scene = nullptr;
        rt::Scene::SetCurrent(nullptr);
    }
    // One frame at 60 fps through App::Frame.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            app->Frame();
        }
    }

    std::unique_ptr<rt::App> app;
    rt::Scene* scene = nullptr;
};
