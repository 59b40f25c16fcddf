// The support weapons' models and effects as shipped: the animated child each class drives, with
// the flags it sets wired to a state, the firing point, and the effects.

#include "SceneFixture.h"

#include "game/app/ResourcesManager.h"
#include "runtime/anim/Animator.h"
#include "runtime/core/Node.h"
#include "runtime/io/Resources.h"
#include "runtime/io/Template.h"

#include <string>

namespace {

// Each test gets a fresh scene from the base fixture, and the shipped asset folder becomes the
// resource root before a model is loaded.
class SupportWeaponTemplates : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        rt::Resources::SetRoot(ZORVIK_ASSETS_DIR);
    }
    // Gives null when the template cannot be loaded, so callers check the result before using it.
    rt::Node* Make(const std::string& folder, const std::string& name) {
        const auto model = ResourcesManager::Initial()->LoadRes<rt::Template>(folder, name);
        return model != nullptr ? model->Instantiate(*scene) : nullptr;
    }
};

struct FlagCase {
    int id;
    const char* child;
    const char* flag;
    const char* state;   // reached when the flag goes up
};

TEST_F(SupportWeaponTemplates, EachAnimatedChildAnswersItsFlag) {
    const FlagCase cases[] = {
        {70001, "70001", "isPlay", "Play"},   {70002, "buff", "isPlay", "Play"},
        {70003, "buff", "isPlay", "Play"},    {70004, "buff", "isAttack", "Attack"},
        {70005, "buff", "IsWait", "Wait"},    {70005, "buff", "IsAttack", "Attack"},
    };
    for (const FlagCase& c : cases) {
        // 70005 has two rows because it answers two flags; each row makes its own model, so no
        // flag carries over from the row before.
        SCOPED_TRACE(testing::Message() << c.id << " " << c.flag);
        rt::Node* model = Make("Model/Weapon", std::to_string(c.id));
        ASSERT_NE(model, nullptr);
        rt::Node* child = model->Find(c.child);
        ASSERT_NE(child, nullptr);
        auto* animator = child->GetComponent<rt::Animator>();
        ASSERT_NE(animator, nullptr);
        Step();
        // The state must not be the expected one yet; otherwise the check after SetBool would pass
        // without the flag having done anything.
        EXPECT_NE(animator->CurrentState(), c.state);
        animator->SetBool(c.flag, true);
        Step(2);
        EXPECT_EQ(animator->CurrentState(), c.state);
        animator->SetBool(c.flag, false);
        Step(20);
        // Only leaving the state is required; which state follows is left open.
        EXPECT_NE(animator->CurrentState(), c.state);
        scene->Destroy(model);
    }
}

TEST_F(SupportWeaponTemplates, TheMortarHasAFiringPointAndTheEffectsExist) {
    rt::Node* mortar = Make("Model/Weapon", "70004");
    ASSERT_NE(mortar, nullptr);
    EXPECT_NE(mortar->Find("Pos"), nullptr);
    EXPECT_NE(Make("Model/Weapon", "10008"), nullptr);
    EXPECT_NE(Make("Effect", "70005_Hit"), nullptr);
    // The random buff's burst ends itself.
    const rt::Handle<rt::Node> burst(Make("Effect", "Explosion_10008_ATK"));
    ASSERT_NE(burst.Get(), nullptr);
    Step(70);
    EXPECT_EQ(burst.Get(), nullptr);
}

} // namespace
