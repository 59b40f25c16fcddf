#pragma once

// Base of every screen model: takes from the tables, once, what its screen will need.
class ModelBase {
public:
    virtual ~ModelBase() = default;
    // Runs once, when the model is registered.
    virtual void Load() {}
    // Never called by the game; for symmetry with Load.
    virtual void UNLoad() {}
};
