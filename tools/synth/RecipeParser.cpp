/*
 * Turns the text of a sound recipe into a RecipeDef, line by line. ParseRecipe clears the result
 * and runs a Parser, which splits each line into words and remembers the block it is in. The words
 * layer, instrument and track append a new entry and switch the block; other lines go to the
 * handler of the current block, which writes straight into the newest entry. Once the text is used
 * up, Finish checks what needs the whole file, such as instrument names and track lengths. The
 * first failure stops the parse and leaves a message with file and line.
 */
#include "RecipeParser.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <vector>

namespace synth {

namespace {

// Parsing starts in Header and never returns to it, so song-wide settings must come before the
// first layer, instrument or track.
enum class Block { Header, Layer, Instrument, Track };

// One source line with its comment removed. words[0] is the keyword, so the first value has index
// 1.
struct Line {
    int number = 0;
    std::vector<std::string> words;
};

// Good for a single Parse: block and error are not reset between runs. It keeps a reference to the
// recipe, which must outlive it.
class Parser {
public:
    Parser(const std::string& file, RecipeDef& recipe) : file(file), recipe(recipe) {}

    bool Parse(const std::string& text);
    const std::string& Error() const { return error; }

private:
    // Returns false in all cases, so a check can end in "|| Fail(...)" or "return Fail(...)". An
    // earlier message is kept, because the first failure is the one closest to the cause. The
    // position comes from line.number at the moment of the call.
    bool Fail(const std::string& message) {
        if (error.empty()) {
            error = file + ":" + std::to_string(line.number) + ": " + message;
        }
        return false;
    }

    // These three read words[index] without a bounds check, so ArgCount or a test of words.size()
    // has to come first.
    bool Number(size_t index, float& value);
    bool Count(size_t index, int& value);
    bool Pitch(size_t index, float& value);
    bool ArgCount(size_t least, size_t most);

    bool HeaderWord();
    // Two results: the return value is false on an error, while known tells whether the keyword
    // was a voice word at all.
    bool VoiceWord(VoiceDef& voice, bool& known);
    bool EchoWord(EchoDef& echo);
    bool LayerWord();
    bool InstrumentWord();
    bool TrackWord();
    bool SequenceLine(TrackDef& track);
    bool Finish();

    std::string file;
    RecipeDef& recipe;
    Block block = Block::Header;
    Line line;
    std::string error;
};

// The whole word must be used up: "3s" fails because strtod stops at the "s". strtod also reads
// "inf" and "nan", which isfinite turns away.
bool Parser::Number(size_t index, float& value) {
    const std::string& word = line.words[index];
    char* end = nullptr;
    const double parsed = std::strtod(word.c_str(), &end);
    if (word.empty() || *end != '\0' || !std::isfinite(parsed)) {
        return Fail("'" + line.words[0] + "' expects a number, not '" + word + "'");
    }
    value = static_cast<float>(parsed);
    return true;
}

// Accepts 1 to 100000. "4.5" fails because strtol stops at the dot, and a number too big for long
// is clamped to the limit of long, which still lies above the range.
bool Parser::Count(size_t index, int& value) {
    const std::string& word = line.words[index];
    char* end = nullptr;
    const long parsed = std::strtol(word.c_str(), &end, 10);
    if (word.empty() || *end != '\0' || parsed < 1 || parsed > 100000) {
        return Fail("'" + line.words[0] + "' expects a whole number from 1, not '" + word + "'");
    }
    value = static_cast<int>(parsed);
    return true;
}

bool Parser::Pitch(size_t index, float& value) {
    if (!ParsePitch(line.words[index], value)) {
        return Fail("'" + line.words[index] + "' is not a note (A4, C#5, Bb2) or a frequency in Hz");
    }
    return true;
}

// The subtraction cannot wrap below zero, since Parse skips lines without words before any handler
// runs.
bool Parser::ArgCount(size_t least, size_t most) {
    const size_t args = line.words.size() - 1;
    if (args < least || args > most) {
        const std::string range = least == most ? std::to_string(least)
                                                : std::to_string(least) + " to " + std::to_string(most);
        return Fail("'" + line.words[0] + "' takes " + range + " values, found " + std::to_string(args));
    }
    return true;
}

// The checks chain with &&, so a wrong count is reported before a number is read. The value is
// stored before its range is tested; after a failure the recipe may therefore hold the rejected
// value.
bool Parser::HeaderWord() {
    const std::string& key = line.words[0];
    if (key == "length") {
        return ArgCount(1, 1) && Number(1, recipe.length) &&
               (recipe.length > 0 || Fail("length must be above 0 s"));
    }
    if (key == "gain") {
        return ArgCount(1, 1) && Number(1, recipe.gain) &&
               ((recipe.gain > 0 && recipe.gain <= 1) || Fail("gain must lie in (0, 1]"));
    }
    // Both ends are excluded: -18 passes, 0 and -60 do not.
    if (key == "loudness") {
        return ArgCount(1, 1) && Number(1, recipe.loudness) &&
               ((recipe.loudness < 0 && recipe.loudness > -60) || Fail("loudness must lie in (-60, 0) dBFS"));
    }
    if (key == "loop") {
        if (!ArgCount(0, 2)) {
            return false;
        }
        if (line.words.size() == 1) {
            recipe.loop = LoopMode::Tail;
            return true;
        }
        // ArgCount lets one value through, so "loop crossfade" without its seconds is caught here,
        // with two words instead of three.
        if (line.words[1] != "crossfade" || line.words.size() != 3) {
            return Fail("'loop' is followed by nothing or by 'crossfade SECONDS'");
        }
        recipe.loop = LoopMode::Crossfade;
        return Number(2, recipe.crossfade) && (recipe.crossfade > 0 || Fail("crossfade must be above 0 s"));
    }
    if (key == "tempo") {
        return ArgCount(1, 1) && Number(1, recipe.tempo) &&
               ((recipe.tempo >= 20 && recipe.tempo <= 400) || Fail("tempo must lie in [20, 400] beats per minute"));
    }
    if (key == "bars") {
        return ArgCount(1, 1) && Count(1, recipe.bars);
    }
    if (key == "beats") {
        return ArgCount(1, 1) && Count(1, recipe.beatsPerBar);
    }
    if (key == "steps") {
        return ArgCount(1, 1) && Count(1, recipe.stepsPerBeat);
    }
    return Fail("unknown word '" + key + "' before the first layer, instrument or track");
}

// Shared by layers and instruments. known starts as true and is cleared at the very end, when no
// keyword matched; the caller then tries its own words. An error inside a voice word returns false
// with known still true.
bool Parser::VoiceWord(VoiceDef& voice, bool& known) {
    known = true;
    const std::string& key = line.words[0];
    if (key == "wave") {
        if (!ArgCount(1, 1)) {
            return false;
        }
        const std::string& name = line.words[1];
        if (name == "sine") voice.wave = Wave::Sine;
        else if (name == "triangle") voice.wave = Wave::Triangle;
        else if (name == "saw") voice.wave = Wave::Saw;
        else if (name == "square") voice.wave = Wave::Square;
        else if (name == "noise") voice.wave = Wave::Noise;
        else return Fail("unknown wave '" + name + "' (sine, triangle, saw, square, noise)");
        return true;
    }
    if (key == "duty") {
        return ArgCount(1, 1) && Number(1, voice.duty) &&
               ((voice.duty > 0 && voice.duty < 1) || Fail("duty must lie in (0, 1)"));
    }
    if (key == "pitch") {
        if (!ArgCount(1, 3) || !Pitch(1, voice.pitchFrom)) {
            return false;
        }
        // With one value the pitch stays put: "pitch A4" gives 440 to 440, "pitch A4 A5 0.2" gives
        // 440 to 880 with a time of 0.2. Resetting the target here also drops the one set by an
        // earlier pitch line in the same block.
        voice.pitchTo = voice.pitchFrom;
        if (line.words.size() > 2 && !Pitch(2, voice.pitchTo)) {
            return false;
        }
        // With three words or fewer there is no time value, and the short circuit keeps Number
        // from reading past the end.
        return line.words.size() <= 3 || Number(3, voice.pitchTime);
    }
    if (key == "env") {
        if (!ArgCount(4, 4) || !Number(1, voice.attack) || !Number(2, voice.decay) || !Number(3, voice.sustain) ||
            !Number(4, voice.release)) {
            return false;
        }
        // Sustain is a level and is capped at 1; the other three are times and have no upper
        // limit.
        if (voice.attack < 0 || voice.decay < 0 || voice.release < 0 || voice.sustain < 0 || voice.sustain > 1) {
            return Fail("env is ATTACK DECAY SUSTAIN RELEASE: times from 0 s, sustain in [0, 1]");
        }
        return true;
    }
    if (key == "volume") {
        return ArgCount(1, 1) && Number(1, voice.volume) && (voice.volume >= 0 || Fail("volume must be 0 or more"));
    }
    if (key == "filter") {
        if (!ArgCount(2, 4)) {
            return false;
        }
        const std::string& type = line.words[1];
        if (type == "lowpass") voice.filter = FilterType::Lowpass;
        else if (type == "highpass") voice.filter = FilterType::Highpass;
        else if (type == "bandpass") voice.filter = FilterType::Bandpass;
        else return Fail("unknown filter '" + type + "' (lowpass, highpass, bandpass)");
        if (!Number(2, voice.cutoffFrom)) {
            return false;
        }
        // As with pitch, a missing second frequency means no sweep. It must be set before the
        // range test below, which looks at both ends.
        voice.cutoffTo = voice.cutoffFrom;
        if (line.words.size() > 3 && !Number(3, voice.cutoffTo)) {
            return false;
        }
        if (line.words.size() > 4 && !Number(4, voice.cutoffTime)) {
            return false;
        }
        return (voice.cutoffFrom >= 10 && voice.cutoffTo >= 10) || Fail("cut-off frequencies start at 10 Hz");
    }
    if (key == "q") {
        return ArgCount(1, 1) && Number(1, voice.resonance) &&
               ((voice.resonance >= 0.1f && voice.resonance <= 30) || Fail("q must lie in [0.1, 30]"));
    }
    if (key == "vibrato") {
        return ArgCount(2, 2) && Number(1, voice.vibratoRate) && Number(2, voice.vibratoDepth);
    }
    if (key == "tremolo") {
        return ArgCount(2, 2) && Number(1, voice.tremoloRate) && Number(2, voice.tremoloDepth) &&
               ((voice.tremoloDepth >= 0 && voice.tremoloDepth <= 1) || Fail("tremolo depth must lie in [0, 1]"));
    }
    if (key == "fm") {
        if (!ArgCount(2, 3) || !Number(1, voice.fmRatio) || !Number(2, voice.fmIndexFrom)) {
            return false;
        }
        // Without a third value the index stays constant, so "fm 2 5" runs from 5 to 5.
        voice.fmIndexTo = voice.fmIndexFrom;
        return line.words.size() <= 3 || Number(3, voice.fmIndexTo);
    }
    if (key == "detune") {
        return ArgCount(1, 1) && Number(1, voice.detune);
    }
    if (key == "drive") {
        return ArgCount(1, 1) && Number(1, voice.drive) && (voice.drive >= 0 || Fail("drive must be 0 or more"));
    }
    if (key == "crush") {
        return ArgCount(1, 1) && Number(1, voice.crush) && (voice.crush >= 0 || Fail("crush must be 0 or more"));
    }
    if (key == "seed") {
        // Count limits the seed to 1 to 100000, so the conversion to unsigned cannot change its
        // value and a seed line cannot set 0.
        int seed = 1;
        if (!ArgCount(1, 1) || !Count(1, seed)) {
            return false;
        }
        voice.seed = static_cast<unsigned>(seed);
        return true;
    }
    // Not an error: returning true with known false hands the word back to the caller.
    known = false;
    return true;
}

// Used for layers and tracks alike. MIX is optional; when it is left out, the value already in
// echo stays and goes through the same range test.
bool Parser::EchoWord(EchoDef& echo) {
    if (!ArgCount(2, 3) || !Number(1, echo.delay) || !Number(2, echo.feedback)) {
        return false;
    }
    if (line.words.size() > 3 && !Number(3, echo.mix)) {
        return false;
    }
    if (echo.delay <= 0 || echo.delay > 2 || echo.feedback < 0 || echo.feedback > 0.95f || echo.mix < 0 || echo.mix > 1) {
        return Fail("echo is DELAY FEEDBACK [MIX]: delay in (0, 2] s, feedback in [0, 0.95], mix in [0, 1]");
    }
    return true;
}

// back() is valid because Parse enters the Layer block in the same step that appends a layer.
// Voice words are tried first, so a name added to VoiceWord would hide the same name here.
bool Parser::LayerWord() {
    LayerDef& layer = recipe.layers.back();
    bool known = false;
    if (!VoiceWord(layer.voice, known)) {
        return false;
    }
    if (known) {
        return true;
    }
    const std::string& key = line.words[0];
    if (key == "at") {
        return ArgCount(1, 1) && Number(1, layer.at) && (layer.at >= 0 || Fail("'at' must be 0 s or later"));
    }
    if (key == "dur") {
        return ArgCount(1, 1) && Number(1, layer.dur) && (layer.dur > 0 || Fail("dur must be above 0 s"));
    }
    if (key == "repeat") {
        if (!ArgCount(2, 3) || !Count(1, layer.repeatCount) || !Number(2, layer.repeatInterval)) {
            return false;
        }
        if (line.words.size() > 3 && !Number(3, layer.repeatFalloff)) {
            return false;
        }
        return layer.repeatInterval > 0 || Fail("the repeat interval must be above 0 s");
    }
    if (key == "arp") {
        if (!ArgCount(1, 64)) {
            return false;
        }
        // A second arp line replaces the first instead of extending it.
        layer.arp.clear();
        for (size_t i = 1; i < line.words.size(); ++i) {
            float hz = 0;
            if (!Pitch(i, hz)) {
                return false;
            }
            layer.arp.push_back(hz);
        }
        return true;
    }
    if (key == "echo") {
        return EchoWord(layer.echo);
    }
    return Fail("unknown word '" + key + "' in a layer");
}

// Same order as for layers: voice words first, then gate. Anything else, echo included, is refused
// in an instrument.
bool Parser::InstrumentWord() {
    InstrumentDef& instrument = recipe.instruments.back();
    bool known = false;
    if (!VoiceWord(instrument.voice, known)) {
        return false;
    }
    if (known) {
        return true;
    }
    const std::string& key = line.words[0];
    if (key == "gate") {
        return ArgCount(1, 1) && Number(1, instrument.gate) &&
               ((instrument.gate > 0 && instrument.gate <= 1) || Fail("gate must lie in (0, 1]"));
    }
    return Fail("unknown word '" + key + "' in an instrument");
}

// Does not go through VoiceWord, so "volume" here sets the track's own volume, and "steps" sets a
// step count that Finish prefers over the one in the header.
bool Parser::TrackWord() {
    TrackDef& track = recipe.tracks.back();
    const std::string& key = line.words[0];
    if (key == "steps") {
        return ArgCount(1, 1) && Count(1, track.stepsPerBeat);
    }
    if (key == "volume") {
        return ArgCount(1, 1) && Number(1, track.volume) && (track.volume >= 0 || Fail("volume must be 0 or more"));
    }
    if (key == "echo") {
        return EchoWord(track.echo);
    }
    // rfind with position 0 tests for a prefix. The star is part of it, so a word such as
    // "sequence" is still reported as unknown.
    if (key == "seq" || key.rfind("seq*", 0) == 0) {
        return SequenceLine(track);
    }
    return Fail("unknown word '" + key + "' in a track");
}

// seq[*N] TOKEN...: "." rest, "-" holds the previous note a step longer, "x" the instrument's own
// pitch, "C4" a note, "C4+E4+G4" a chord; ":0.5" sets the velocity, "*3" repeats the token.
bool Parser::SequenceLine(TrackDef& track) {
    int lineRepeats = 1;
    // More than three characters means the word began with "seq*", and offset 4 is the first
    // digit. A bare "seq*" leaves strtol an empty string, gives 0 and is refused.
    if (line.words[0].size() > 3) {
        char* end = nullptr;
        const long parsed = std::strtol(line.words[0].c_str() + 4, &end, 10);
        if (*end != '\0' || parsed < 1 || parsed > 1000) {
            return Fail("'" + line.words[0] + "' must be seq or seq*N with N from 1");
        }
        lineRepeats = static_cast<int>(parsed);
    }
    if (line.words.size() < 2) {
        return Fail("seq needs at least one step");
    }
    // The line is replayed as if written out N times: "seq*2 C4 ." puts C4 on steps 0 and 2 and
    // adds 4 steps. Steps and notes are appended to the track, so a further seq line continues
    // where the last one ended.
    for (int pass = 0; pass < lineRepeats; ++pass) {
        for (size_t i = 1; i < line.words.size(); ++i) {
            std::string token = line.words[i];
            if (token == "|") {
                continue; // bar lines are for the reader
            }
            int tokenRepeats = 1;
            // The repeat is cut off before the velocity is looked for, so it has to come last:
            // "C4:0.5*3" works, while "C4*3:0.5" fails because the text after the star is not a
            // plain number.
            const size_t star = token.find('*');
            if (star != std::string::npos) {
                char* end = nullptr;
                const long parsed = std::strtol(token.c_str() + star + 1, &end, 10);
                if (*end != '\0' || parsed < 1 || parsed > 10000) {
                    return Fail("'" + token + "': the repeat after '*' must be a whole number from 1");
                }
                tokenRepeats = static_cast<int>(parsed);
                token.resize(star);
            }
            float velocity = 1.0f;
            const size_t colon = token.find(':');
            if (colon != std::string::npos) {
                char* end = nullptr;
                velocity = std::strtof(token.c_str() + colon + 1, &end);
                // The size test catches "C4:" with nothing behind the colon; strtof would return 0
                // there and the note would pass as silent.
                if (*end != '\0' || colon + 1 == token.size() || velocity < 0 || velocity > 2) {
                    return Fail("'" + line.words[i] + "': the velocity after ':' must lie in [0, 2]");
                }
                token.resize(colon);
            }
            for (int r = 0; r < tokenRepeats; ++r) {
                // Rests and holds use up a step too, so lengthSteps counts the track's full length
                // and not just its notes.
                const int step = track.lengthSteps++;
                if (token == ".") {
                    continue;
                }
                if (token == "-") {
                    // The last note must end exactly where this step begins. A one-step note on
                    // step 0 ends at 1, so in "C4 -" the hold on step 1 extends it; in "C4 . -"
                    // the hold falls on step 2 and is refused. A hold may also open a new seq
                    // line, because the notes carry over.
                    if (track.notes.empty() || track.notes.back().step + track.notes.back().lengthSteps != step) {
                        return Fail("'-' holds a note, but no note sounds just before it");
                    }
                    ++track.notes.back().lengthSteps;
                    continue;
                }
                NoteEvent note;
                note.step = step;
                note.velocity = velocity;
                // For "x" the pitch list stays empty, and that is how the event says to use the
                // instrument's own pitch.
                if (token != "x") {
                    std::stringstream chord(token);
                    std::string part;
                    while (std::getline(chord, part, '+')) {
                        float hz = 0;
                        if (!ParsePitch(part, hz)) {
                            return Fail("'" + part + "' is not a note (A4, C#5, Bb2), 'x', '.' or '-'");
                        }
                        note.pitches.push_back(hz);
                    }
                    // An empty list would be taken for "x", so a token such as ":0.5", which has
                    // nothing before the colon, has to fail here.
                    if (note.pitches.empty()) {
                        return Fail("'" + line.words[i] + "' holds no note");
                    }
                }
                track.notes.push_back(note);
            }
        }
    }
    return true;
}

bool Parser::Finish() {
    line.number = 0;
    if (!recipe.tracks.empty()) {
        line.number = recipe.tracks.front().line;
        if (recipe.tempo <= 0 || recipe.bars <= 0) {
            return Fail("a file with tracks needs 'tempo' and 'bars'");
        }
        if (recipe.length > 0) {
            return Fail("a file with tracks takes its length from tempo and bars; remove 'length'");
        }
    }
    for (const TrackDef& track : recipe.tracks) {
        line.number = track.line;
        bool found = false;
        // Names are matched after all lines are read, so a track may come before the instrument it
        // plays.
        for (const InstrumentDef& instrument : recipe.instruments) {
            found = found || instrument.name == track.instrument;
        }
        if (!found) {
            return Fail("the track plays '" + track.instrument + "', but no instrument has that name");
        }
        // Must stay ahead of the remainder below, which would otherwise divide by zero. A seq line
        // made up of bar lines alone ends up here as well.
        if (track.lengthSteps == 0) {
            return Fail("the track has no seq line");
        }
        const int perBeat = track.stepsPerBeat > 0 ? track.stepsPerBeat : recipe.stepsPerBeat;
        // The sequence must tile the song. With 4 bars of 4 beats and 4 steps per beat there are
        // 64 steps: a 16-step track fits four times, a 24-step one leaves 16 over. A track longer
        // than the song fails too, since 64 % 128 is 64.
        const int songSteps = recipe.bars * recipe.beatsPerBar * perBeat;
        if (songSteps % track.lengthSteps != 0) {
            return Fail("the track's " + std::to_string(track.lengthSteps) + " steps do not fill the song's " +
                        std::to_string(songSteps) + " steps a whole number of times");
        }
    }
    if (recipe.layers.empty() && recipe.tracks.empty()) {
        return Fail("nothing to play: add a layer or a track");
    }
    // Songs with tracks are exempt, as their length comes from tempo and bars.
    if (recipe.loop != LoopMode::None && recipe.tracks.empty() && recipe.length <= 0) {
        return Fail("a loop needs a 'length'");
    }
    return true;
}

// Reads line by line and counts from 1, blank lines included, so reported numbers match an
// editor's. Stops at the first line that fails.
bool Parser::Parse(const std::string& text) {
    std::stringstream in(text);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        ++number;
        // "#" opens a comment at the start of a word only, so sharps ("C#4") stay notes.
        for (size_t i = 0; i < raw.size(); ++i) {
            // The cast matters for bytes above 127, as in UTF-8 comments: isspace is undefined for
            // negative values.
            if (raw[i] == '#' && (i == 0 || std::isspace(static_cast<unsigned char>(raw[i - 1])))) {
                raw.resize(i);
                break;
            }
        }
        line.number = number;
        line.words.clear();
        std::stringstream words(raw);
        std::string word;
        // Extraction splits on any whitespace, so a carriage return at the end of a line does not
        // stick to the last word.
        while (words >> word) {
            line.words.push_back(word);
        }
        if (line.words.empty()) {
            continue;
        }
        // The three block words are tested before the handlers, in whatever block the parser is,
        // so a block needs no closing word: the next one ends it.
        const std::string& key = line.words[0];
        if (key == "layer") {
            if (!ArgCount(0, 0)) {
                return false;
            }
            block = Block::Layer;
            recipe.layers.emplace_back();
            recipe.layers.back().line = number;
            continue;
        }
        if (key == "instrument" || key == "track") {
            if (!ArgCount(1, 1)) {
                return false;
            }
            if (key == "instrument") {
                // Unique names let a track refer to exactly one instrument.
                for (const InstrumentDef& other : recipe.instruments) {
                    if (other.name == line.words[1]) {
                        return Fail("instrument '" + line.words[1] + "' is defined twice");
                    }
                }
                block = Block::Instrument;
                // The values are matched to the fields of InstrumentDef by position, so a field
                // moved or inserted there needs the same change here.
                recipe.instruments.push_back(InstrumentDef{line.words[1], VoiceDef{}, 1.0f, number});
            } else {
                block = Block::Track;
                recipe.tracks.emplace_back();
                recipe.tracks.back().instrument = line.words[1];
                recipe.tracks.back().line = number;
            }
            continue;
        }
        bool ok = true;
        // Each block other than Header was entered together with a push into its list, which is
        // what lets the handlers call back() without a check.
        switch (block) {
        case Block::Header: ok = HeaderWord(); break;
        case Block::Layer: ok = LayerWord(); break;
        case Block::Instrument: ok = InstrumentWord(); break;
        case Block::Track: ok = TrackWord(); break;
        }
        if (!ok) {
            return false;
        }
    }
    return Finish();
}

} // namespace

// Reads a note name or a plain frequency. hz is written on success and left alone on failure. Note
// letters are capitals, so a lower-case "b" can only be a flat.
bool ParsePitch(const std::string& word, float& hz) {
    if (word.empty()) {
        return false;
    }
    static const int kSemitoneOfLetter[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G from C
    const char letter = word[0];
    if (letter >= 'A' && letter <= 'G') {
        size_t pos = 1;
        int semitone = kSemitoneOfLetter[letter - 'A'];
        if (pos < word.size() && (word[pos] == '#' || word[pos] == 'b')) {
            semitone += word[pos] == '#' ? 1 : -1;
            ++pos;
        }
        // Exactly one digit must remain, which limits octaves to 0 to 9: "C", "C10" and "C-1" are
        // all refused.
        if (pos + 1 != word.size() || word[pos] < '0' || word[pos] > '9') {
            return false;
        }
        const int octave = word[pos] - '0';
        // MIDI numbering, where C4 is 60 and A4 is 69: (4 + 1) * 12 + 9 = 69, which gives 440 Hz.
        // Accidentals may cross the octave: Cb4 is 60 - 1 = 59, the same as B3.
        const int midi = (octave + 1) * 12 + semitone;
        hz = 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f);
        return true;
    }
    char* end = nullptr;
    const double parsed = std::strtod(word.c_str(), &end);
    // Written as a negated range so that NaN, for which both comparisons are false, is refused
    // along with values outside 1 to 20000.
    if (*end != '\0' || !(parsed >= 1.0 && parsed <= 20000.0)) {
        return false;
    }
    hz = static_cast<float>(parsed);
    return true;
}

bool ParseRecipe(const std::string& file, const std::string& text, RecipeDef& recipe, std::string& error) {
    // Starts from defaults, so nothing from an earlier recipe shines through. After a failure the
    // recipe holds whatever was read up to that point, so callers must go by the return value.
    recipe = RecipeDef{};
    recipe.file = file;
    Parser parser(file, recipe);
    const bool ok = parser.Parse(text);
    // Empty after a successful parse, so this also clears an old message of the caller's.
    error = parser.Error();
    return ok;
}

} // namespace synth
