#pragma once

// The world-boss event, once per player.
struct WorldBossData {
    int hp = 0;                          // the boss's remaining health
    int cd = 0;                          // s before the next challenge
    bool isEndBoss = false;              // the event is over
    bool isOpenBoss = false;             // the event is open
    int openBossRemainingTimeOn = 0;     // s after logonTime at which it opens
    int defeatBoosRemainingTimeOn = 0;   // s after logonTime at which it ends
    long long logonTime = 0;             // Unix s of the first run
    long long recordTime = 0;            // Unix s when cd was last brought up to date
};
