/*
 * Exercises audio clips, sources and the device against small WAV files written to a scratch
 * folder. The fixture points the resource root there and puts one source on a node in a scene.
 * Most tests run without a mixer, so playback advances with the frames they step and lengths can
 * be checked to the exact frame. The mixer test opens SDL's dummy driver instead and waits in real
 * time. Other tests compare clip measurements with SDL's own reader, and check how templates bind,
 * share and release clips. The device is closed again after each test.
 */
#include "AudioTestWav.h"
#include "SceneFixture.h"

#include "runtime/audio/AudioClip.h"
#include "runtime/audio/AudioDevice.h"
#include "runtime/audio/AudioSource.h"
#include "runtime/core/Node.h"
#include "runtime/io/Props.h"
#include "runtime/io/Resources.h"
#include "runtime/io/Template.h"

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Clips of known length in a scratch asset folder; the device silent unless a test opens it.
class AudioFixture : public SceneFixture {
protected:
    // The base fixture comes first because the speaker node is made in its scene, and the root is
    // set before a test can load a clip.
    void SetUp() override {
        SceneFixture::SetUp();
        root = fs::temp_directory_path() / ("zorvik_audio_" + std::to_string(::getpid()));
        fs::create_directories(root / "Audio");
        WriteTestWav((root / "Audio" / "Half.wav").string(), 0.5);
        WriteTestWav((root / "Audio" / "Short.wav").string(), 0.15, 44100, 2);
        WriteTestWav((root / "Audio" / "Other.wav").string(), 0.25);
        std::ofstream(root / "Audio" / "Broken.wav") << "RIFF but not really a wave file";
        rt::Resources::SetRoot(root.string());
        node = scene->CreateNode("Speaker");
        source = node->AddComponent<rt::AudioSource>();
    }
    void TearDown() override {
        rt::AudioDevice::Close();
        SceneFixture::TearDown();
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    std::shared_ptr<rt::AudioClip> Clip(const char* name) { return rt::Resources::Load<rt::AudioClip>("Audio", name); }
    // Frames of 1/60 s until the source stops; -1 if it still plays after `limit` frames.
    int FramesUntilStopped(int limit) {
        for (int frame = 1; frame <= limit; ++frame) {
            Step();
            if (!source->IsPlaying()) return frame;
        }
        return -1;
    }

    fs::path root;
    rt::Node* node = nullptr;
    rt::AudioSource* source = nullptr;
};

TEST_F(AudioFixture, ClipsAreMeasuredAndBadFilesAreNull) {
    struct Case { const char* name; bool loads; float length; int frequency; int channels; };
    const Case cases[] = {
        {"Half", true, 0.5f, 22050, 1},
        {"Short", true, 0.15f, 44100, 2},
        {"Broken", false, 0, 0, 0},
        {"Missing", false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto clip = Clip(c.name);
        ASSERT_EQ(clip != nullptr, c.loads);
        if (!clip) continue;
        EXPECT_NEAR(clip->length, c.length, 1e-3);
        EXPECT_EQ(clip->frequency, c.frequency);
        EXPECT_EQ(clip->channels, c.channels);
        EXPECT_EQ(clip->name, c.name);
        EXPECT_EQ(clip->folder, "Audio");
    }
    // A document of the same name is not a clip.
    std::ofstream(root / "Audio" / "Notes.json") << "{}";
    EXPECT_EQ(Clip("Notes"), nullptr);
}

// A clip is measured from its chunk headers; whatever the layout, the measure is the one SDL's
// own reader (which decodes every sample) gives, and a file SDL refuses is no clip.
TEST_F(AudioFixture, ClipMeasureAgreesWithSdlsReader) {
    // Writes the value low byte first: le(4410, 4) gives 3A 11 00 00.
    auto le = [](uint32_t v, int bytes) {
        std::string b;
        for (int i = 0; i < bytes; ++i) b.push_back(static_cast<char>(v >> (8 * i)));
        return b;
    };
    // Builds a 24-byte format chunk; tag 1 is PCM and 3 is IEEE float. For 16-bit stereo the frame
    // size is 2 * 16 / 8 = 4 bytes.
    auto fmt = [&](int tag, int channels, int rate, int bits) {
        const int align = channels * bits / 8;
        return "fmt " + le(16, 4) + le(tag, 2) + le(channels, 2) + le(rate, 4) + le(rate * align, 4) + le(align, 2) +
               le(bits, 2);
    };
    // Declared and written sizes are separate so that a header can promise more samples than the
    // file holds.
    auto data = [&](uint32_t declared, uint32_t written) { return "data" + le(declared, 4) + std::string(written, '\x01'); };
    auto riff = [&](const std::string& body) { return "RIFF" + le(4 + body.size(), 4) + "WAVE" + body; };
    struct Case { const char* name; std::string bytes; };
    // No expected results are listed, since SDL's verdict decides. PartFrame holds 2002 bytes of
    // 4-byte frames, which is 500 whole frames and 2 bytes over. Truncated promises 44100 bytes
    // and holds 1000.
    const Case cases[] = {
        {"Plain16", riff(fmt(1, 1, 22050, 16) + data(4410, 4410))},
        {"Stereo8", riff(fmt(1, 2, 8000, 8) + data(1601, 1601) + "\0")},
        {"Float32", riff(fmt(3, 1, 48000, 32) + data(4800, 4800))},
        // An odd-sized chunk before the samples, padded to an even length.
        {"ListFirst", riff(fmt(1, 1, 11025, 16) + "LIST" + le(3, 4) + "abc" + std::string(1, '\0') + data(2000, 2000))},
        {"PartFrame", riff(fmt(1, 2, 11025, 16) + data(2002, 2002))},
        {"Truncated", riff(fmt(1, 1, 22050, 16) + data(44100, 1000))},
        {"NoFormat", riff(data(1000, 1000))},
        {"DataFirst", riff(data(1000, 1000) + fmt(1, 1, 22050, 16))},
        {"ZeroRate", riff(fmt(1, 1, 0, 16) + data(1000, 1000))},
        {"NotWave", "RIFF" + le(8, 4) + "AVI " + data(4, 4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(root / "Audio" / (std::string(c.name) + ".wav"), std::ios::binary) << c.bytes;
        SDL_AudioSpec spec{};
        Uint8* buffer = nullptr;
        Uint32 bytes = 0;
        const bool sdlReads =
            SDL_LoadWAV((root / "Audio" / (std::string(c.name) + ".wav")).c_str(), &spec, &buffer, &bytes) != nullptr;
        SDL_FreeWAV(buffer);
        const auto clip = Clip(c.name);
        ASSERT_EQ(clip != nullptr, sdlReads);
        if (!clip) continue;
        // The frame size comes from the format SDL decoded to. Float32 is mono at 4 bytes a frame,
        // so its 4800 bytes are 1200 frames, or 0.025 s at 48000 Hz.
        const int frameBytes = static_cast<int>(SDL_AUDIO_BITSIZE(spec.format) / 8) * spec.channels;
        EXPECT_EQ(clip->frequency, spec.freq);
        EXPECT_EQ(clip->channels, spec.channels);
        EXPECT_EQ(clip->frames, static_cast<int>(bytes) / frameBytes);
        EXPECT_FLOAT_EQ(clip->length, static_cast<float>(clip->frames) / static_cast<float>(spec.freq));
    }
}

TEST_F(AudioFixture, SilentPlaybackLastsTheClipsLengthOfGameTime) {
    EXPECT_FALSE(rt::AudioDevice::HasMixer());
    source->SetClip(Clip("Half"));
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    // 0.5 s is 30 frames: still playing at frame 29, over at frame 30.
    EXPECT_EQ(FramesUntilStopped(120), 30);

    source->Play();
    // With 20 frames played, a restart must give the full 30 again; carrying on from the old
    // position would give 10.
    Step(20);
    source->Play(); // starts again from the beginning
    EXPECT_EQ(FramesUntilStopped(120), 30);
}

TEST_F(AudioFixture, LoopReadAtPlayPlaysUntilStopped) {
    source->SetClip(Clip("Half"));
    source->SetLoop(true);
    source->Play();
    source->SetLoop(false); // the running play keeps its loop
    // 200 frames are more than six lengths of the 30-frame clip, so a play that had lost its loop
    // would be over.
    Step(200);
    EXPECT_TRUE(source->IsPlaying());
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());

    source->Play(); // now not looping
    EXPECT_EQ(FramesUntilStopped(120), 30);
}

// Three things block Play in turn: no clip, an inactive node and a disabled source. Each case
// first undoes the one before it, so a single cause is left to explain the silence.
TEST_F(AudioFixture, NothingPlaysWithoutClipOrWhileInactive) {
    source->Play();
    EXPECT_FALSE(source->IsPlaying());

    source->SetClip(Clip("Half"));
    source->SetLoop(true);
    source->Play();
    node->SetActive(false); // disabling stops, as a player would expect
    EXPECT_FALSE(source->IsPlaying());
    source->Play();
    EXPECT_FALSE(source->IsPlaying());

    node->SetActive(true);
    source->SetEnabled(false);
    source->Play();
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioFixture, ChangingTheClipStopsButTheSameClipDoesNot) {
    const auto half = Clip("Half");
    source->SetClip(half);
    source->SetLoop(true);
    source->Play();
    // Setting the same clip again must not cut the sound; half is kept in a variable so that both
    // calls pass the same object.
    source->SetClip(half);
    EXPECT_TRUE(source->IsPlaying());
    source->SetClip(Clip("Other"));
    EXPECT_FALSE(source->IsPlaying());
    source->SetClip(nullptr);
    source->Play();
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioFixture, VolumeIsClampedAndMuteKeepsPlaying) {
    struct Case { float in; float out; };
    // NAN gets its own case because it compares false with both bounds, so a plain min-max clamp
    // could let it through.
    for (const Case c : {Case{0.2f, 0.2f}, Case{-1.0f, 0.0f}, Case{3.0f, 1.0f}, Case{NAN, 0.0f}}) {
        source->SetVolume(c.in);
        EXPECT_FLOAT_EQ(source->Volume(), c.out) << c.in;
    }
    source->SetClip(Clip("Half"));
    source->Play();
    source->SetMute(true);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_TRUE(source->Mute());
}

TEST_F(AudioFixture, PausedAppHoldsEverySourceInPlace) {
    source->SetClip(Clip("Half"));
    source->Play();
    Step(10);
    scene->BroadcastPause(true);
    // 100 frames are far more than the 20 still to play, so a source that ignored the pause would
    // have ended.
    Step(100);
    EXPECT_TRUE(source->IsPlaying());
    scene->BroadcastPause(false);
    EXPECT_EQ(FramesUntilStopped(120), 20); // the 20 frames that were left
}

TEST_F(AudioFixture, TemplatePropertiesBindClipVolumeAndLoop) {
    const nlohmann::json good = {{"clip", "Audio/Other"}, {"volume", 0.4}, {"loop", true}, {"mute", true}};
    source->Load(rt::Props(good, "Speaker.prefab.json", "/components/0"));
    ASSERT_NE(source->Clip(), nullptr);
    EXPECT_EQ(source->Clip()->name, "Other");
    EXPECT_FLOAT_EQ(source->Volume(), 0.4f);
    EXPECT_TRUE(source->Loop());
    EXPECT_TRUE(source->Mute());

    testing::internal::CaptureStderr();
    // This second load runs on a source that already holds a clip: a clip that cannot be found
    // must clear the old one and report the file and the JSON path of the property.
    source->Load(rt::Props(nlohmann::json{{"clip", "Nowhere"}}, "Speaker.prefab.json", "/components/0"));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(source->Clip(), nullptr);
    EXPECT_NE(err.find("Speaker.prefab.json: /components/0/clip"), std::string::npos) << err;
}

// Sources made from one template share the clip while any of them is alive, and read the file
// again once none is.
TEST_F(AudioFixture, InstancesOfATemplateShareTheirClipWhileAlive) {
    const auto tree = rt::Template::FromText(
        R"({ "name": "Boom", "components": [ { "type": "AudioSource", "clip": "Audio/Half", "volume": 0.5 } ] })",
        "Boom.prefab.json");
    ASSERT_NE(tree, nullptr);
    // Taken after the template is parsed, so the single extra read belongs to the two
    // instantiations together.
    const int readsBefore = rt::Resources::LoadCount();
    rt::Node* first = tree->Instantiate(*scene);
    rt::Node* second = tree->Instantiate(*scene);
    auto* a = first->GetComponent<rt::AudioSource>();
    auto* b = second->GetComponent<rt::AudioSource>();
    ASSERT_NE(a->Clip(), nullptr);
    EXPECT_EQ(a->Clip(), b->Clip());
    EXPECT_FLOAT_EQ(b->Volume(), 0.5f);
    EXPECT_EQ(rt::Resources::LoadCount(), readsBefore + 1);

    // Nothing holds the clip once its sources are gone; a file gone by then is reported.
    const std::weak_ptr<rt::AudioClip> clip = a->Clip();
    scene->Destroy(first);
    scene->Destroy(second);
    // The weak pointer is checked after a full frame, by which time the destroyed nodes must have
    // let go of the clip.
    Step();
    EXPECT_TRUE(clip.expired());
    fs::remove(root / "Audio" / "Half.wav");
    testing::internal::CaptureStderr();
    rt::Node* third = tree->Instantiate(*scene);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(third->GetComponent<rt::AudioSource>()->Clip(), nullptr);
    EXPECT_NE(err.find("Boom.prefab.json: /components/0/clip"), std::string::npos) << err;
}

TEST_F(AudioFixture, AutoStaysSilentOnTheDummyDriver) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Default options must turn down the dummy driver, and HasMixer must agree with the returned
    // value. The environment variable stays set for the rest of the process, not just for this
    // test.
    EXPECT_FALSE(rt::AudioDevice::Open({}));
    EXPECT_FALSE(rt::AudioDevice::HasMixer());
    EXPECT_FALSE(rt::AudioDevice::Open({.output = rt::AudioOutput::Silent}));
    EXPECT_FALSE(rt::AudioDevice::HasMixer());
}

// The mixing path itself, on SDL's dummy driver, which consumes sound in real time.
TEST_F(AudioFixture, MixerPlaysClipsToTheirEnd) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Asking for Mixer outright may use the dummy driver, which the default options turn down. If
    // opening still fails the test is skipped, and TearDown runs all the same.
    if (!rt::AudioDevice::Open({.output = rt::AudioOutput::Mixer, .chunkFrames = 512})) {
        GTEST_SKIP() << "no SDL audio driver at all";
    }
    const auto clip = Clip("Short");
    ASSERT_NE(clip, nullptr);
    ASSERT_NE(clip->Chunk(), nullptr);
    source->SetClip(clip);
    source->SetVolume(0.5f);
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    const auto start = std::chrono::steady_clock::now();
    // Nothing calls Step here: the mixer moves on with real time, so the loop sleeps and polls.
    // The 3 s limit keeps a sound that does not end from hanging the test.
    while (source->IsPlaying() && std::chrono::steady_clock::now() - start < std::chrono::seconds(3)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_FALSE(source->IsPlaying());
    // The clip lasts 0.15 s. The loose lower bound shows that it was not cut off at once, yet
    // leaves room for coarse buffer timing.
    EXPECT_GT(took, 0.08);

    // Two sources play side by side on channels of their own.
    auto* second = scene->CreateNode("Second")->AddComponent<rt::AudioSource>();
    second->SetClip(clip);
    second->SetLoop(true);
    source->SetLoop(true);
    source->Play();
    second->Play();
    // 400 ms is more than twice the clip's 0.15 s, so both sources must really loop to be playing
    // still. They share one clip, so the Stop below must act on the source and not on the clip.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_TRUE(second->IsPlaying());
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(second->IsPlaying());

    // Closing the device falls back to silent playback instead of touching a dead mixer.
    rt::AudioDevice::Close();
    EXPECT_EQ(clip->Chunk(), nullptr);
    second->Play();
    EXPECT_TRUE(second->IsPlaying());
}

} // namespace
