#pragma once

#include "runtime/core/Component.h"
#include "runtime/core/Handle.h"
#include "runtime/core/Math.h"

namespace rt {
class Camera;
class Node;
} // namespace rt

// The world camera: frames the home view between fights, glides to the cars and zooms out when a
// fight is launched (sending ChangeGame on arrival), then follows the cars' midpoint and zooms
// with their distance until the fight closes.
class CameraMove : public rt::Component {
public:
    rt::Camera* main = nullptr;
    float orgsize = 0.0f;           // orthographic size of the home view
    rt::Vec3 orgsizePos;            // local position of the home view
    rt::Handle<rt::Node> player;    // the cars, taken when a fight is launched
    rt::Handle<rt::Node> enemy;
    rt::Vec3 pos;                   // target position
    bool isCamera = false;          // the opening move is running
    bool isCombat = false;          // following the fight
    float MaxSize = 13.0f;          // largest orthographic size
    float MaiSize = 8.0f;           // smallest orthographic size in a fight

    static constexpr float kApproachSpeed = 20.0f;   // units per second
    // 0.15 of orthographic size per frame at 60 frames per second, counted in game time so that
    // a paused game (an ad) does not zoom on and start the fight behind it.
    static constexpr float kZoomPerSecond = 9.0f;

    // The CameraMove on the scene's main camera, or null.
    static CameraMove* Find();
    // The fight view's size for cars `distance` apart: 8 at 5 or closer, 13 at 10 or farther.
    static float FollowSize(float distance, float minSize = 8.0f, float maxSize = 13.0f);

    // A fight is launched: take both cars from the combat manager and start the opening move.
    void Init();
    // The same with explicit cars (either may be missing).
    void Launch(rt::Node* playerCar, rt::Node* enemyCar);
    void CloseCombat();
    void Restoration();

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    // Midpoint of the cars' x, or the camera's own x with no car.
    float CarsMidX() const;
    bool registered = false;
};
