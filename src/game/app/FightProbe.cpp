/*
 * Turns repeated looks at the two cars into fight-time totals. Begin clears everything, the first
 * Sample that finds both cars records their heights as the baseline, and each sample adds its
 * whole `seconds` to the totals whose condition holds at that instant, so precision follows the
 * sampling interval. Tilt and OnTop keep no state; Summary only rounds what has been gathered.
 */
#include "game/app/FightProbe.h"

#include "game/battle/CombatManager.h"
#include "runtime/core/Node.h"
#include "runtime/core/Scene.h"
#include "runtime/loop/App.h"
#include "runtime/render/Camera.h"
#include "runtime/render/RenderServer.h"

#include <algorithm>
#include <cmath>

// Zeroing `samples` makes the next Sample take fresh standing heights, so a new fight is not
// measured against the last one's.
void FightProbe::Begin() {
    *this = FightProbe();
}

float FightProbe::Tilt(const rt::Node& car) {
    const rt::Vec2 origin = car.TransformPoint({0.0f, 0.0f});
    // Subtracting the transformed origin removes the car's position and leaves only its up
    // direction. An up of (1, 0) gives cosine 0 and 90 degrees, (0, -1) gives 180.
    const rt::Vec2 up = car.TransformPoint({0.0f, 1.0f}) - origin;
    const float length = std::sqrt(up.x * up.x + up.y * up.y);
    if (length <= 0.0f) {
        return 0.0f;
    }
    // Rounding can push the ratio just past 1, where acos would return NaN.
    const float cosine = std::clamp(up.y / length, -1.0f, 1.0f);
    return std::acos(cosine) * 180.0f / 3.14159265f;
}

bool FightProbe::OnTop(const rt::Node& upper, float upperRise, const rt::Node& lower, float lowerRise) {
    return upperRise > kOnTopRise && lowerRise < kGroundedRise && upper.Position().y > lower.Position().y &&
           std::fabs(upper.Position().x - lower.Position().x) < kOnTopReach;
}

void FightProbe::Sample(const rt::App& app, double seconds) {
    const rt::Node* player = CombatManager::Initial()->GetPlayer();
    const rt::Node* enemy = CombatManager::Initial()->GetEnemy();
    if (player == nullptr || enemy == nullptr) {
        return;
    }
    if (samples++ == 0) {
        standingY[0] = player->Position().y;
        standingY[1] = enemy->Position().y;
    }
    const float playerRise = player->Position().y - standingY[0];
    const float enemyRise = enemy->Position().y - standingY[1];
    const bool playerOnTop = OnTop(*player, playerRise, *enemy, enemyRise);
    if (playerOnTop || OnTop(*enemy, enemyRise, *player, playerRise)) {
        lockSeconds += seconds;
    }
    if (playerOnTop) {
        playerOnTopSeconds += seconds;
    }
    const rt::Node* cars[2] = {player, enemy};
    for (int i = 0; i < 2; ++i) {
        // One sample at or below the limit ends the stretch. With 0.5 s samples, three over, one
        // upright and one over leave runs of 1.5, 0 and 0.5, and the longest stays 1.5.
        overturnRun[i] = Tilt(*cars[i]) > kOverturnDegrees ? overturnRun[i] + seconds : 0.0;
        overturnLongest = std::max(overturnLongest, overturnRun[i]);
    }
    // In view: the car's centre inside the camera's rectangle.
    rt::Scene& scene = const_cast<rt::App&>(app).GetScene();
    const rt::Camera* camera = scene.System<rt::RenderServer>().MainCamera();
    if (camera != nullptr && app.Def().height > 0) {
        const rt::Vec2 centre = camera->GetNode()->Position();
        const float halfHeight = camera->orthographicSize;
        // The camera size is half the view's height, so the width follows from the aspect: size 5
        // at 1920 by 1080 gives about 8.89.
        const float halfWidth = halfHeight * static_cast<float>(app.Def().width) / static_cast<float>(app.Def().height);
        for (const rt::Node* car : cars) {
            const rt::Vec2 p = car->Position();
            if (std::fabs(p.x - centre.x) > halfWidth || std::fabs(p.y - centre.y) > halfHeight) {
                outOfViewSeconds += seconds;
                // Stops at the first car outside, so two cars out of view count the time once.
                break;
            }
        }
    }
}

nlohmann::ordered_json FightProbe::Summary() const {
    nlohmann::ordered_json out;
    const auto round1 = [](double v) { return std::round(v * 10.0) / 10.0; };
    out["lockSeconds"] = round1(lockSeconds);
    out["playerOnTopSeconds"] = round1(playerOnTopSeconds);
    out["overturnLongestSeconds"] = round1(overturnLongest);
    out["outOfViewSeconds"] = round1(outOfViewSeconds);
    out["samples"] = samples;
    return out;
}
