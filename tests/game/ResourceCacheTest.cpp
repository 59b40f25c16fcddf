/*
 * Exercises the resource cache, the template loader and the model registry on small fixture files.
 * LoadRes answers from resDic when it can and otherwise loads from the root that SetUp chooses, so
 * tests watch the load count and the dictionary to tell the two apart. Failed loads are judged by
 * a null result together with the text captured from stderr.
 */
#include "SceneFixture.h"

#include "game/app/ModelManager.h"
#include "game/app/ResourcesManager.h"
#include "game/app/ScreenModels.h"
#include "runtime/io/Resources.h"
#include "runtime/io/Template.h"
#include "runtime/render/Sprite.h"

#include <filesystem>
#include <fstream>

namespace {

class ResourceCache : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        // Set after the base class has run, so that its set-up cannot replace the fixture root.
        rt::Resources::SetRoot(ZORVIK_SOURCE_DIR "/tests/fixtures");
    }
};

TEST_F(ResourceCache, SecondRequestReturnsTheSameObjectWithoutTouchingThePackage) {
    ResourcesManager* manager = ResourcesManager::Initial();
    // The count is a running total, so only its growth is compared: two requests may raise it by
    // one.
    const int before = rt::Resources::LoadCount();
    auto first = manager->LoadRes("Good", "Box");
    ASSERT_NE(first, nullptr);
    auto second = manager->LoadRes("Good", "Box");
    EXPECT_EQ(first, second);
    EXPECT_EQ(rt::Resources::LoadCount(), before + 1);
    // The key is the folder and the name joined without a separator.
    EXPECT_EQ(manager->resDic.count("GoodBox"), 1u);
}

TEST_F(ResourceCache, MissingResourceIsNullAndNotStored) {
    ResourcesManager* manager = ResourcesManager::Initial();
    testing::internal::CaptureStderr();
    EXPECT_EQ(manager->LoadRes("Good", "Nothing"), nullptr);
    EXPECT_EQ(manager->LoadRes("Good", "Nothing"), nullptr);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "resource: no Good/Nothing\n");  // said once
    // The failed name leaves no entry here, so the silence of the second request does not come
    // from this dictionary.
    EXPECT_TRUE(manager->resDic.empty());
}

TEST_F(ResourceCache, TypedRequestForAnotherKindIsNull) {
    ResourcesManager* manager = ResourcesManager::Initial();
    EXPECT_NE(manager->LoadRes<rt::Template>("Good", "Box"), nullptr);
    // Box is already cached as a template by the line above. The typed request has to check the
    // kind of the cached object and must not hand it out as a sprite.
    EXPECT_EQ(manager->LoadRes<rt::Sprite>("Good", "Box"), nullptr);
    EXPECT_NE(manager->LoadRes<rt::TextAsset>("Good", "Notes"), nullptr);
}

TEST_F(ResourceCache, TemplateBuildsItsTreeAndNestedTemplates) {
    auto box = ResourcesManager::Initial()->LoadRes<rt::Template>("Good", "Box");
    ASSERT_NE(box, nullptr);
    rt::Node* root = box->Instantiate(*scene);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->name, "Box");
    EXPECT_EQ(root->tag, "Player");
    ASSERT_NE(root->Find("MountPoint/One"), nullptr);
    EXPECT_FALSE(root->Find("MountPoint/Two")->ActiveSelf());
    EXPECT_NEAR(root->Find("MountPoint/One")->LocalPosition().x, 1.25f, 1e-6f);
    // The nested template keeps its own children and takes the override.
    rt::Node* lid = root->Find("Lid");
    ASSERT_NE(lid, nullptr);
    EXPECT_NE(lid->Find("Hinge"), nullptr);
    EXPECT_NEAR(lid->LocalPosition().y, 2.0f, 1e-6f);
}

TEST_F(ResourceCache, MalformedTemplatesNameFilePositionAndExpectation) {
    struct Case {
        const char* name;
        const char* expected;
    };
    // Positions inside a document are given as paths with indexes from 0, so /children/0/position
    // is the position of the first child.
    const Case cases[] = {
        {"BadSyntax", "BadSyntax.prefab.json: line 3, column 16: expected valid JSON"},
        {"BadChildren", "BadChildren.prefab.json: /children: expected an array"},
        {"UnknownComponent", "BadUnknown"},
        {"BadPosition", "BadPosition.prefab.json: /children/0/position: expected [x, y] or [x, y, z]"},
    };
    for (const Case& c : cases) {
        testing::internal::CaptureStderr();
        auto t = rt::Resources::Load<rt::Template>("Broken", c.name);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(t, nullptr) << c.name;
        if (std::string(c.name) == "UnknownComponent") {
            EXPECT_NE(err.find("/components/0/type: unknown component type \"NoSuchThing\""), std::string::npos) << err;
        } else {
            EXPECT_NE(err.find(c.expected), std::string::npos) << err;
        }
        // One line per failed load: the first problem ends the attempt, with no follow-on
        // messages.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    }
}

class CountingModel : public ModelBase {
public:
    // Goes up on each Load call, which makes a repeated load visible where a plain model would
    // hide it.
    int loads = 0;
    void Load() override { ++loads; }
};

TEST_F(ResourceCache, RegisteringTheSameModelTwiceLoadsItOnce) {
    ModelManager* models = ModelManager::Initial();
    auto* model = new CountingModel();
    models->Register(model);
    models->Register(model);
    EXPECT_EQ(model->loads, 1);
    // Models are looked up by type, and the registered object itself comes back, not a copy.
    EXPECT_EQ(models->GetT<CountingModel>(), model);
    // The full registration must also work when a model is already present.
    models->RegisterAll();
    EXPECT_NE(models->GetT<UIHomeModel>(), nullptr);
    EXPECT_NE(models->GetT<UIBossFailModel>(), nullptr);
}

} // namespace
