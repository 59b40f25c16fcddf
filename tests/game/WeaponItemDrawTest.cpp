#include "WeaponItemFixture.h"

#include "runtime/UiTestScene.h"

#include <SDL_image.h>

#include <cstdlib>

namespace garagetest {
namespace {

// A column of list rows in their different states, drawn from the built assets. With
// ZORVIK_SHOTS=DIR set the picture is also written to DIR/garage_items.png for a look.
class GarageItemsDraw : public GarageItemFixture {
protected:
    void Shot(SoftwareTarget& target) {
        if (const char* dir = std::getenv("ZORVIK_SHOTS")) {
            IMG_SavePNG(target.surface, (std::string(dir) + "/garage_items.png").c_str());
        }
    }
};

TEST_F(GarageItemsDraw, RowsDrawTheirCardPictureAndButtons) {
    player->AddWeapon(70001, 2);
    player->SetWeaponReinforce(70001);
    AddWeaponItem(50001);                            // fitted
    AddWeaponItem(50002);                            // money
    AddWeaponItem(70002);                            // videos
    AddWeaponItem(70004);                            // a later level
    WeaponItem* rear = AddWeaponItem(70001);         // held, and the car has no Rear point
    AddStrengthenItem(70001, true, false);           // material
    for (PlayerHoldWeapon& w : player->data.holdWeapon) {
        if (w.weaponId == 50001) w.weaponLevel = 3;   // the next step is free for a video
    }
    AddStrengthenItem(50001, false, false);
    rear->SelectWeapon();
    Step(2);

    SoftwareTarget target(540, 960);
    target.Draw(*scene);
    Shot(target);
    // Rows from the top of the screen every 120 pixels: the cream card right of the picture bay,
    // and the picture bay's sky blue.
    for (int row = 0; row < 7; ++row) {
        SCOPED_TRACE(row);
        const int y = 130 + 120 * row - 40;
        const SDL_Color card = target.At(250, y);
        EXPECT_GT(card.r, 200);
        EXPECT_GT(card.g, 190);
        const SDL_Color bay = target.At(35, y + 40);
        EXPECT_GT(bay.b, bay.r + 40);
    }
}

} // namespace
} // namespace garagetest
