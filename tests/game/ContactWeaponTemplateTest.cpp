// The contact weapons' models and effects as shipped: the children each class looks up by name,
// a trigger to strike with, and every effect the classes make.

#include "SceneFixture.h"

#include "game/app/ResourcesManager.h"
#include "runtime/core/Node.h"
#include "runtime/io/Resources.h"
#include "runtime/io/Template.h"
#include "runtime/physics/Collider2D.h"

#include <string>
#include <vector>

namespace {

// Instantiates models and effects from the real assets, so a renamed child or a missing effect
// shows up here by name.
class ContactWeaponTemplates : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        rt::Resources::SetRoot(ZORVIK_ASSETS_DIR);
    }
    // Gives null when the template does not load, so a missing asset fails the caller's check
    // instead of being dereferenced here.
    rt::Node* Make(const std::string& folder, const std::string& name) {
        const auto model = ResourcesManager::Initial()->LoadRes<rt::Template>(folder, name);
        return model != nullptr ? model->Instantiate(*scene) : nullptr;
    }
};

// The id doubles as the model's template name. Either list may be empty, and its loop then checks
// nothing.
struct ModelCase {
    int id;
    std::vector<std::string> children;
    std::vector<std::string> effects;
};

TEST_F(ContactWeaponTemplates, EveryModelHasItsTriggerItsNamedPartsAndItsEffects) {
    // Effects are spelled out because they do not follow from the id: 50005 shares
    // ArmsFrontHit_50001 with 50001 but has its own WhirlwindSides_50005.
    const ModelCase cases[] = {
        {10004, {}, {"HitEffect_10004"}},
        {30004, {}, {"HitEffect_30004"}},
        {50001, {"ArmsFrontZuan"}, {"ArmsFrontHit_50001", "WhirlwindSides_50001"}},
        {50002, {"ArmsFrontZuan"}, {"ArmsFrontHit_50002", "WhirlwindSides_50002"}},
        {50005, {"ArmsFrontZuan"}, {"ArmsFrontHit_50001", "WhirlwindSides_50005"}},
        {50006, {"ArmsFrontZuan"}, {"ArmsFrontHit_50002", "WhirlwindSides_50006"}},
        {50003, {"CrashBarrier"}, {}},
        {50008, {"CrashBarrier"}, {}},
        {50009, {"CrashBarrier"}, {}},
        {50004, {"arms_front_4_1"}, {"HitEffect_50004", "WhirlwindSides_50004"}},
        {50007, {"arms_50007_1"}, {"HitEffect_50004", "WhirlwindSides_50007"}},
    };
    for (const ModelCase& c : cases) {
        SCOPED_TRACE(c.id);
        rt::Node* model = Make("Model/Weapon", std::to_string(c.id));
        // A missing model ends the whole test, leaving later rows unchecked, while a missing child
        // or effect is reported and the loop goes on.
        ASSERT_NE(model, nullptr);
        const rt::Collider2D* trigger = model->GetComponent<rt::Collider2D>();
        ASSERT_NE(trigger, nullptr);
        EXPECT_TRUE(trigger->IsTrigger());
        for (const std::string& child : c.children) {
            EXPECT_NE(model->Find(child), nullptr) << child;
        }
        for (const std::string& effect : c.effects) {
            EXPECT_NE(Make("Effect", effect), nullptr) << effect;
        }
    }
    // The boss gear arms' effects.
    for (const char* effect : {"WhirlwindSides_30002", "WhirlwindSides_30005"}) {
        // Only the effects are loaded for these two ids; neither has a row in the table above.
        EXPECT_NE(Make("Effect", effect), nullptr) << effect;
    }
}

} // namespace
