#pragma once

#include <string>
#include <vector>

namespace rt {

// Whether this machine has a graphics device a GPU renderer could use. Without one (a virtual
// machine, a remote session, a headless server with a virtual display) SDL's GPU renderers fall
// back to a software rasteriser that maps tens of megabytes of libraries and draws every frame
// whole, where our own software target redraws only what changed.
//
// `deviceFolders` are the folders whose entries name a device: the render and card nodes of
// the kernel's graphics drivers, and the nodes of drivers that keep their own.
struct GpuProbeDef {
    std::vector<std::string> deviceFolders{"/dev/dri"};
    std::vector<std::string> devicePrefixes{"renderD", "card"};
    std::vector<std::string> deviceFiles{"/dev/nvidia0", "/dev/nvidiactl"};
};

bool HasGpuDevice(const GpuProbeDef& def = {});

} // namespace rt
