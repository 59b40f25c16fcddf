/*
 * Drives the garage screen through button presses, broadcast messages and direct calls on its
 * view, then reads back node activity, positions, sprites and texts. OpenGarage leaves the view in
 * garage; the closing test instead comes in through the home screen and looks the view up itself.
 * Slides and end-of-frame destruction take frames, so Settle or Step stands between an action and
 * the checks that depend on its finished result. Player data that the lists must contain is added
 * before the screen opens. Table-driven cases share one open screen, so a case starts from the
 * state its predecessor left.
 */
#include "RefitScreenFixture.h"

#include "runtime/input/Input.h"
#include "runtime/ui/CanvasGroup.h"

namespace refittest {
namespace {

using RefitScreen = RefitFixture;

// A page in view has local x 0, and a parked one stands one PageOffset to either side. Both
// constants come from the view, so a change to the offset carries over to the expectations.
constexpr float kLeft = -UIRefitNewView::PageOffset;
constexpr float kRight = UIRefitNewView::PageOffset;

TEST_F(RefitScreen, OpeningShowsFrontInEquipModeWithTheOtherPagesParkedRight) {
    MessageLog log;
    // Listening begins before the screen opens, so that a message sent during opening is counted
    // too.
    log.Listen({MessageEnum::UIStageMoveToRight});
    OpenGarage();
    ASSERT_NE(garage, nullptr);
    Settle();
    EXPECT_EQ(garage->content, Content::Front);
    EXPECT_TRUE(garage->isWeapon);
    // The mode button on show is the one that leads to the other mode. For the tabs, the selected
    // one shows its Up node and the others their Down node. Paths are matched by name, so
    // spellings such as RooftUp have to stay as the nodes carry them.
    EXPECT_TRUE(ShownIn(std::string(kTabs) + "Equip/Btn_Strengthen"));
    EXPECT_FALSE(ShownIn(std::string(kTabs) + "Equip/Btn_Refit"));
    EXPECT_TRUE(ShownIn(std::string(kTabs) + "Front/FrontUp"));
    EXPECT_FALSE(ShownIn(std::string(kTabs) + "Front/FrontDown"));
    EXPECT_TRUE(ShownIn(std::string(kTabs) + "Roof/RoofDown"));
    EXPECT_FALSE(ShownIn(std::string(kTabs) + "Roof/RooftUp"));
    EXPECT_FLOAT_EQ(PageX(Content::Front), 0.0f);
    EXPECT_FLOAT_EQ(PageX(Content::Roof), kRight);
    EXPECT_FLOAT_EQ(PageX(Content::Rear), kRight);
    EXPECT_EQ(garage->PageInView(), garage->Page(Content::Front));
    EXPECT_FALSE(garage->StrengthenPage()->ActiveSelf());
    EXPECT_EQ(log.Count(MessageEnum::UIStageMoveToRight), 1);
    // The window is 540 x 960, not tall: the panel and the close button move to their short places.
    const rt::Vec3 reality = In("Reality")->LocalPosition();
    EXPECT_FLOAT_EQ(reality.y, 200.0f);
    EXPECT_FLOAT_EQ(In("Btn_Close")->LocalPosition().x, -388.1f);
    EXPECT_FLOAT_EQ(In("Btn_Close")->LocalPosition().y, 718.0f);
    // The first frame gave the buttons their pictures.
    EXPECT_EQ(SpriteOf(In(std::string(kTabs) + "Roof/RoofDown")), "btn_Roof1");
    EXPECT_EQ(SpriteOf(In(std::string(kTabs) + "Roof/RooftUp")), "btn_Roof");
    EXPECT_EQ(SpriteOf(In(std::string(kTabs) + "Equip/Btn_Strengthen")), "btn_upgrade");
}

TEST_F(RefitScreen, EveryVisitStartsOverAtFrontInEquipMode) {
    OpenGarage();
    // Leaves the first visit on another tab and in the other mode. Without this, the second
    // opening would pass even if the screen kept its old state.
    garage->RearDown();
    garage->WeaponStreng();
    Settle();
    garage->Close();
    Settle();
    // The closed panel can no longer be found, so garage must not be used again until OpenGarage
    // has set it anew.
    EXPECT_EQ(UIManager::Initial()->Find(UIPanel::UIRefitNew), nullptr);
    OpenGarage();
    Settle();
    EXPECT_EQ(garage->content, Content::Front);
    EXPECT_TRUE(garage->isWeapon);
    EXPECT_FLOAT_EQ(PageX(Content::Front), 0.0f);
    EXPECT_FLOAT_EQ(PageX(Content::Rear), kRight);
}

TEST_F(RefitScreen, TabsSlideThePagesSoThatEachWaitsOnItsOwnSide) {
    OpenGarage();
    Settle();
    struct Case {
        Content tab;
        float front, roof, rear;
    };
    // The sequence starts from Front and covers steps to a neighbour as well as jumps over Roof in
    // both directions. From Rear, where Front and Roof both wait on the left, the jump to Front
    // has to carry both across: Front to 0 and Roof to the right.
    const Case cases[] = {
        {Content::Roof, kLeft, 0.0f, kRight},
        {Content::Rear, kLeft, kLeft, 0.0f},
        {Content::Front, 0.0f, kRight, kRight},
        {Content::Rear, kLeft, kLeft, 0.0f},
        {Content::Roof, kLeft, 0.0f, kRight},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.tab));
        garage->ShowSwitch(c.tab);
        Settle();
        EXPECT_FLOAT_EQ(PageX(Content::Front), c.front);
        EXPECT_FLOAT_EQ(PageX(Content::Roof), c.roof);
        EXPECT_FLOAT_EQ(PageX(Content::Rear), c.rear);
        EXPECT_EQ(garage->PageInView(), garage->Page(c.tab));
        // Null is ruled out first, because a null content would equal a null page in the
        // comparison that follows. The scroll area has to follow the tab, or dragging would move a
        // page that is out of view.
        ASSERT_NE(In("Reality/RefitPanel/WeaponDepotPanel/WeaponDepot")->GetComponent<rt::ScrollRect>()->Content(), nullptr);
        EXPECT_EQ(In("Reality/RefitPanel/WeaponDepotPanel/WeaponDepot")->GetComponent<rt::ScrollRect>()->Content(),
                  garage->Page(c.tab));
    }
}

TEST_F(RefitScreen, PressingTheSelectedTabChangesNothingInEitherMode) {
    PlayerDataManager::Initial()->AddWeapon(50002, 0);
    OpenGarage();
    Settle();
    // A copy of the handles, not of the weapon ids: a rebuild yielding the same weapons in new
    // nodes would still compare as different.
    const std::vector<rt::Handle<rt::Node>> weapons = garage->showWeapons;
    garage->FrontDown();
    Step();
    EXPECT_EQ(garage->showWeapons, weapons);   // not rebuilt
    EXPECT_FLOAT_EQ(PageX(Content::Front), 0.0f);
    EXPECT_TRUE(ShownIn(std::string(kTabs) + "Front/FrontUp"));

    garage->WeaponStreng();
    Step();
    const std::vector<rt::Handle<rt::Node>> listed = garage->streng;
    // The two are 50001, held from the start, and the added 50002. Fixing the size keeps the later
    // comparison from passing on two empty lists.
    ASSERT_EQ(listed.size(), 2u);
    garage->FrontDown();
    Step();
    EXPECT_EQ(garage->streng, listed);
    EXPECT_TRUE(ShownIn(std::string(kTabs) + "Front/FrontUp"));
}

TEST_F(RefitScreen, ModeSwitchKeepsTheTabAndStrengthenListsTheTabsHeldWeapons) {
    PlayerDataManager* player = PlayerDataManager::Initial();
    player->AddWeapon(70001, 2);
    player->AddWeapon(60001, 1);
    player->AddWeapon(70004, 3);
    player->AddWeapon(50002, 0);
    // Held now, in order: 50001 (0), 70001 (2), 60001 (1), 70004 (3), 50002 (0).
    OpenGarage();
    // The tab is chosen before the mode changes and with no Settle in between, so the switch has
    // to carry over a choice made in the same frame.
    garage->RearDown();
    PressIn(std::string(kTabs) + "Equip/Btn_Strengthen");
    Settle();
    EXPECT_EQ(garage->content, Content::Rear);
    EXPECT_TRUE(ShownIn(std::string(kTabs) + "Rear/ReartUp"));
    EXPECT_FALSE(garage->isWeapon);
    EXPECT_TRUE(ShownIn(std::string(kTabs) + "Equip/Btn_Refit"));
    EXPECT_FALSE(ShownIn(std::string(kTabs) + "Equip/Btn_Strengthen"));
    EXPECT_TRUE(garage->StrengthenPage()->ActiveSelf());
    EXPECT_FALSE(garage->Page(Content::Rear)->ActiveSelf());
    // The last number is the weapon's place among all held weapons, counted from 0, not its place
    // in this list: 70004 comes second here but is the fourth held, hence 3.
    EXPECT_EQ(StrengthenList(), (std::vector<Listed>{{70001, true, false, 1}, {70004, true, true, 3}}));

    garage->FrontDown();
    Settle();
    // 50002 was added last of the five, so its number is 4 although it is only the second Front
    // weapon.
    EXPECT_EQ(StrengthenList(), (std::vector<Listed>{{50001, false, false, 0}, {50002, false, false, 4}}));
    garage->RoofDown();
    Settle();
    EXPECT_EQ(StrengthenList(), (std::vector<Listed>{{60001, false, false, 2}}));

    PressIn(std::string(kTabs) + "Equip/Btn_Refit");
    Settle();
    EXPECT_TRUE(garage->isWeapon);
    EXPECT_EQ(garage->content, Content::Roof);
    EXPECT_EQ(garage->PageInView(), garage->Page(Content::Roof));
    // Roof was chosen while the strengthen page covered the equip pages, yet they must end up as
    // if it had been pressed in equip mode: Front on the left, Rear on the right.
    EXPECT_FLOAT_EQ(PageX(Content::Roof), 0.0f);
    EXPECT_FLOAT_EQ(PageX(Content::Front), kLeft);
    EXPECT_FLOAT_EQ(PageX(Content::Rear), kRight);
    EXPECT_FALSE(garage->StrengthenPage()->ActiveSelf());
}

TEST_F(RefitScreen, EquipPagesListRevealedWeaponsByMountType) {
    OpenGarage();
    Settle();
    // A first run reveals 50001..50004 (Front), 60001..60003 (Roof), 70001, 70002 and the special 70004 (Rear).
    auto idsOn = [this](Content tab) {
        std::vector<int> ids;
        for (const rt::Handle<rt::Node>& item : garage->showWeapons) {
            // showWeapons holds the items of all three pages, so they are told apart by parent
            // node. The handle is tested first because an item's node may already have been
            // destroyed.
            if (item && item->Parent() == garage->Page(tab)) ids.push_back(item->GetComponent<WeaponItem>()->weaponID);
        }
        return ids;
    };
    EXPECT_EQ(idsOn(Content::Front), (std::vector<int>{50001, 50002, 50003, 50004}));
    EXPECT_EQ(idsOn(Content::Roof), (std::vector<int>{60001, 60002, 60003}));
    EXPECT_EQ(idsOn(Content::Rear), (std::vector<int>{70001, 70002, 70004}));
    // RefreshWeapon rebuilds the lists; the old items go at the end of the frame.
    const rt::Handle<rt::Node> before = garage->showWeapons.front();
    MessageManage::Initial()->Send(MessageEnum::RefreshWeapon);
    Step();
    EXPECT_FALSE(before);
    // Four again: the rebuild neither leaves the page empty nor adds a second set beside the
    // first.
    EXPECT_EQ(idsOn(Content::Front).size(), 4u);
}

TEST_F(RefitScreen, PropertyPanelShowsPercentOfTheCarsBaseTruncated) {
    OpenGarage();
    UIRefitModel* model = Model();
    const int carId = PlayerDataManager::Initial()->GetSelectCar();
    // The car's row is edited in place through the cast, because the panel reads the same row from
    // the model.
    CarAll* car = const_cast<CarAll*>(model->GetCarAll(carId));
    ASSERT_NE(car, nullptr);
    // Returns a reference into the upgrade table, so assigning to the result changes the
    // percentage that the panel will use.
    auto percentAtLevel0 = [model](int type) -> int& {
        for (Property& row : model->upgrade.property) {
            if (row.propertyType == type && row.level == 0) return row.upgradeValue;
        }
        // ADD_FAILURE records the failure but lets the test run on, so the reference still needs
        // something to refer to. A static outlives the call.
        static int none = 0;
        ADD_FAILURE() << "no level-0 row of type " << type;
        return none;
    };
    struct Case {
        int life, defense, weight, lifePercent, defensePercent, weightPercent;
        const char* lifeText;
        const char* defenseText;
        const char* weightText;
    };
    // The value is base times percent over 100 with the fraction dropped. In the second case 333
    // at 150 gives 499.5 and shows 499, 7 at 250 gives 17.5 and shows 17, and 9 at 133 gives 11.97
    // and shows 11; rounding to nearest would fail here.
    const Case cases[] = {
        {200, 10, 4, 150, 100, 100, "300", "10", "4"},
        {333, 7, 9, 150, 250, 133, "499", "17", "11"},
        {1000, 5, 4, 100, 108, 104, "1000", "5", "4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lifeText);
        car->life = c.life;
        car->defense = c.defense;
        car->weight = c.weight;
        // Speed has no percentage in the cases and must appear exactly as the row holds it.
        car->speed = 17;
        percentAtLevel0(1) = c.lifePercent;
        percentAtLevel0(2) = c.defensePercent;
        percentAtLevel0(3) = c.weightPercent;
        garage->CarPropertyShow(carId);
        EXPECT_EQ(TextIn("Reality/RefitPanel/General/PropertyPanel/Life/LifeValue"), c.lifeText);
        EXPECT_EQ(TextIn("Reality/RefitPanel/General/PropertyPanel/Defense/DefenseValue"), c.defenseText);
        EXPECT_EQ(TextIn("Reality/RefitPanel/General/PropertyPanel/Weight/WeightValue"), c.weightText);
        EXPECT_EQ(TextIn("Reality/RefitPanel/General/PropertyPanel/Speed/SpeedValue"), "17");
    }
    // A level the ladder has no row for leaves its text as it was.
    SetLevel(2, 99);
    // The base changes so that a recalculated text would no longer be the 5 that the last case
    // left, from 5 at 108 percent.
    car->defense = 1;
    garage->CarPropertyShow(carId);
    EXPECT_EQ(TextIn("Reality/RefitPanel/General/PropertyPanel/Defense/DefenseValue"), "5");
    // The exact result is -499.5; rounding down would give -500.
    EXPECT_EQ(UIRefitNewView::PropertyValue(-150, 333), -499);   // toward zero, not down
}

TEST_F(RefitScreen, FifthMaterialDrawIsOfferedAndTheSixthSaysSeeYouTomorrow) {
    StartAds();
    OpenGarage();
    PlayerDataManager* player = PlayerDataManager::Initial();
    // Uses up four draws, so that the press below is the fifth, the last one allowed.
    for (int i = 0; i < 4; ++i) player->ChangeMatRollTime();
    const int before = Material();
    PressIn("Reality/RefitPanel/General/StrongFossil/AddStrongFossil");
    Step();
    EXPECT_TRUE(Showing(rt::DesktopAdMediation::Format::Rewarded));
    WatchToTheEnd();
    const int paid = Material() - before;
    // The prize is drawn at random, so the test checks its step and its limits rather than one
    // amount.
    EXPECT_EQ(paid % UIRefitNewView::MaterialPerFold, 0) << paid;
    EXPECT_GE(paid, 30);
    EXPECT_LE(paid, 300);
    EXPECT_EQ(player->GetRollTimes().rollMat, 5);
    EXPECT_EQ(Sent("equipment_plus_material"), 1);
    EXPECT_EQ(Sent("all_video"), 1);
    ASSERT_NE(player->MessageGetDataGoldMat(), nullptr);
    // The reward message has to name the same amount that was added to the balance.
    EXPECT_EQ(player->MessageGetDataGoldMat()->value, paid);
    EXPECT_EQ(player->MessageGetDataGoldMat()->imageType, 2);
    EXPECT_EQ(TextIn("Reality/RefitPanel/General/StrongFossil/StrongFossilShow/StrongFossilNumber"),
              std::to_string(Material()));

    PressIn("Reality/RefitPanel/General/StrongFossil/AddStrongFossil");
    Step();
    // Past the limit the press must not start an ad at all; it leaves a text message, and both the
    // balance and the draw count stay put.
    EXPECT_EQ(ads->Showing(), nullptr);
    ASSERT_NE(player->MessageGetText(), nullptr);
    EXPECT_EQ(player->MessageGetText()->context, "See you tomorrow");
    EXPECT_EQ(Material(), before + paid);
    EXPECT_EQ(player->GetRollTimes().rollMat, 5);
}

TEST_F(RefitScreen, DescriptionPopupOpensToTheSideOfItsButtonAndAnyPressHidesIt) {
    OpenGarage();
    Settle();
    UIRefitModel* model = Model();
    const std::string introduce = model->GetBuffWeapon(70001)->introduce;
    // Makes sure there is a real description to compare, not the placeholder word.
    ASSERT_NE(introduce, "null");
    struct Case {
        float x;
        const char* sprite;
        rt::Vec3 text;
    };
    // Order matters for the last row. At exactly 1 the popup keeps the side it had, which is R
    // because 2.0 came just before; placed after the 0.5 row it would stay at Z.
    const Case cases[] = {
        {-1.5f, "tips_weapon_L", UIRefitNewView::vec_Left_Text},
        {0.0f, "tips_weapon_L", UIRefitNewView::vec_Left_Text},
        {0.5f, "tips_weapon_Z", UIRefitNewView::vec_Middle_Text},
        {2.0f, "tips_weapon_R", UIRefitNewView::vec_Right_Text},
        {1.0f, "tips_weapon_R", UIRefitNewView::vec_Right_Text},   // exactly 1: the last side stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        // SelectIndex puts the weapon and the button's position into the model, and the message
        // then makes the screen read them, so the selection must come first.
        model->SelectIndex(70001, rt::Vec3{c.x, -1.0f, 0.0f}, 1);
        MessageManage::Initial()->Send(MessageEnum::PlayCheckInfo);
        EXPECT_TRUE(ShownIn("Descript"));
        EXPECT_EQ(TextIn("Descript/discript_BG/discript_Text"), introduce);
        EXPECT_EQ(SpriteOf(In("Descript/discript_BG")), c.sprite);
        const rt::Vec3 at = In("Descript/discript_BG/discript_Text")->LocalPosition();
        EXPECT_FLOAT_EQ(at.x, c.text.x);
        EXPECT_FLOAT_EQ(at.y, c.text.y);
    }
    // The background stands where the button is.
    model->SelectIndex(70001, rt::Vec3{-1.5f, -1.0f, 0.0f}, 1);
    MessageManage::Initial()->Send(MessageEnum::PlayCheckInfo);
    // The position given to SelectIndex is in world space, while the background's own position is
    // relative to its parents, so it is converted before comparing. The tolerance absorbs rounding
    // in the conversion.
    const rt::Vec3 world = UIRefitModel::WorldPosition(*In("Descript/discript_BG"));
    EXPECT_NEAR(world.x, -1.5f, 1e-3f);
    EXPECT_NEAR(world.y, -1.0f, 1e-3f);

    // A press of the primary pointer hides it: the mouse, or the first finger of a touch (SDL's
    // fingers arrive as ids 1, 2, ...); a second finger while the first is held does not.
    for (const int pointer : {0, 1, 4}) {
        SCOPED_TRACE(pointer);
        // Each pass needs the popup open again. The selection need not be repeated, since the
        // model still holds the last one.
        MessageManage::Initial()->Send(MessageEnum::PlayCheckInfo);
        ASSERT_TRUE(ShownIn("Descript"));
        rt::Input::PushPointer({rt::Input::PointerPhase::Down, {10.0f, 10.0f}, pointer});
        // Releasing the pointer ends the touch, so the next id in the list again counts as the
        // first one down.
        rt::Input::PushPointer({rt::Input::PointerPhase::Up, {10.0f, 10.0f}, pointer});
        Step();
        EXPECT_FALSE(ShownIn("Descript"));
    }
    // This finger goes down while the popup is hidden and stays down. Its press is used up in the
    // Step before the popup opens, so only the second finger's press could hide it.
    rt::Input::PushPointer({rt::Input::PointerPhase::Down, {10.0f, 10.0f}, 1});
    Step();
    MessageManage::Initial()->Send(MessageEnum::PlayCheckInfo);
    rt::Input::PushPointer({rt::Input::PointerPhase::Down, {20.0f, 10.0f}, 2});
    Step();
    EXPECT_TRUE(ShownIn("Descript"));
}

TEST_F(RefitScreen, ShowcaseShowsMountPointsAndTheFittedWeaponUpdatesItsPoint) {
    PlayerDataManager::Initial()->AddWeapon(60001, 1);
    OpenGarage();
    Settle();
    rt::Node* car = garage->Showcase();
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->Parent(), In("Reality/RefitPanel/CarShow/CarPos1"));   // 10001 has no special attributes
    EXPECT_EQ(TextIn("Reality/RefitPanel/CarShow/CarIntroduce"), "");
    // False for a missing node as well as a hidden one, so the checks for Rear hold whether or not
    // the car has those nodes.
    auto shown = [car](const char* path) { return car->Find(path) != nullptr && car->Find(path)->ActiveSelf(); };
    // 50001 is fitted at Front; Roof is empty; the car has no Rear mount.
    EXPECT_TRUE(shown("MountPoint/Front/FrontPoint"));
    EXPECT_FALSE(shown("MountPoint/Front/FrontPanel"));
    EXPECT_EQ(SpriteOf(car->Find("MountPoint/Front/FrontPoint")), "50001");
    EXPECT_TRUE(shown("MountPoint/Roof/RoofPanel"));
    EXPECT_FALSE(shown("MountPoint/Roof/RoofPoint"));
    EXPECT_FALSE(shown("MountPoint/Rear/RearPanel"));
    EXPECT_FALSE(shown("MountPoint/Rear/RearPoint"));

    // Brings up the page that holds 60001, the weapon about to be fitted at the empty Roof mount.
    garage->RoofDown();
    Settle();
    WeaponItem* item = WeaponItemOf(60001);
    ASSERT_NE(item, nullptr);
    item->SelectWeapon();
    Step();
    EXPECT_TRUE(shown("MountPoint/Roof/RoofPoint"));
    EXPECT_FALSE(shown("MountPoint/Roof/RoofPanel"));
    EXPECT_EQ(SpriteOf(car->Find("MountPoint/Roof/RoofPoint")), "60001");
    EXPECT_NE(car->Find("MountPoint/Roof/RoofPoint/SoulExplosionOrange"), nullptr);
    EXPECT_GT(car->Find("MountPoint/Roof/RoofPoint")->LocalScale().x, 1.0f);   // the zoom runs
    // Seventy frames are enough for both the effect and the zoom to end; the effect node must then
    // be gone and the scale back at exactly 1.
    Step(70);
    EXPECT_EQ(car->Find("MountPoint/Roof/RoofPoint/SoulExplosionOrange"), nullptr);
    EXPECT_FLOAT_EQ(car->Find("MountPoint/Roof/RoofPoint")->LocalScale().x, 1.0f);

    // A car with special attributes stands higher, with its introduction.
    const rt::Handle<rt::Node> old(car);
    PlayerDataManager::Initial()->AddCar(10003);
    PlayerDataManager::Initial()->SetSelectCar(10003);
    // From here on car, and the shown lambda that captured it, must not be used, because the old
    // node is destroyed. The handle taken above can still be asked whether it lives.
    garage->CreateShowCar();
    Step();
    ASSERT_NE(garage->Showcase(), nullptr);
    EXPECT_EQ(garage->Showcase()->name, "Car10003");
    EXPECT_EQ(garage->Showcase()->Parent(), In("Reality/RefitPanel/CarShow/CarPos"));
    EXPECT_EQ(TextIn("Reality/RefitPanel/CarShow/CarIntroduce"), Model()->GetCarAll(10003)->introduce);
    EXPECT_FALSE(old);   // the old showcase is gone
}

TEST_F(RefitScreen, ClosingSendsItsMessagesOnceAndBringsHomeBack) {
    OpenHome();
    home->Refit();
    Step();
    garage = dynamic_cast<UIRefitNewView*>(UIManager::Initial()->Find(UIPanel::UIRefitNew));
    ASSERT_NE(garage, nullptr);
    Settle();
    EXPECT_FALSE(Shown("Refit"));   // the home's garage group went with the slide
    MessageLog log;
    // The log starts only after the garage has opened and settled, so messages sent on the way in
    // do not count.
    log.Listen({MessageEnum::CreatePlayer, MessageEnum::CloseRefit, MessageEnum::UIStageMoveBack,
                MessageEnum::AddMoneySwitch, MessageEnum::GetOnRef});
    PressIn("Btn_Close");
    PressIn("Btn_Close");   // a second press while the panel shrinks
    Settle();
    for (MessageEnum key : {MessageEnum::CreatePlayer, MessageEnum::CloseRefit, MessageEnum::UIStageMoveBack,
                            MessageEnum::AddMoneySwitch, MessageEnum::GetOnRef}) {
        // Exactly one of each: two would mean the second press was acted on, none that a message
        // got lost.
        EXPECT_EQ(log.Count(key), 1) << static_cast<int>(key);
    }
    EXPECT_EQ(UIManager::Initial()->Find(UIPanel::UIRefitNew), nullptr);
    EXPECT_TRUE(Shown("Refit"));
    // Being visible is not enough: the button must also accept presses, or the garage could not be
    // opened a second time.
    EXPECT_TRUE(ButtonAt("Refit/Btn_Refit")->IsInteractable());
}

TEST_F(RefitScreen, FreezingForgetsTheSelectedWeaponItems) {
    OpenGarage();
    Settle();
    // Shows that there is something to forget; otherwise the check after freezing would prove
    // nothing.
    EXPECT_FALSE(ItemManager::Initial()->objs.empty());   // 50001's item registered as fitted
    UIManager::Initial()->UIFreezePanel(UIPanel::UIRefitNew);
    EXPECT_TRUE(ItemManager::Initial()->objs.empty());
    // Freezing, unlike closing, keeps the view: garage is still valid here and its node is merely
    // inactive.
    EXPECT_FALSE(garage->GetNode()->ActiveSelf());
}

} // namespace
} // namespace refittest
