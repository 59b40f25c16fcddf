#pragma once

// The bonus round's length and cool-down.
struct Interest {
    int number = 0;            // s, length of a bonus round; at least 30 after loading
    int day = 0;               // yyyyMMdd of the record's creation
    int residueTime = 0;       // s before the next bonus round may start
    long long recordTime = 0;  // Unix s when residueTime was last brought up to date
    int interest = 0;          // InterestEnum of the next round
};
