#pragma once

// What any ad network binding offers the game, in this order of slots.
class IADPlayer {
public:
    virtual ~IADPlayer() = default;

    virtual void Init(bool showSplash) = 0;
    // Starts loading a rewarded ad; true when one is already loaded.
    virtual bool LoadRewardAD() = 0;
    virtual void ShowRewardAD(int id) = 0;
    // Verifies that the loaded rewarded ad is still ready.
    virtual void CheckRewardAD() = 0;
    virtual void LoadFullScreenAD() = 0;
    virtual void ShowFullScreenAD() = 0;
    virtual void ShowSplash() = 0;
    virtual void LoadBanner() = 0;
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
};
