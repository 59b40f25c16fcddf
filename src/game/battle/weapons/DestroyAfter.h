#pragma once

#include "runtime/core/Component.h"

// Removes its node a while after it first runs: one-shot effects that nobody else cleans up.
//
// Template properties:
//   "lifetime": 1.0   seconds of game time from the first frame
class DestroyAfter : public rt::Component {
public:
    float lifetime = 1.0f;   // s

    void Load(const rt::Props& props) override;
    void Start() override;
};
