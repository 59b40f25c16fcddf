#pragma once

#include "runtime/core/Clock.h"
#include "runtime/core/ProcessReset.h"
#include "runtime/io/Prefs.h"
#include "runtime/io/Resources.h"
#include "runtime/io/Settings.h"
#include "runtime/io/Template.h"
#include "runtime/loop/App.h"
#include "runtime/loop/Driver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

// The real game from its start scene, on a fresh data folder of its own, with the clock fixed and
// no time server: the same game every run.
class GameRunFixture : public ::testing::Test {
protected:
    // Opens and starts the app of `def` (its assets and start scene are filled in here).
    void OpenGame(rt::AppDef def) {
        dataDir = std::filesystem::temp_directory_path() / ("zorvik-gamerun-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dataDir);
        rt::ProcessReset::RunAll();
        rt::Paths::SetDataDir(dataDir.string());
        rt::Settings::Clear();
        rt::Settings::Load(ZORVIK_ASSETS_DIR);
        rt::Settings::Set("time_server", "");
        rt::Clock::UseSimulated(1767225600.0);
        rt::Clock::SetUtcOffset(0);
        rt::Resources::SetRoot(ZORVIK_ASSETS_DIR);
        def.assetDir = ZORVIK_ASSETS_DIR;
        def.buildStartScene = [](rt::Scene& scene) {
            if (const auto start = rt::Resources::Load<rt::Template>("Scene", "Start")) {
                start->Instantiate(scene);
            }
        };
        app = std::make_unique<rt::App>(def);
        ASSERT_TRUE(app->Open());
        app->Start();
    }
    void TearDown() override {
        if (app) {
            app->Leave();
            app.reset();
        }
        rt::ProcessReset::RunAll();
        rt::Prefs::Close();
        rt::Clock::Reset();
        std::filesystem::remove_all(dataDir);
    }
    // Driver words, as a script gives them.
    void Run(const std::vector<std::string>& words) {
        std::ostringstream sink;
        ASSERT_EQ(rt::Driver::Run(*app, words, sink), "");
    }

    std::filesystem::path dataDir;
    std::unique_ptr<rt::App> app;
};
