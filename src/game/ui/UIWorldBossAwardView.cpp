/*
 * Shows what a beaten world boss leaves and leads on to the victory screen. Each opening reads the
 * boss's table row, turns its reward fields into a sprite name and folder, and puts that picture
 * in the window. The OK button runs Confirm, which opens the victory panel and closes this one.
 * The flag left ties the two together: Show clears it, Confirm sets it.
 */
#include "game/ui/UIWorldBossAwardView.h"

#include "game/data/ItemManager.h"
#include "game/ui/ButtonEvent.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIWorldBossView.h"
#include "game/ui/WidgetHandles.h"
#include "runtime/core/ComponentRegistry.h"
#include "runtime/core/Node.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"

RT_REGISTER_COMPONENT(UIWorldBossAwardView);

// A weapon's sprite is named after its id, so reward type 1 with id 50001 gives "50001". Types 4
// and 5 ignore the id: award type 1 gives the coin icon, and every other value the material icon.
std::string UIWorldBossAwardView::PrizeIcon(int awardType, int rewardType, int rewardID) {
    if (GivesWeapon(rewardType)) {
        return std::to_string(rewardID);
    }
    return awardType == 1 ? "icon_coin_120" : "icon_material_120";
}

void UIWorldBossAwardView::Awake() {
    window.Reset(Widget("GetFragment"));
    showWeapon = ComponentAt<rt::Image>(Widget("GetFragment/RewarBG/RewarObj/ShowWeapon"));
    okButton = ComponentAt<rt::Button>(Widget("GetFragment/Btn_OK"));
    okText = ComponentAt<rt::Text>(Widget("GetFragment/Btn_OK/Text"));
    obtainedText = ComponentAt<rt::Text>(Widget("GetFragment/RewarBG/RewarObj/Text"));
}

void UIWorldBossAwardView::Start() {
    if (rt::Button* b = okButton.Get()) {
        b->onClick.AddListener(this, [this] { Confirm(); });
    }
    SetText(obtainedText, ObtainedLabel);
    SetText(okText, OkLabel);
}

void UIWorldBossAwardView::Show() {
    UIBase::Show();
    left = false;
    ButtonEvent::Initial()->ClickPopUpWindows(window.Get());
    const WorldBoss* row = ItemManager::Initial()->GetWorldBoss(UIWorldBossView::WorldBossId);
    // Without a row the window still opens and OK still works; only the picture is left as it was.
    if (row == nullptr) {
        return;
    }
    const std::string icon = PrizeIcon(row->awardType, row->rewardType, row->rewardID);
    // The folder must follow the same GivesWeapon test as the name, or the sprite would be looked
    // up in the wrong place.
    SetSprite(showWeapon, GivesWeapon(row->rewardType) ? WeaponIconFolder : CurrencyIconFolder, icon);
}

void UIWorldBossAwardView::Confirm() {
    // One press leads on once; the screen is gone at the end of the frame.
    if (left) {
        return;
    }
    left = true;
    UIManager::Initial()->UIOpenPanel(UIPanel::UIWorldVictory);
    UIManager::Initial()->UIClosePanel(UIPanel::UIWorldBossAward);
}
