#pragma once

#include "data/JsonRecord.h"

// The purchase line: once true, the tables come from the folder "ModifiedLine".
struct ModifiedLine {
    bool modifiedLine = false;
};

ZORVIK_JSON_RECORD(ModifiedLine, modifiedLine)
