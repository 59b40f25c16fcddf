#pragma once

#include "runtime/core/Component.h"

class IVibrateCtrler;

// The start component: brings every manager up in its fixed order, opens the first screens and
// drives the frame clocks (ad pacing every frame, the day check once a minute, the countdowns
// every physics step). Saves when the app is paused and when it is removed.
class Main : public rt::Component {
public:
    float min = 60.0f;   // seconds until the next daily-reset check

    // The vibration controller for this platform.
    virtual IVibrateCtrler* InitPlatformVibrate();

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

private:
    bool ready = false;   // every manager came up; false when a data file was broken
};

// The start scene: the UI canvas, the world camera and the node carrying Main, from the
// "Scene/Start" template; a bare Main node when the template is missing.
void BuildStartScene(rt::Scene& scene);
