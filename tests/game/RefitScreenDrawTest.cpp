#include "RefitScreenFixture.h"
#include "runtime/UiTestScene.h"

#include "runtime/ui/FontCache.h"

#include <SDL_image.h>

#include <cstdlib>

namespace refittest {
namespace {

// The garage drawn from the built assets in states a first run cannot reach from the driver: a
// car with special attributes and its introduction, and the note of a weapon that has no mount
// on the car. With ZORVIK_SHOTS=DIR set, the pictures are also written to DIR/refit_<name>.png.
class RefitScreenDraw : public RefitFixture {
protected:
    void SetUp() override {
        RefitFixture::SetUp();
        rt::Screen::width = 540;
        rt::Screen::height = 960;
        rt::FontCache::AddSearchFolder("/usr/share/fonts/truetype/dejavu");
    }
    void Shot(SoftwareTarget& target, const std::string& name) {
        target.Draw(*scene);
        if (const char* dir = std::getenv("ZORVIK_SHOTS")) {
            IMG_SavePNG(target.surface, (std::string(dir) + "/refit_" + name + ".png").c_str());
        }
    }
};

TEST_F(RefitScreenDraw, SpecialCarAndTheMissingMountNoteDrawOverTheList) {
    PlayerDataManager* player = PlayerDataManager::Initial();
    player->AddCar(10003);   // Front and Rear mounts, armoured plates
    player->AddWeapon(70001, 2);
    player->AddWeapon(60001, 1);
    player->SetSelectCar(10003);
    OpenGarage();
    Settle();
    SoftwareTarget target(540, 960);
    Shot(target, "special_car");
    EXPECT_EQ(TextIn("Reality/RefitPanel/CarShow/CarIntroduce"), Model()->GetCarAll(10003)->introduce);
    // The depot's dark frame covers the home screen below the tabs.
    const SDL_Color depot = target.At(30, 700);
    EXPECT_LT(depot.r, 80);
    EXPECT_LT(depot.g, 80);

    garage->RoofDown();
    Settle();
    WeaponItem* roofGun = WeaponItemOf(60001);
    ASSERT_NE(roofGun, nullptr);
    roofGun->SelectWeapon();   // 10003 has no Roof mount
    Step();
    rt::Node* note = In("WeaponJoint");
    ASSERT_NE(note, nullptr);   // raised to the screen's top level
    EXPECT_TRUE(note->ActiveInHierarchy());
    Shot(target, "no_joint");
    EXPECT_FALSE(player->GetCarAll(10003)->weapons.size() > 1);

    garage->RearDown();
    garage->WeaponStreng();
    Settle();
    Shot(target, "strengthen_rear");
    EXPECT_EQ(StrengthenList().size(), 1u);
}

} // namespace
} // namespace refittest
