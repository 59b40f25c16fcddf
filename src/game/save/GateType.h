#pragma once

// Result mark of a gate in the current row of five.
enum class GateType {
    Done = 0,      // not played in this row
    Victory = 1,
    Fall = 2,
    Draw = 3,
};
