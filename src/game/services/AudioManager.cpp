/*
 * Owns the game's sound sources and clips and plays them according to the music and sound
 * switches. Init fills two maps, sources by panel and clips by panel, and then binds fixed pairs
 * of them to member handles; the play methods work on those handles or on sources that callers got
 * from the Add methods. Sources bound for a fight are also listed, so that ClearSound can release
 * them together. The change from home to battle music is a small state machine that GradienSswitch
 * starts and Update advances by one step per frame. A missing scene, source or clip leads to
 * silence, not to a crash, because lookups return null and their users check for it.
 */
#include "game/services/AudioManager.h"

#include "game/app/ResourcesManager.h"
#include "game/save/PlayerDataManager.h"
#include "runtime/audio/AudioClip.h"
#include "runtime/audio/AudioSource.h"
#include "runtime/core/ComponentRegistry.h"
#include "runtime/core/Node.h"
#include "runtime/core/Scene.h"
#include "runtime/core/Time.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <SDL_log.h>

RT_REGISTER_COMPONENT(AudioManager);

namespace {

// The same word names two things: the root node in the scene and the resource folder of the clips.
constexpr const char* kAudioObject = "Audio";
constexpr const char* kClipFolder = "Audio";

} // namespace

void AudioManager::Init() {
    const GameAudio& switches = PlayerDataManager::Initial()->GetGameAudio();
    isSound = switches.isSound;
    isMusic = switches.isMusic;

    // Emptied first, so that running Init again does not keep handles from an earlier scene.
    flashDic.clear();
    sourcesList.clear();
    if (rt::Node* audio = FindOrMakeAudioObject()) {
        for (size_t i = 0; i < AudioSourcePanelNames.size(); ++i) {
            const std::string name(AudioSourcePanelNames[i]);
            rt::Node* child = audio->Find(name);
            if (child == nullptr) {
                SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "audio: the \"Audio\" object has no child \"%s\"; one is made", name.c_str());
                child = audio->CreateChild(name);
            }
            rt::AudioSource* source = child->GetComponent<rt::AudioSource>();
            if (source == nullptr) {
                source = child->AddComponent<rt::AudioSource>();
            }
            // The index is cast straight to the enum, so the name table must list its entries in
            // the order of the enum values. The clip loop below relies on the same rule.
            flashDic[static_cast<AudioSourcePanel>(i)] = rt::Handle<rt::AudioSource>(source);
        }
    }

    clipDic.clear();
    ResourcesManager* resources = ResourcesManager::Initial();
    for (size_t i = 0; i < AudioPanelNames.size(); ++i) {
        std::shared_ptr<rt::AudioClip> clip =
            resources != nullptr ? resources->LoadRes<rt::AudioClip>(kClipFolder, std::string(AudioPanelNames[i])) : nullptr;
        // A clip that fails to load gets no entry, so GetClip later returns null for it and the
        // source is bound without a clip.
        if (clip) {
            clipDic[static_cast<AudioPanel>(i)] = std::move(clip);
        }
    }

    // Bind looks in both maps, so these calls must come after the two loops above.
    Bind(AudioSourcePanel::BackgroundMusic, AudioPanel::Background, MusicVolume, backg);
    Bind(AudioSourcePanel::BattleMusic, AudioPanel::Battle, MusicVolume, battle);
    Bind(AudioSourcePanel::ExplodeSound, AudioPanel::Explode, 0.3f, explode);
    Bind(AudioSourcePanel::Transition, AudioPanel::Transition, 0.2f, transition);
    Bind(AudioSourcePanel::Equipmentsound, AudioPanel::Equipmentsound, 0.2f, equipmentsound);
    Bind(AudioSourcePanel::Buy, AudioPanel::Buy, 0.4f, buy);
    Bind(AudioSourcePanel::ActivityOut, AudioPanel::dudio_20003_Out, 0.4f, activityOut);
    Bind(AudioSourcePanel::ActivityEat, AudioPanel::dudio_20003_Eat, 0.4f, activityEat);
    // Goes through the music switch: with music off this stops the source instead of starting it.
    PlayMusic(backg.Get());
    Bind(AudioSourcePanel::TransformationSound, AudioPanel::Transformation, 0.4f, transformation);
}

// Made when no template placed it: a root named "Audio" with one source per value, the two
// music sources looping.
rt::Node* AudioManager::FindOrMakeAudioObject() {
    rt::Scene* scene = GetScene();
    if (scene == nullptr) {
        return nullptr;
    }
    // An object that is already there is returned as it is, so looping is then whatever its
    // sources were set up with.
    if (rt::Node* found = scene->FindRoot(kAudioObject)) {
        return found;
    }
    rt::Node* audio = scene->CreateNode(kAudioObject);
    for (const std::string_view name : AudioSourcePanelNames) {
        rt::AudioSource* source = audio->CreateChild(std::string(name))->AddComponent<rt::AudioSource>();
        source->SetLoop(name == AudioSourcePanelName(AudioSourcePanel::BackgroundMusic) ||
                        name == AudioSourcePanelName(AudioSourcePanel::BattleMusic));
    }
    return audio;
}

// The handle is reset even when no source is found, so a repeated Init cannot leave it pointing at
// an old one.
rt::AudioSource* AudioManager::Bind(AudioSourcePanel audio, AudioPanel music, float volume,
                                    rt::Handle<rt::AudioSource>& field) {
    rt::AudioSource* source = GetSource(audio);
    field.Reset(source);
    if (source != nullptr) {
        source->SetClip(GetClip(music));
        source->SetVolume(volume);
    }
    return source;
}

// The flag is flipped first because both the save and PlayMusic use the new value. Just the home
// music reacts here; the battle source is left as it is.
void AudioManager::SwitchMusic() {
    isMusic = !isMusic;
    PlayerDataManager::Initial()->SetGameAudio(isMusic, AudioType::Music);
    PlayMusic(backg.Get());
}

// Sources that are already playing are not touched. The new value takes effect at the next play or
// stop request.
void AudioManager::SwitchSound() {
    isSound = !isSound;
    PlayerDataManager::Initial()->SetGameAudio(isSound, AudioType::Sound);
}

rt::AudioSource* AudioManager::AddCombatSound(AudioSourcePanel audio, AudioPanel music, float volume, bool isLoop) {
    rt::AudioSource* source = GetSource(audio);
    if (source == nullptr) {
        return nullptr;
    }
    // Looping is set on each call, since the named source may have been bound earlier with another
    // setting.
    source->SetLoop(isLoop);
    source->SetClip(GetClip(music));
    source->SetVolume(volume);
    // A source bound twice is listed twice, which does no harm: ClearSound just stops it and drops
    // its clip again.
    sourcesList.emplace_back(source);
    return source;
}

// Unlike AddCombatSound, this leaves looping alone and does not list the source, so ClearSound
// passes over it unless a combat binding has listed it too.
rt::AudioSource* AudioManager::AddWaitSound(AudioSourcePanel audio, AudioPanel music, float volume) {
    rt::AudioSource* source = GetSource(audio);
    if (source == nullptr) {
        return nullptr;
    }
    source->SetClip(GetClip(music));
    source->SetVolume(volume);
    return source;
}

// Remembers a source that the caller has already bound. The latest one replaces the one before,
// and PlayPlayerHit plays whichever is current.
void AudioManager::SetPlayerHit(rt::AudioSource* source) {
    playerHitSound.Reset(source);
}

void AudioManager::SetEnemyHit(rt::AudioSource* source) {
    enemyHitSound.Reset(source);
}

void AudioManager::PlayMusic(rt::AudioSource* source) {
    if (source == nullptr) {
        return;
    }
    if (!isMusic) {
        source->Stop();
    } else if (!source->IsPlaying()) {
        source->Play();
    }
}

void AudioManager::PlaySound(rt::AudioSource* source) {
    if (source == nullptr) {
        return;
    }
    if (!isSound) {
        source->Stop();
    } else if (!source->IsPlaying()) {
        source->Play();
    }
}

void AudioManager::PlaySound(rt::AudioSource* source, bool /*isNoSound*/) {
    if (source == nullptr) {
        return;
    }
    if (!isSound) {
        source->Stop();
    } else {
        source->Play();
    }
}

void AudioManager::StopSound(rt::AudioSource* source) {
    if (source != nullptr && isSound && source->IsPlaying()) {
        source->Stop();
    }
}

void AudioManager::StopMusic(rt::AudioSource* source) {
    if (source != nullptr && isSound && source->IsPlaying()) {
        source->Stop();
    }
}

void AudioManager::PlayBackground() { PlayMusic(backg.Get()); }
// Uses PlayMusic, so this effect follows the music switch and not the sound switch.
void AudioManager::Transition() { PlayMusic(transition.Get()); }
// Without the second argument, an explosion requested while one is still playing does not restart
// it. The calls below pass the flag to pick the overload that starts from the beginning.
void AudioManager::PlayExplode() { PlaySound(explode.Get()); }
void AudioManager::PlayEquipmentsound() { PlaySound(equipmentsound.Get(), false); }
void AudioManager::PlayBuy() { PlaySound(buy.Get(), false); }
void AudioManager::GetActivityOut() { PlaySound(activityOut.Get(), false); }
void AudioManager::GetActivityEat() { PlaySound(activityEat.Get(), false); }
void AudioManager::Transformation() { PlaySound(transformation.Get(), false); }
void AudioManager::PlayPlayerHit() { PlaySound(playerHitSound.Get(), false); }
void AudioManager::PlayEnemyHit() { PlaySound(enemyHitSound.Get(), false); }

void AudioManager::GradienSswitch() {
    if (!isMusic) {
        return;
    }
    rt::AudioSource* battleMusic = battle.Get();
    PlayMusic(battleMusic);
    if (battleMusic != nullptr) {
        // Battle music starts silent, and StepFade raises it while the home music falls.
        battleMusic->SetVolume(0.0f);
    }
    // Counted in frames of the moment the fade starts, as a per-frame routine would.
    float frame = rt::Time::unscaledDeltaTime;
    // A frame time of zero would make the division below meaningless, so the target rate stands
    // in, or 60 if none is set.
    if (frame <= 0.0f) {
        frame = 1.0f / static_cast<float>(rt::Time::targetFrameRate > 0 ? rt::Time::targetFrameRate : 60);
    }
    // At 60 frames per second this gives 2 / (1/60) = 120 frames. A 5 s frame would round to 0, so
    // at least one is kept.
    fadeFrames = std::max(1, static_cast<int>(std::lround(FadeSeconds / frame)));
    fadeFrame = 0;
    fading = true;
    StepFade(); // the first step belongs to the frame the fade was started in
}

void AudioManager::StepFade() {
    // Noted before anything else, so that an Update later in the same frame does not take a second
    // step.
    lastFadeFrame = rt::Time::frameCount;
    rt::AudioSource* home = backg.Get();
    rt::AudioSource* fight = battle.Get();
    // With fadeFrames at 120, calls 1 to 120 take steps and call 121 ends the fade.
    if (fadeFrame >= fadeFrames) {
        fading = false;
        if (home != nullptr) {
            // Stopped before the volume is restored, so the jump back to full is not heard. The
            // restored level makes the home music audible the next time it is played.
            home->Stop();
            home->SetVolume(MusicVolume);
        }
        return;
    }
    ++fadeFrame;
    // With no home music to fade out, the battle music goes straight to full volume.
    if (home == nullptr) {
        if (fight != nullptr) {
            fight->SetVolume(MusicVolume);
        }
        return;
    }
    // Both volumes move by the same amount, so their sum stays at about 0.2. The change takes 0.2
    // / 0.005 = 40 frames at any frame rate; at 60 frames per second the home source then plays on
    // silently until the frame count runs out.
    if (home->Volume() > 0.0f) {
        home->SetVolume(home->Volume() - FadeStep);
        if (fight != nullptr) {
            fight->SetVolume(fight->Volume() + FadeStep);
        }
    }
    // 0.2 minus forty steps of 0.005 leaves a float residue of about 5e-8: that is silence, so
    // the fade ends on its fortieth frame rather than a forty-first.
    if (home->Volume() < FadeStep * 0.5f) {
        home->SetVolume(0.0f);
        if (fight != nullptr) {
            fight->SetVolume(MusicVolume);
        }
    }
}

// Mutes by volume alone, so both tracks keep running and OpenMuise brings them back further along,
// not from the start.
void AudioManager::CloseMuise() {
    for (rt::AudioSource* music : {battle.Get(), backg.Get()}) {
        if (music != nullptr) {
            music->SetVolume(0.0f);
        }
    }
}

void AudioManager::OpenMuise() {
    for (rt::AudioSource* music : {battle.Get(), backg.Get()}) {
        if (music != nullptr) {
            music->SetVolume(MusicVolume);
        }
    }
}

void AudioManager::ClearSound() {
    for (const rt::Handle<rt::AudioSource>& handle : sourcesList) {
        if (rt::AudioSource* source = handle.Get()) {
            source->Stop();
            // Dropping the clip releases the source's hold on it; clipDic still keeps the clip for
            // the next fight.
            source->SetClip(nullptr);
        }
    }
    sourcesList.clear();
    if (rt::AudioSource* fight = battle.Get()) {
        // The battle source keeps its clip, because Init binds it once and GradienSswitch plays it
        // again without rebinding.
        fight->Stop();
    }
}

rt::AudioSource* AudioManager::GetSource(AudioSourcePanel audio) const {
    const auto it = flashDic.find(audio);
    // Null covers two cases: no entry for this panel, or an entry whose handle no longer yields a
    // source.
    return it != flashDic.end() ? it->second.Get() : nullptr;
}

std::shared_ptr<rt::AudioClip> AudioManager::GetClip(AudioPanel music) const {
    const auto it = clipDic.find(music);
    return it != clipDic.end() ? it->second : nullptr;
}

void AudioManager::Update() {
    // GradienSswitch has already taken the first step in its own frame; comparing frame numbers
    // stops this from taking another.
    if (fading && lastFadeFrame != rt::Time::frameCount) {
        StepFade();
    }
}
