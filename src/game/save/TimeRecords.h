#pragma once

// The day last seen.
struct SavedZeroTime {
    long long savedTime = 0;   // ticks of the local midnight that began it
};

// End of the tutorial tasks' time window.
struct FirstLogon {
    long long firstLogonTime = 0;   // ticks: network time of the first run + 18 h
};
