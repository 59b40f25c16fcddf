/*
 * Checks the built assets against their sources, then tries the clip synthesiser on small recipes.
 * The audio tests take their names from one table, load clips through the runtime's resource root
 * and decode the built WAVs with SDL to measure loudness, loop seams and edges. The folder test
 * maps each source file to its built counterpart, and the settings test matches the default values
 * against patterns. The synthesiser tests start the tool as a separate process in a scratch
 * directory and judge it by exit code, printed text and the file it leaves. Assets and tool must
 * be built before these tests run.
 */
#include "runtime/audio/AudioClip.h"
#include "runtime/io/Resources.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kSource = fs::path(ZORVIK_SOURCE_DIR) / "assets";
const fs::path kBuilt = ZORVIK_ASSETS_DIR;
const fs::path kSynth = fs::path(ZORVIK_ASSETS_DIR) / ".." / "tools" / "zorvik_synth";

// Every clip the game plays, by resource name in "Audio".
const char* const kClipNames[] = {
    "Background", "Battle", "Victory", "Explode", "Strengthen", "Upgrade", "Button", "ATK_10004",
    "ATK_50001", "ATK_50003", "ATK_50004", "ATK_60001", "ATK_60002", "ATK_60003", "Cash_20001",
    "ATK_30001", "dudio_10009_ATK", "dudio_10009_Hit", "ATK_11001", "ATK_60004", "ATK_60005",
    "dudio_60005_Hit", "dudio_70004_ATK", "dudio_70004_Hit", "dudio_70005_ATk", "dudio_70005_Hit",
    "buff_Atk", "Transition", "Equipmentsound", "Buy", "dudio_20003_Out", "dudio_20003_Eat",
    "dudio_60007_ATK", "Transformation",
};
const std::set<std::string> kMusic = {"Background", "Battle"};
// Clips that sources play with the loop flag on.
const std::set<std::string> kLooping = {"Background", "Battle", "ATK_10004", "ATK_50001", "ATK_60004", "ATK_11001"};

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Mono samples in -1..1 of a 16-bit WAV, read the way the game reads it.
std::vector<float> ReadSamples(const fs::path& path) {
    SDL_AudioSpec spec{};
    Uint8* buffer = nullptr;
    Uint32 bytes = 0;
    std::vector<float> samples;
    if (SDL_LoadWAV(path.c_str(), &spec, &buffer, &bytes) == nullptr) {
        return samples;
    }
    // Other formats leave the result empty, just as a failed load does, so callers must check the
    // size before they index.
    if (spec.format == AUDIO_S16LSB && spec.channels == 1) {
        const auto* pcm = reinterpret_cast<const int16_t*>(buffer);
        samples.resize(bytes / 2);
        for (size_t i = 0; i < samples.size(); ++i) samples[i] = pcm[i] / 32768.0f;
    }
    SDL_FreeWAV(buffer);
    return samples;
}

// Root mean square of count samples starting at from. Nothing is checked here: the range must lie
// inside s, and count must not be zero.
float Rms(const std::vector<float>& s, size_t from, size_t count) {
    double sum = 0;
    for (size_t i = from; i < from + count; ++i) sum += double(s[i]) * s[i];
    return static_cast<float>(std::sqrt(sum / count));
}

class AssetsAudio : public ::testing::Test {
protected:
    void SetUp() override { rt::Resources::SetRoot(kBuilt.string()); }
};

TEST_F(AssetsAudio, EveryClipIsBuiltFromItsRecipeAtASensibleLength) {
    std::set<std::string> names(std::begin(kClipNames), std::end(kClipNames));
    // A name entered twice would collapse in the set and make the count fall short of 34.
    ASSERT_EQ(names.size(), 34u);
    // This direction finds recipes that are missing from the table; the next loop finds names
    // without a recipe or a built clip.
    for (const auto& entry : fs::directory_iterator(kSource / "Audio")) {
        if (entry.path().extension() == ".sound") {
            EXPECT_TRUE(names.count(entry.path().stem().string())) << "recipe no clip is named after: " << entry.path();
        }
    }
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(fs::exists(kSource / "Audio" / (name + ".sound")));
        const auto clip = rt::Resources::Load<rt::AudioClip>("Audio", name);
        ASSERT_NE(clip, nullptr);
        if (kMusic.count(name)) {
            EXPECT_GE(clip->length, 30.0f);
            EXPECT_LE(clip->length, 120.0f);
        } else {
            EXPECT_GE(clip->length, 0.03f);
            EXPECT_LE(clip->length, 5.0f);
        }
        const std::vector<float> samples = ReadSamples(kBuilt / "Audio" / (name + ".wav"));
        ASSERT_FALSE(samples.empty());
        float peak = 0;
        for (const float s : samples) peak = std::max(peak, std::fabs(s));
        EXPECT_GT(peak, 0.3f) << "too quiet";
        EXPECT_LT(peak, 0.99f) << "clipped";
    }
}

TEST_F(AssetsAudio, LoopingClipsRunFromTheirEndStraightIntoTheirStart) {
    for (const std::string& name : kLooping) {
        SCOPED_TRACE(name);
        const std::vector<float> s = ReadSamples(kBuilt / "Audio" / (name + ".wav"));
        // Guarantees room for a full window, and keeps the size - 1 below from wrapping around on
        // an empty clip.
        ASSERT_GT(s.size(), 4410u);
        // The jump across the seam is no bigger than the clip's ordinary sample-to-sample steps.
        std::vector<float> steps(s.size() - 1);
        for (size_t i = 0; i + 1 < s.size(); ++i) steps[i] = std::fabs(s[i + 1] - s[i]);
        // nth_element puts the 99th percentile step at this index without a full sort. With 44100
        // samples there are 44099 steps and the index is 43658, so a few hard transients cannot
        // raise the limit the way the maximum would.
        std::nth_element(steps.begin(), steps.begin() + steps.size() * 99 / 100, steps.end());
        EXPECT_LE(std::fabs(s.front() - s.back()), steps[steps.size() * 99 / 100] + 1e-4f);
        // No fade-out before the seam and no fade-in after it: both ends carry a fair share of
        // the clip's loudness.
        const size_t window = 4410; // 100 ms
        const float whole = Rms(s, 0, s.size());
        // Comparing with the clip's own RMS makes the test independent of volume: a clip at 0.2
        // overall needs more than 0.03 in its first and in its last window.
        EXPECT_GT(Rms(s, 0, window), 0.15f * whole);
        EXPECT_GT(Rms(s, s.size() - window, window), 0.15f * whole);
    }
}

TEST_F(AssetsAudio, OneShotsStartAndEndWithoutAClick) {
    for (const char* name : kClipNames) {
        if (kLooping.count(name)) continue;
        SCOPED_TRACE(name);
        const std::vector<float> s = ReadSamples(kBuilt / "Audio" / (std::string(name) + ".wav"));
        ASSERT_FALSE(s.empty());
        EXPECT_LT(std::fabs(s.front()), 0.05f);
        EXPECT_LT(std::fabs(s.back()), 0.02f);
    }
}

TEST(AssetsFolder, EverySourceIsConvertedOrCopied) {
    int checked = 0;
    for (const auto& entry : fs::recursive_directory_iterator(kSource)) {
        if (!entry.is_regular_file() || entry.path().filename().string().front() == '.') continue;
        const fs::path rel = fs::relative(entry.path(), kSource);
        SCOPED_TRACE(rel.string());
        const std::string ext = entry.path().extension().string();
        fs::path built = kBuilt / rel;
        if (ext == ".svg") built.replace_extension(".png");
        if (ext == ".sound") built.replace_extension(".wav");
        ASSERT_TRUE(fs::exists(built));
        EXPECT_GT(fs::file_size(built), 0u);
        if (ext == ".svg") {
            EXPECT_EQ(ReadFile(built).substr(1, 3), "PNG");
        } else if (ext != ".sound") {
            EXPECT_EQ(ReadFile(built), ReadFile(entry.path()));
        }
        ++checked;
    }
    // The 34 recipes alone would only reach 34, so this also demands at least one file of another
    // kind, and it fails if the walk finds next to nothing.
    EXPECT_GT(checked, 34);
    for (const char* font : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"}) {
        const std::string data = ReadFile(kBuilt / "Fonts" / font);
        ASSERT_GT(data.size(), 1000u) << font;
        // These four bytes are the version tag of a TrueType font. The explicit length is needed
        // because a string built from the bare literal would stop at its first zero byte.
        EXPECT_EQ(data.substr(0, 4), std::string("\0\1\0\0", 4)) << font;
    }
}

TEST(AssetsSettings, DefaultsHoldEverySettingInItsForm) {
    // With exceptions turned off, malformed text or an unreadable file gives a discarded value,
    // which the object check then rejects.
    const nlohmann::json settings = nlohmann::json::parse(ReadFile(kSource / "settings.json"), nullptr, false);
    ASSERT_TRUE(settings.is_object());
    const std::regex hex16("[0-9a-f]{16}");
    const std::regex sdkKey("[A-Za-z0-9]{86}");
    const std::regex host("([A-Za-z0-9.-]+(:[0-9]+)?)?");   // empty: no time server
    struct Case { const char* key; const std::regex* form; };
    const std::regex any(".+");
    const std::regex url("https://[^ ]+");
    const std::regex javaClass("[a-z][a-z0-9_]*(\\.[a-z][a-z0-9_]*)*\\.[A-Z][A-Za-z0-9_]*");
    for (const Case c : {Case{"time_server", &host}, Case{"ad_sdk_key", &sdkKey}, Case{"ad_unit_banner", &hex16},
                         Case{"ad_unit_interstitial", &hex16}, Case{"ad_unit_rewarded", &hex16},
                         Case{"store_url", &url}, Case{"vibrator_class", &javaClass}}) {
        SCOPED_TRACE(c.key);
        // These two checks must be fatal: indexing a const json object with an absent key is
        // undefined, and get would throw on a value that is not a string.
        ASSERT_TRUE(settings.contains(c.key));
        ASSERT_TRUE(settings[c.key].is_string());
        EXPECT_TRUE(std::regex_match(settings[c.key].get<std::string>(), *c.form));
    }
    std::set<std::string> units = {settings["ad_unit_banner"], settings["ad_unit_interstitial"],
                                   settings["ad_unit_rewarded"]};
    EXPECT_EQ(units.size(), 3u);
}

// The synthesiser as the build runs it: one recipe in, one clip out, or a message naming the line.
class AssetsSynth : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("zorvik_synth_" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // Returns the exit code, with stdout and stderr joined in output, or -1 if no pipe could be
    // opened or the process did not exit normally. A tool that is not there shows up as the
    // shell's own code, 127.
    int Run(const std::string& recipe, std::string& output) {
        // The temporary stream closes at the end of this statement, so the recipe is on disk
        // before the tool starts.
        std::ofstream(dir / "x.sound") << recipe;
        const std::string command = kSynth.string() + " " + (dir / "x.sound").string() + " " +
                                    (dir / "x.wav").string() + " 2>&1";
        FILE* pipe = ::popen(command.c_str(), "r");
        output.clear();
        char buffer[512];
        while (pipe != nullptr && std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
        const int status = pipe != nullptr ? ::pclose(pipe) : -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    fs::path dir;
};

TEST_F(AssetsSynth, BrokenRecipesFailNamingTheirLineAndLeaveNoClip) {
    struct Case { const char* recipe; const char* message; };
    const Case cases[] = {
        {"layer\n  wave sqare\n", "x.sound:2: unknown wave 'sqare'"},
        {"layer\n  volume loud\n", "x.sound:2: 'volume' expects a number, not 'loud'"},
        {"layer\n  pitch H4\n", "x.sound:2: 'H4' is not a note"},
        {"# nothing\n", "nothing to play"},
        {"layer\n  volume 0\n", "renders silence"},
        {"loop\nlayer\n", "a loop needs a 'length'"},
        {"tempo 120\nbars 1\ninstrument a\ntrack b\n  seq x\n", "x.sound:4: the track plays 'b'"},
        {"tempo 120\nbars 1\ninstrument a\ntrack a\n  seq x x x\n", "do not fill the song's 16 steps"},
        {"tempo 120\nbars 1\ninstrument a\ntrack a\n  seq . - . .\n", "x.sound:5: '-' holds a note"},
        {"length 1\nloop crossfade 0.2\nlayer\n  dur 1\n  env 0 0 1 0\n", "needs layers that sound"},
        {"layer\ntempo 120\n", "x.sound:2: unknown word 'tempo' in a layer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.recipe);
        std::string output;
        EXPECT_EQ(Run(c.recipe, output), 1);
        EXPECT_NE(output.find(c.message), std::string::npos) << output;
        EXPECT_FALSE(fs::exists(dir / "x.wav"));
        EXPECT_FALSE(fs::exists(dir / "x.wav.tmp"));
    }
}

TEST_F(AssetsSynth, ClipsHaveTheLengthTheRecipeAsksFor) {
    struct Case { const char* recipe; size_t minFrames; size_t maxFrames; };
    // Frames are counted at 44100 per second. The repeated voice starts at 0, 0.2 and 0.4 s and
    // lasts 0.1 s, so it ends at 0.5 s, or 22050 frames. The jingle's fourth beat starts at 1.5 s
    // and rings for 1 s, which gives 110250. Both of these allow a small surplus.
    const Case cases[] = {
        // A fixed length cuts the ringing voice.
        {"length 0.5\nlayer\n  env 0.01 2 0 0\n", 22050, 22050},
        // Without one, the clip lasts as long as its voices: attack + decay, repeated.
        {"layer\n  env 0.01 0.09 0 0\n  repeat 3 0.2\n", 22050, 22100},
        // A loop is exactly its bars long: 1 bar of 4 beats at 120 bpm.
        {"tempo 120\nbars 1\nloop\ninstrument a\n  env 0 0.5 0 0\ntrack a\n  seq x . . . x . . .\n", 88200, 88200},
        // A jingle keeps its last note ringing past the bar.
        {"tempo 120\nbars 1\ninstrument a\n  env 0 1 0 0\ntrack a\n  steps 1\n  seq . . . x\n", 110250, 110300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.recipe);
        std::string output;
        ASSERT_EQ(Run(c.recipe, output), 0) << output;
        EXPECT_TRUE(output.empty()) << output;
        const std::vector<float> s = ReadSamples(dir / "x.wav");
        EXPECT_GE(s.size(), c.minFrames);
        EXPECT_LE(s.size(), c.maxFrames);
        // Without this, a run that wrote nothing would be measured on the previous case's clip.
        fs::remove(dir / "x.wav");
    }
}

} // namespace
