#include "SceneFixture.h"

#include "runtime/core/ComponentRegistry.h"
#include "runtime/io/Props.h"
#include "runtime/io/Resources.h"
#include "runtime/io/Template.h"

#include <map>
#include <string>
#include <vector>

namespace {

std::vector<std::string> journal;

// Reads a fixed set of keys, some sharing their length and first eight bytes (and the longest
// sharing one length class), and notes what it found and when it woke.
constexpr const char* kLong63 = "aKeyOfSixtyThreeCharactersFillsTheLastLengthBitAsLongerKeysDo..";
constexpr const char* kLong66 = "aKeyLongerThanSixtyThreeCharactersSharesTheLastLengthBitWithOthers";
constexpr const char* kLong70 = "aKeyLongerThanSixtyThreeCharactersSharesTheLastLengthBitWithOthersAlso";

class PropsProbe : public rt::Component {
public:
    std::map<std::string, float> seen;
    std::string label;

    void Load(const rt::Props& props) override {
        for (const char* key : {"s", "speed", "spread", "sortingOrderA", "sortingOrderB", "sortingOrder", "sortingOrderC",
                                kLong63, kLong66, kLong70}) {
            seen[key] = props.Float(key, -1.0f);
        }
        label = props.String("label", "none");
        seen["inner.k"] = props.Child("inner").Float("k", -1.0f);
        journal.push_back("Load " + label);
    }
    void Awake() override { journal.push_back("Awake " + label); }
};
RT_REGISTER_COMPONENT(PropsProbe);

class Unregistered : public rt::Component {};

class TemplateBuild : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        journal.clear();
    }
    void TearDown() override {
        rt::Template::SetResolver([](const std::string& folder, const std::string& name) {
            return rt::Resources::Load<rt::Template>(folder, name);
        });
        SceneFixture::TearDown();
    }
};

TEST_F(TemplateBuild, ComponentsReadTheirOwnValuesAndWakeInTemplateOrder) {
    const auto tree = rt::Template::FromText(R"({
      "name": "Root",
      "components": [ { "type": "PropsProbe", "label": "a", "s": 1, "spread": 3, "aKeyLongerThanSixtyThreeCharactersSharesTheLastLengthBitWithOthersAlso": 8 } ],
      "children": [
        { "name": "Leaf" },
        { "name": "Deep", "components": [
          { "type": "PropsProbe", "label": "b", "sortingOrderB": 5, "sortingOrderA": 4, "speed": "fast", "aKeyOfSixtyThreeCharactersFillsTheLastLengthBitAsLongerKeysDo..": 9,
            "inner": { "k": 7 } },
          { "type": "PropsProbe", "label": "c", "inner": { "k": "seven" } } ] }
      ]
    })", "Probe.prefab.json");
    ASSERT_NE(tree, nullptr);
    testing::internal::CaptureStderr();
    rt::Node* root = tree->Instantiate(*scene);
    const std::string err = testing::internal::GetCapturedStderr();

    // Every value loads before the first Awake, and both follow the template's order.
    EXPECT_EQ(journal, (std::vector<std::string>{"Load a", "Load b", "Load c", "Awake a", "Awake b", "Awake c"}));
    const auto* a = root->GetComponent<PropsProbe>();
    const auto probes = root->Find("Deep")->GetComponents<PropsProbe>();
    ASSERT_EQ(probes.size(), 2u);
    const auto* b = probes[0];
    EXPECT_EQ(a->seen, (std::map<std::string, float>{{"s", 1}, {"speed", -1}, {"spread", 3}, {"sortingOrderA", -1},
                                                      {"sortingOrderB", -1}, {"sortingOrder", -1}, {"sortingOrderC", -1},
                                                      {kLong63, -1}, {kLong66, -1}, {kLong70, 8}, {"inner.k", -1}}));
    EXPECT_EQ(b->seen, (std::map<std::string, float>{{"s", -1}, {"speed", -1}, {"spread", -1}, {"sortingOrderA", 4},
                                                      {"sortingOrderB", 5}, {"sortingOrder", -1}, {"sortingOrderC", -1},
                                                      {kLong63, 9}, {kLong66, -1}, {kLong70, -1}, {"inner.k", 7}}));
    // A bad value names the file and its place, nested objects included, and the default stays.
    EXPECT_EQ(err,
              "Probe.prefab.json: /children/1/components/0/speed: expected a number\n"
              "Probe.prefab.json: /children/1/components/1/inner/k: expected a number\n");
    EXPECT_EQ(probes[1]->seen.at("inner.k"), -1.0f);

    EXPECT_EQ(a->TypeName(), "PropsProbe");
    EXPECT_EQ(root->AddComponent<PropsProbe>()->TypeName(), "PropsProbe");
    EXPECT_EQ(root->AddComponent<Unregistered>()->TypeName(), "");
    EXPECT_EQ(root->AddComponent("PropsProbe")->TypeName(), "PropsProbe");
}

TEST_F(TemplateBuild, NestedTemplatesTakeTheOverridesOfTheirPlace) {
    std::map<std::string, std::shared_ptr<rt::Template>> files;
    files["Test/Lid"] = rt::Template::FromText(
        R"({ "name": "Lid", "position": [5, 6, 7], "scale": [2, 2, 2], "children": [ { "name": "Hinge" } ] })", "Lid.prefab.json");
    files["Test/Box"] = rt::Template::FromText(R"({ "name": "Box", "children": [
        { "template": "Test/Lid", "name": "Top", "position": [1, 2], "active": false },
        { "template": "Test/Nowhere" },
        { "name": "After" } ] })", "Box.prefab.json");
    rt::Template::SetResolver([&files](const std::string& folder, const std::string& name) {
        const auto it = files.find(folder + "/" + name);
        return it != files.end() ? it->second : nullptr;
    });
    testing::internal::CaptureStderr();
    rt::Node* box = files["Test/Box"]->Instantiate(*scene);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Box.prefab.json: /children/1/template: no template \"Test/Nowhere\"\n");

    // The missing one is left out; the rest of the tree is built.
    ASSERT_EQ(box->ChildCount(), 2);
    rt::Node* top = box->GetChild(0);
    EXPECT_EQ(top->name, "Top");
    EXPECT_NE(top->Find("Hinge"), nullptr);
    EXPECT_FALSE(top->ActiveSelf());
    // [x, y] keeps the nested z; what the place does not give stays as the nested file has it.
    EXPECT_EQ(top->LocalPosition(), rt::Vec3(1, 2, 7));
    EXPECT_EQ(top->LocalScale(), rt::Vec3(2, 2, 2));
    EXPECT_EQ(box->GetChild(1)->name, "After");
}

} // namespace
