#pragma once

// Today's quest: 30 fights in a mystery-shop day.
struct DailyQuestMission {
    int count = 0;             // fights counted today
    bool isComplete = false;
    bool isReceive = false;    // reward collected
};
