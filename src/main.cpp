#include "app/Main.h"
#include "app/Autoplay.h"
#include "app/DriverHooks.h"
#include "core/Scene.h"
#include "loop/Launch.h"

int main(int argc, char** argv) {
    RegisterDriverHooks();
    rt::LaunchDef def;
    def.buildStartScene = [](rt::Scene& scene) { scene.CreateNode("Main")->AddComponent<Main>(); };
    def.autoplay = RunAutoplay;
    return rt::Launch(argc, argv, def);
}
