#pragma once

// Adds the game's dumps and commands to the automation driver (dump screens, dump save, ...).
void RegisterDriverHooks();
