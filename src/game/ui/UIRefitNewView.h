#pragma once

#include "game/ui/UIBase.h"
#include "runtime/core/Handle.h"
#include "runtime/core/Math.h"

#include <cstdint>
#include <string>
#include <vector>

class UIRefitModel;

namespace rt {
class Button;
class Image;
class Node;
class ScrollRect;
class Text;
class Template;
} // namespace rt

// The garage tab, one per mount point; also the order of the weapon pages, left to right.
enum class Content {
    Front = 0,
    Roof = 1,
    Rear = 2,
};

// The garage: the selected car on show with its mount points and values, the material balance
// with its ad-paid "+", and three tabs (Front, Roof, Rear) in two modes: equip mode lists every
// revealed weapon of the tab as a WeaponItem (buy, unlock, fit), strengthen mode the held weapons
// of the tab as StrengthenItems. The three weapon pages slide sideways as the tabs change.
class UIRefitNewView : public UIBase {
public:
    static constexpr float PageOffset = 800.0f;        // local x of a page waiting left or right
    static constexpr float SlideSeconds = 0.2f;
    static constexpr int MaterialDrawsPerDay = 5;
    static constexpr int MaterialPerFold = 30;
    static constexpr uint8_t MaterialIcon = 2;
    static constexpr const char* DrawsUsedUp = "See you tomorrow";
    static constexpr const char* NoWeaponsHint = "No weapon for this mount yet";
    static constexpr const char* NoHeldWeaponsHint = "No weapon to upgrade here yet:\nget one in EQUIP";
    static constexpr const char* ButtonFolder = "Divide/US";
    static constexpr const char* TipFolder = "UI/icon/Refit";
    static constexpr const char* ShowcaseFolder = "UI/Weapon";
    static constexpr const char* ItemFolder = "UI/Prefabs";
    // Where the description text sits inside its background, by the side the popup opens to.
    static constexpr rt::Vec3 vec_Left_Text{182.0f, 164.0f, 0.0f};
    static constexpr rt::Vec3 vec_Middle_Text{-73.0f, 164.0f, 0.0f};
    static constexpr rt::Vec3 vec_Right_Text{-333.0f, 164.0f, 0.0f};
    // A display that is not tall: the panel and the close button sit here.
    static constexpr rt::Vec3 ShortRealityPos{0.0f, 200.0f, 0.0f};
    static constexpr rt::Vec3 ShortClosePos{-388.1f, 718.0f, 0.0f};

    // ---- screen state -------------------------------------------------------------------------
    Content content = Content::Rear;
    bool isWeapon = true;
    rt::Vec3 leftPos;
    rt::Vec3 centrePos;
    rt::Vec3 rightPos;
    std::vector<rt::Handle<rt::Node>> showWeapons;
    std::vector<rt::Handle<rt::Node>> streng;
    UIRefitModel* model = nullptr;

    UIRefitNewView() { LayerType = UILayer::Permanent; }

    void Show() override;
    void Freeze() override;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Update() override;

    // Buttons.
    void Close();
    void FrontDown();
    void RoofDown();
    void RearDown();
    void WeaponRefit();
    void WeaponStreng();
    void AddStrong();

    // Message handlers and the steps they run.
    void CreateShowWeapon();
    void RefreshStrongFossil();
    void ShowInfo();
    void CloseInfo();
    void GetChangePropertyShow();

    void ShowSwitch(Content temp);
    void WeaponShow(Content temp);
    void CreateStreng(int weaponType);
    void CreateShowCar();
    void CarPropertyShow(int carId);
    // The material draw's payout once its ad was watched; it needs no screen, so a payout that
    // arrives after the garage closed is not lost.
    static void RandomGetMat();

    // A property value on show: percent of the car's base value, truncated toward zero.
    static int PropertyValue(int percent, int base);
    // The weapon type a tab lists.
    static int TypeOf(Content tab) { return static_cast<int>(tab); }

    // For tests and the guide: the page of a tab, the page in view (null before the first
    // slide), the strengthen page, the showcase instance.
    rt::Node* Page(Content tab) const;
    rt::Node* PageInView() const { return clone.Get(); }
    rt::Node* StrengthenPage() const { return strengthenContent.Get(); }
    rt::Node* Showcase() const { return showcase.Get(); }

private:
    void FindWidgets();
    // The depot reaches down to the screen's bottom edge whatever the display's height.
    void FitDepotToScreen();
    void ShowWeapon(const rt::Template& prefab, rt::Node* page, int weaponId, bool buff, bool special);
    void StrengShow(Content temp);
    void ClearItems(std::vector<rt::Handle<rt::Node>>& items);
    // A local-position slide of a page, replacing any slide it is in; or a set at once.
    void MovePage(rt::Node* page, rt::Vec3 to);
    void SetPage(rt::Node* page, rt::Vec3 to);
    void SetScrollContent(rt::Node* page);
    void SetTabLook(Content tab, bool selected);
    // An empty list says so rather than showing a bare frame.
    void RefreshEmptyHint();

    rt::Handle<rt::Node> reality;
    rt::Handle<rt::Text> lifeValue;
    rt::Handle<rt::Text> defenseValue;
    rt::Handle<rt::Text> weightValue;
    rt::Handle<rt::Text> speedValue;
    rt::Handle<rt::Node> frontDown;
    rt::Handle<rt::Node> frontUp;
    rt::Handle<rt::Node> roofDown;
    rt::Handle<rt::Node> roofUp;
    rt::Handle<rt::Node> rearDown;
    rt::Handle<rt::Node> rearUp;
    rt::Handle<rt::Node> btn_Refit;
    rt::Handle<rt::Node> btn_Strengthen;
    rt::Handle<rt::Node> btn_Close;
    rt::Handle<rt::Text> strongFossilNumber;
    rt::Handle<rt::Node> AddstrongFossil;
    rt::Handle<rt::Node> weaponContentFront;
    rt::Handle<rt::Node> weaponContentRoof;
    rt::Handle<rt::Node> weaponContentRear;
    rt::Handle<rt::Node> strengthenContent;
    rt::Handle<rt::ScrollRect> scroll;
    rt::Handle<rt::Node> descript_Obj;
    rt::Handle<rt::Image> info_BG;
    rt::Handle<rt::Text> info_Text;
    rt::Handle<rt::Node> carShowPos;
    rt::Handle<rt::Node> carShowPos1;
    rt::Handle<rt::Text> carIntroduce;
    rt::Handle<rt::Text> emptyHint;

    rt::Handle<rt::Node> clone;      // the weapon page in view
    rt::Handle<rt::Node> showcase;   // the car on show
    float strengthenTopY = 0.0f;     // the strengthen page's local y at the top of its scroll
    int fittedWidth = 0;             // the screen size (pixels) the depot was last fitted to
    int fittedHeight = 0;
    bool closing = false;
};
