#include "app/AndroidVibrateCtrler.h"
#include "app/Autoplay.h"
#include "app/DriverHooks.h"
#include "app/Main.h"
#include "core/Node.h"
#include "core/Scene.h"
#include "io/Resources.h"
#include "io/Template.h"
#include "loop/Launch.h"

namespace {

// The start scene: the UI canvas, the world camera and the node carrying Main, from the
// "Scene/Start" template; a bare Main node when the template is missing.
void BuildStartScene(rt::Scene& scene) {
    if (const auto start = rt::Resources::Load<rt::Template>("Scene", "Start")) {
        if (rt::Node* root = start->Instantiate(scene); root != nullptr && root->GetComponentInChildren<Main>(true)) {
            return;
        }
    }
    scene.CreateNode("Main")->AddComponent<Main>();
}

} // namespace

int main(int argc, char** argv) {
    RegisterDriverHooks();
    rt::LaunchDef def;
    def.name = "zorvik";
    def.title = "Zorvik";
    def.description = "Zorvik - a 2D physics car-battle game";
    def.buildStartScene = BuildStartScene;
    def.autoplay = RunAutoplay;
    def.autoplayHelp = "A built-in bot plays that many gates";
    def.vibratorClass = AndroidVibrateCtrler::SystemUtilsClass;
    def.version = ZORVIK_VERSION;
    def.storeMark = 0x5A52564B;   // "ZRVK": a database another program marked is never written into
    return rt::Launch(argc, argv, def);
}
