/*
 * Builds small device folders under the temp directory and checks that rt::HasGpuDevice tells
 * those with a GPU node from those without.
 */
#include "runtime/loop/GpuProbe.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A device folder as the kernel lays it out, with the nodes each case names.
TEST(GpuProbe, ADeviceNodeOrADriversOwnNodeMeansAGpu) {
    // The process id keeps test runs at the same time from clearing each other's folder.
    const fs::path root = fs::temp_directory_path() / ("zorvik_gpu_" + std::to_string(::getpid()));
    struct Case {
        const char* label;
        std::vector<std::string> nodes;   // made in the device folder
        bool ownNode;                     // the driver's own node exists
        bool gpu;
    };
    const Case cases[] = {
        {"render node", {"renderD128"}, false, true},
        {"card only", {"card0"}, false, true},
        {"other entries only", {"by-path", "fb0"}, false, false},
        {"empty folder", {}, false, false},
        {"driver's own node", {}, true, true},
    };
    for (const Case& c : cases) {
        // Nodes left from the case before would count too: a remaining card0 would turn "other
        // entries only" into a GPU.
        fs::remove_all(root);
        fs::create_directories(root / "dri");
        // The temporary stream creates an empty regular file and closes it at once, so detection
        // here rests on names, not on real devices.
        for (const std::string& node : c.nodes) std::ofstream(root / "dri" / node) << "";
        if (c.ownNode) std::ofstream(root / "nvidia0") << "";
        rt::GpuProbeDef def;
        // The second folder never exists, so each case also covers a missing path.
        def.deviceFolders = {(root / "dri").string(), (root / "missing").string()};
        def.deviceFiles = {(root / "nvidia0").string()};
        EXPECT_EQ(rt::HasGpuDevice(def), c.gpu) << c.label;
    }
    fs::remove_all(root);
}

} // namespace
