#pragma once

#include "game/app/SingletonAutioMono.h"
#include "game/services/AudioPanel.h"
#include "game/services/AudioSourcePanel.h"
#include "runtime/core/Handle.h"

#include <map>
#include <memory>
#include <vector>

namespace rt {
class AudioClip;
class AudioSource;
class Node;
} // namespace rt

// The single owner of all sound: one source per AudioSourcePanel on the "Audio" scene object,
// one clip per AudioPanel. Screens and weapons bind clips to named sources through it and ask it
// to play; the music and sound switches of the save decide whether anything is heard.
class AudioManager : public SingletonAutioMono<AudioManager> {
public:
    static constexpr float MusicVolume = 0.2f;   // both music sources, and after every ad
    static constexpr float FadeStep = 0.005f;    // volume moved per frame of the cross-fade
    static constexpr float FadeSeconds = 2.0f;   // until the home music is stopped

    bool isMusic = false;
    bool isSound = false;
    std::map<AudioSourcePanel, rt::Handle<rt::AudioSource>> flashDic;
    std::map<AudioPanel, std::shared_ptr<rt::AudioClip>> clipDic;
    // Sources bound for the running fight; cleared at its end.
    std::vector<rt::Handle<rt::AudioSource>> sourcesList;

    bool IsMusic() const { return isMusic; }
    bool IsSound() const { return isSound; }

    // Reads the switches, finds (or makes) the "Audio" object, loads every clip, binds the fixed
    // sources and starts the home music.
    void Init();
    void SwitchMusic();
    void SwitchSound();

    // ---- binding (null when the source is missing)
    rt::AudioSource* AddCombatSound(AudioSourcePanel audio, AudioPanel music, float volume, bool isLoop);
    rt::AudioSource* AddWaitSound(AudioSourcePanel audio, AudioPanel music, float volume);
    void SetPlayerHit(rt::AudioSource* source);
    void SetEnemyHit(rt::AudioSource* source);

    // ---- playing: with its switch off, every play request stops the source instead
    void PlayMusic(rt::AudioSource* source);
    void PlaySound(rt::AudioSource* source);
    // From the beginning, also when already playing (the flag changes nothing).
    void PlaySound(rt::AudioSource* source, bool isNoSound);
    // Both stop only while sounds are on.
    void StopSound(rt::AudioSource* source);
    void StopMusic(rt::AudioSource* source);

    void PlayBackground();
    void Transition();
    void PlayExplode();
    void PlayEquipmentsound();
    void PlayBuy();
    void GetActivityOut();
    void GetActivityEat();
    void Transformation();
    void PlayPlayerHit();
    void PlayEnemyHit();

    // ---- music control
    // Home music out, battle music in, when a fight is being entered.
    void GradienSswitch();
    bool IsFading() const { return fading; }
    // Around every ad.
    void CloseMuise();
    void OpenMuise();
    // The fight is over: its sources fall silent and lose their clips; the battle music stops.
    void ClearSound();

    rt::AudioSource* GetSource(AudioSourcePanel audio) const;
    std::shared_ptr<rt::AudioClip> GetClip(AudioPanel music) const;

    void Update() override;

private:
    rt::AudioSource* Bind(AudioSourcePanel audio, AudioPanel music, float volume, rt::Handle<rt::AudioSource>& field);
    rt::Node* FindOrMakeAudioObject();
    void StepFade();

    rt::Handle<rt::AudioSource> backg;
    rt::Handle<rt::AudioSource> battle;
    rt::Handle<rt::AudioSource> explode;
    rt::Handle<rt::AudioSource> transition;
    rt::Handle<rt::AudioSource> equipmentsound;
    rt::Handle<rt::AudioSource> buy;
    rt::Handle<rt::AudioSource> activityOut;
    rt::Handle<rt::AudioSource> activityEat;
    rt::Handle<rt::AudioSource> transformation;
    rt::Handle<rt::AudioSource> playerHitSound;
    rt::Handle<rt::AudioSource> enemyHitSound;

    bool fading = false;
    int fadeFrames = 0;             // frames in FadeSeconds, fixed when the fade starts
    int fadeFrame = 0;              // steps taken
    long long lastFadeFrame = -1;   // at most one step per frame
};
