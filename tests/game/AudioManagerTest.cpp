/*
 * Runs AudioManager in a stepped test scene and reads the outcome off the AudioSource components
 * it manages. Each test goes through Start, which writes the two switches into PlayerDataManager,
 * steps a frame and then calls Init, so the scene, the save and the asset root must be ready
 * before it. From there a test acts through the manager and fetches sources by AudioSourcePanel.
 * Step advances time at 60 frames a second, which lets fades and playing times be checked to the
 * frame.
 */
#include "SceneFixture.h"

#include "game/save/PlayerDataManager.h"
#include "game/services/AudioManager.h"
#include "runtime/audio/AudioClip.h"
#include "runtime/audio/AudioSource.h"
#include "runtime/core/Node.h"
#include "runtime/io/Resources.h"

#include <string>

namespace {

// The built clips, the two switches as the save holds them, then AudioManager.Init().
class AudioManagerFixture : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        rt::Resources::SetRoot(ZORVIK_ASSETS_DIR);
    }
    // Writes both switches before Init, because Init acts on them: with music off the home music
    // is not started. Anything a test wants Init to find, such as a placed Audio node, has to
    // exist before this call.
    AudioManager* Start(bool music, bool sound) {
        PlayerDataManager::Initial()->SetGameAudio(music, AudioType::Music);
        PlayerDataManager::Initial()->SetGameAudio(sound, AudioType::Sound);
        Step();
        AudioManager* audio = AudioManager::Initial();
        audio->Init();
        return audio;
    }
    rt::AudioSource* Source(AudioSourcePanel panel) { return AudioManager::Initial()->GetSource(panel); }
    rt::AudioSource* Home() { return Source(AudioSourcePanel::BackgroundMusic); }
    rt::AudioSource* Fight() { return Source(AudioSourcePanel::BattleMusic); }
};

TEST_F(AudioManagerFixture, InitFindsEverySourceLoadsEveryClipAndBindsTheFixedOnes) {
    AudioManager* audio = Start(true, true);
    rt::Node* object = scene->FindRoot("Audio");
    ASSERT_NE(object, nullptr);
    ASSERT_EQ(object->ChildCount(), 26);
    // The index is cast straight to the enum, so the name table has to keep the enum's order.
    // Reordering one without the other makes the node names differ here.
    for (size_t i = 0; i < AudioSourcePanelNames.size(); ++i) {
        rt::AudioSource* source = Source(static_cast<AudioSourcePanel>(i));
        ASSERT_NE(source, nullptr) << AudioSourcePanelNames[i];
        EXPECT_EQ(source->GetNode()->name, AudioSourcePanelNames[i]);
    }
    EXPECT_EQ(audio->clipDic.size(), 34u);

    struct Case { AudioSourcePanel source; const char* clip; float volume; };
    // Sources that already hold their clip after Init, with no AddCombatSound or AddWaitSound
    // call. The clip name can differ from the source name, as with ActivityOut and
    // dudio_20003_Out.
    const Case fixed[] = {
        {AudioSourcePanel::BackgroundMusic, "Background", 0.2f}, {AudioSourcePanel::BattleMusic, "Battle", 0.2f},
        {AudioSourcePanel::ExplodeSound, "Explode", 0.3f},       {AudioSourcePanel::Transition, "Transition", 0.2f},
        {AudioSourcePanel::Equipmentsound, "Equipmentsound", 0.2f}, {AudioSourcePanel::Buy, "Buy", 0.4f},
        {AudioSourcePanel::ActivityOut, "dudio_20003_Out", 0.4f}, {AudioSourcePanel::ActivityEat, "dudio_20003_Eat", 0.4f},
        {AudioSourcePanel::TransformationSound, "Transformation", 0.4f},
    };
    for (const Case& c : fixed) {
        rt::AudioSource* source = Source(c.source);
        SCOPED_TRACE(std::string(AudioSourcePanelName(c.source)));
        ASSERT_NE(source->Clip(), nullptr);
        EXPECT_EQ(source->Clip()->name, c.clip);
        EXPECT_FLOAT_EQ(source->Volume(), c.volume);
    }
    EXPECT_TRUE(Home()->IsPlaying());
    EXPECT_TRUE(Home()->Loop());
    EXPECT_TRUE(Fight()->Loop());
    EXPECT_FALSE(Fight()->IsPlaying());
}

TEST_F(AudioManagerFixture, MusicSwitchStopsAndStartsTheHomeMusicAtOnceAndIsSaved) {
    AudioManager* audio = Start(true, true);
    ASSERT_TRUE(Home()->IsPlaying());
    audio->SwitchMusic();
    EXPECT_FALSE(Home()->IsPlaying());
    EXPECT_FALSE(PlayerDataManager::Initial()->GetGameAudio().isMusic);
    // Sounds are still on here, so Transition staying silent shows that it obeys the music switch,
    // not the sound switch.
    audio->PlayBackground();
    audio->Transition();
    EXPECT_FALSE(Home()->IsPlaying());
    EXPECT_FALSE(Source(AudioSourcePanel::Transition)->IsPlaying());
    audio->SwitchMusic();
    EXPECT_TRUE(Home()->IsPlaying());
    EXPECT_TRUE(PlayerDataManager::Initial()->GetGameAudio().isMusic);
}

TEST_F(AudioManagerFixture, StartingWithMusicOffLeavesTheHomeMusicSilent) {
    Start(false, true);
    EXPECT_FALSE(Home()->IsPlaying());
}

TEST_F(AudioManagerFixture, SoundSwitchLetsALoopPlayOnUntilItsNextPlayRequest) {
    AudioManager* audio = Start(true, true);
    rt::AudioSource* saw = audio->AddCombatSound(AudioSourcePanel::PlayerFrontSound, AudioPanel::ATK_50001, 0.3f, true);
    ASSERT_NE(saw, nullptr);
    audio->PlaySound(saw);
    Step(120);
    EXPECT_TRUE(saw->IsPlaying());

    // Unlike SwitchMusic, this changes the saved flag and leaves a running source alone. PlaySound
    // and StopSound consult the flag when they are called, which gives the order of effects below.
    audio->SwitchSound();
    EXPECT_FALSE(PlayerDataManager::Initial()->GetGameAudio().isSound);
    EXPECT_TRUE(saw->IsPlaying());
    audio->StopSound(saw); // does nothing while sounds are off
    EXPECT_TRUE(saw->IsPlaying());
    audio->PlaySound(saw); // the next play request stops it
    EXPECT_FALSE(saw->IsPlaying());

    audio->PlayExplode();
    audio->PlayBuy();
    EXPECT_FALSE(Source(AudioSourcePanel::ExplodeSound)->IsPlaying());
    EXPECT_FALSE(Source(AudioSourcePanel::Buy)->IsPlaying());

    audio->SwitchSound();
    audio->PlaySound(saw);
    EXPECT_TRUE(saw->IsPlaying());
    audio->StopSound(saw);
    EXPECT_FALSE(saw->IsPlaying());
}

TEST_F(AudioManagerFixture, PlaySoundStartsUnlessPlayingAndTheFlaggedFormRestarts) {
    AudioManager* audio = Start(true, true);
    rt::AudioSource* shot = audio->AddCombatSound(AudioSourcePanel::PlayerRoofSound, AudioPanel::Explode, 0.1f, false);
    audio->PlaySound(shot);
    Step(30);
    // 30 frames at 60 a second put the source at 0.5 s. A plain request leaves it running there,
    // while the flagged one below sends it back to 0.
    audio->PlaySound(shot);
    EXPECT_NEAR(shot->PlayingTime(), 0.5, 1e-3);
    audio->PlaySound(shot, true);
    EXPECT_NEAR(shot->PlayingTime(), 0.0, 1e-3);
    EXPECT_TRUE(shot->IsPlaying());

    // The projectile hit sources play from the start each time too.
    rt::AudioSource* hit = audio->AddCombatSound(AudioSourcePanel::EnemyHitSound, AudioPanel::dudio_10009_Hit, 0.3f, false);
    // AddCombatSound has only bound the source; PlayEnemyHit plays what SetEnemyHit handed over,
    // so it stays silent until then.
    audio->PlayEnemyHit(); // nothing registered yet
    EXPECT_FALSE(hit->IsPlaying());
    audio->SetEnemyHit(hit);
    audio->PlayEnemyHit();
    EXPECT_TRUE(hit->IsPlaying());
    audio->SetPlayerHit(nullptr);
    audio->PlayPlayerHit();
}

TEST_F(AudioManagerFixture, CrossFadeTakesFortyFramesFromTheHomeVolumeAndStopsHomeAfterTwoSeconds) {
    AudioManager* audio = Start(true, true);
    // Each frame moves 0.2 / 40 = 0.005 from one source to the other. After the call's own step
    // home is at 0.195; 38 more make 39 steps, 0.2 - 39 * 0.005 = 0.005; the fortieth ends the
    // fade.
    audio->GradienSswitch();
    ASSERT_TRUE(Fight()->IsPlaying());
    // The first step is taken in the frame of the call.
    EXPECT_NEAR(Home()->Volume(), 0.195f, 1e-5);
    EXPECT_NEAR(Fight()->Volume(), 0.005f, 1e-5);
    Step(38);
    EXPECT_NEAR(Home()->Volume(), 0.005f, 1e-5);
    EXPECT_NEAR(Fight()->Volume(), 0.195f, 1e-5);
    Step(); // the fortieth frame
    // Compared exactly, so the last step has to land on 0 and 0.2 themselves and not on a sum with
    // rounding error. Home still plays, only inaudibly.
    EXPECT_EQ(Home()->Volume(), 0.0f);
    EXPECT_EQ(Fight()->Volume(), 0.2f);
    EXPECT_TRUE(Home()->IsPlaying());

    Step(80); // 119 frames after the call: the routine's last step
    EXPECT_TRUE(Home()->IsPlaying());
    EXPECT_TRUE(audio->IsFading());
    Step(); // 120 frames, 2 s

    // When the routine ends it stops home and also puts its volume back to 0.2, so the next start
    // of the home music is audible.
    EXPECT_FALSE(audio->IsFading());
    EXPECT_FALSE(Home()->IsPlaying());
    EXPECT_EQ(Home()->Volume(), 0.2f);
    EXPECT_TRUE(Fight()->IsPlaying());
    EXPECT_EQ(Fight()->Volume(), 0.2f);
}

TEST_F(AudioManagerFixture, EnteringAFightWithMusicOffPlaysNoBattleMusic) {
    AudioManager* audio = Start(false, true);
    audio->GradienSswitch();
    EXPECT_FALSE(audio->IsFading());
    EXPECT_FALSE(Fight()->IsPlaying());
    Step(150);
    EXPECT_FALSE(Fight()->IsPlaying());
    EXPECT_EQ(Home()->Volume(), 0.2f);
}

TEST_F(AudioManagerFixture, AdsSilenceBothMusicsAndRestoreThemToTheHomeVolume) {
    AudioManager* audio = Start(true, true);
    audio->GradienSswitch();
    // The call's step and ten more make 11, so home is at 0.2 - 11 * 0.005 = 0.145. No frame is
    // stepped from here on, so a running fade cannot overwrite the volumes that are checked.
    Step(10); // mid-fade: 0.145 and 0.055
    audio->CloseMuise();
    EXPECT_EQ(Home()->Volume(), 0.0f);
    EXPECT_EQ(Fight()->Volume(), 0.0f);
    audio->OpenMuise();
    EXPECT_EQ(Home()->Volume(), 0.2f);
    EXPECT_EQ(Fight()->Volume(), 0.2f);
}

TEST_F(AudioManagerFixture, ClearSoundSilencesAndUnbindsTheFightsSourcesOnly) {
    AudioManager* audio = Start(true, true);
    audio->GradienSswitch();
    Step(150);
    rt::AudioSource* jet = audio->AddCombatSound(AudioSourcePanel::PlayerRoofSound, AudioPanel::ATK_60004, 0.4f, true);
    rt::AudioSource* saw = audio->AddCombatSound(AudioSourcePanel::EnemyFrontSound, AudioPanel::ATK_50001, 0.3f, true);
    rt::AudioSource* win = audio->AddWaitSound(AudioSourcePanel::VictorySound, AudioPanel::Victory, 0.2f);
    audio->PlaySound(jet);
    audio->PlaySound(saw);
    audio->PlaySound(win);
    audio->PlayExplode();
    ASSERT_EQ(audio->sourcesList.size(), 2u);

    audio->ClearSound();
    EXPECT_TRUE(audio->sourcesList.empty());
    for (rt::AudioSource* fightSound : {jet, saw}) {
        EXPECT_FALSE(fightSound->IsPlaying());
        EXPECT_EQ(fightSound->Clip(), nullptr);
    }
    EXPECT_FALSE(Fight()->IsPlaying());
    // The battle source is stopped but keeps the clip from Init, whereas the combat sources lose
    // theirs and need AddCombatSound again.
    EXPECT_NE(Fight()->Clip(), nullptr);
    EXPECT_TRUE(win->IsPlaying());
    EXPECT_TRUE(Source(AudioSourcePanel::ExplodeSound)->IsPlaying());

    // Binding again gives the source its clip back.
    audio->AddCombatSound(AudioSourcePanel::PlayerRoofSound, AudioPanel::ATK_60004, 0.4f, true);
    EXPECT_EQ(jet->Clip(), audio->GetClip(AudioPanel::ATK_60004));
    EXPECT_TRUE(jet->Loop());
    EXPECT_FLOAT_EQ(jet->Volume(), 0.4f);
}

TEST_F(AudioManagerFixture, MissingClipsMapToNothingAndTheirSourcesStaySilent) {
    // Replaces the root from SetUp before Start loads the clips. Clips that are not found leave no
    // entry at all in clipDic, not a null one.
    rt::Resources::SetRoot(ZORVIK_SOURCE_DIR "/no-such-assets");
    AudioManager* audio = Start(true, true);
    EXPECT_TRUE(audio->clipDic.empty());
    EXPECT_EQ(audio->GetClip(AudioPanel::Battle), nullptr);
    EXPECT_FALSE(Home()->IsPlaying());
    audio->GradienSswitch();
    Step(130);
    EXPECT_FALSE(Fight()->IsPlaying());
    rt::AudioSource* saw = audio->AddCombatSound(AudioSourcePanel::PlayerFrontSound, AudioPanel::ATK_50001, 0.3f, true);
    audio->PlaySound(saw);
    EXPECT_FALSE(saw->IsPlaying());
    audio->ClearSound();
}

TEST_F(AudioManagerFixture, AnAudioObjectInTheSceneIsUsedAndCompletedByName) {
    rt::Node* object = scene->CreateNode("Audio");
    // Only one child is placed, so Init has to add the other 25 to reach 26, and it reports an
    // absent one on stderr.
    auto* placed = object->CreateChild("BattleMusic")->AddComponent<rt::AudioSource>();
    placed->SetLoop(true);
    testing::internal::CaptureStderr();
    Start(true, true);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Fight(), placed);
    EXPECT_EQ(object->ChildCount(), 26);
    EXPECT_NE(err.find("no child \"BackgroundMusic\""), std::string::npos) << err;
    EXPECT_EQ(scene->FindRoot("Audio"), object);
}

} // namespace
