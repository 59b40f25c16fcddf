#pragma once

// The purchase line: once true, the tables come from the folder "ModifiedLine".
struct ModifiedLine {
    bool modifiedLine = false;
};
