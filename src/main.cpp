/*
 * Registers the driver hooks, fills a launch definition with the game's names, start scene
 * builder, autoplay bot and version, then hands it with the command line to rt::Launch, whose
 * result becomes the process exit code.
 */
#include "game/app/AndroidVibrateCtrler.h"
#include "game/app/Autoplay.h"
#include "game/app/DriverHooks.h"
#include "game/app/Main.h"
#include "runtime/loop/Launch.h"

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
