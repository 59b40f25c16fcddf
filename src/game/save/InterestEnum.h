#pragma once

// What the next bonus round pays.
enum class InterestEnum {
    Money = 0,
    Strengthen = 1,   // material
};
