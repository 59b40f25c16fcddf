/*
 * Renders a label's text into pixel layers at screen resolution and draws them as rectangles.
 * DrawUi calls Prepare, which turns sizes into pixels and calls Render only when something that
 * shapes the pixels differs from the last rendering. Render splits the text into coloured runs,
 * wraps them into lines, shrinks or shortens them to fit, then fills up to three layers: plain
 * glyphs, glyphs with a colour of their own, and the outline. The label's own colour, the tint,
 * the shadow and the alpha are applied while drawing, so changing them needs no new rendering.
 */
#include "runtime/ui/Text.h"

#include "runtime/core/ComponentRegistry.h"
#include "runtime/io/Props.h"
#include "runtime/render/Renderer.h"
#include "runtime/ui/FontCache.h"
#include "runtime/ui/NoBreak.h"
#include "runtime/ui/RichText.h"
#include "runtime/ui/UiPaint.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace rt {

RT_REGISTER_COMPONENT(Text);

namespace {

struct NamedAlign {
    const char* name;
    Text::Align align;
};

constexpr NamedAlign kAligns[] = {
    {"upperLeft", Text::Align::UpperLeft},     {"upperCenter", Text::Align::UpperCenter},
    {"upperRight", Text::Align::UpperRight},   {"middleLeft", Text::Align::MiddleLeft},
    {"middleCenter", Text::Align::MiddleCenter}, {"middleRight", Text::Align::MiddleRight},
    {"lowerLeft", Text::Align::LowerLeft},     {"lowerCenter", Text::Align::LowerCenter},
    {"lowerRight", Text::Align::LowerRight},
};

// 0 left, 1 centre, 2 right; 0 upper, 1 middle, 2 lower.
int Column(Text::Align a) { return static_cast<int>(a) % 3; }
// Both helpers rely on the enum running row by row, three values to a row: value 7 gives column 1
// and row 2, the lower centre.
int Row(Text::Align a) { return static_cast<int>(a) / 3; }

// The part of one line that comes from one run. The index leads back to the run's colour when the
// glyphs are rendered.
struct Piece {
    int run = 0;
    std::string text;
    int x = 0;      // pixels from the line's start
};

struct Line {
    std::vector<Piece> pieces;
    int width = 0;  // pixels, without trailing spaces
};

// Empty text and a failed measurement both count as width 0, so callers need no error path.
int Measure(TTF_Font* font, const std::string& s) {
    int w = 0;
    int h = 0;
    if (s.empty() || TTF_SizeUTF8(font, s.c_str(), &w, &h) != 0) {
        return 0;
    }
    return w;
}

int MeasureJoined(TTF_Font* font, const std::string& head, const std::string& tail) {
    std::string joined;
    joined.reserve(head.size() + tail.size());
    joined.append(head);
    joined.append(tail);
    return Measure(font, joined);
}

// Greedy word wrap over the runs; a word longer than the width gets a line of its own. Widths
// and positions are measured on the line's text so far, not summed word by word: a measured
// word ends at its last glyph's ink, not its advance, so a sum comes out short and the end of
// the line would be cut off.
std::vector<Line> LayOut(TTF_Font* font, const std::vector<RichRun>& runs, int wrapWidth) {
    // There is at least one line even for empty runs, which lines.back() below and the height sums
    // depend on. A '\n' at the very end adds an empty last line.
    std::vector<Line> lines(1);
    std::string lineText;   // the current line's text, for measuring
    bool wrappedLineStart = false;
    for (int r = 0; r < static_cast<int>(runs.size()); ++r) {
        const std::string& s = runs[static_cast<size_t>(r)].text;
        size_t pos = 0;
        while (pos < s.size()) {
            if (s[pos] == '\n') {
                lines.emplace_back();
                lineText.clear();
                wrappedLineStart = false;
                ++pos;
                continue;
            }
            const bool space = s[pos] == ' ';
            size_t end = pos;
            // Takes a stretch of only spaces or only other characters: "ab  cd" gives "ab", two
            // spaces, "cd". Only the plain space separates words, and no byte of a multi-byte
            // UTF-8 character equals it, so characters are not split.
            while (end < s.size() && s[end] != '\n' && (s[end] == ' ') == space) {
                ++end;
            }
            const std::string chunk = s.substr(pos, end - pos);
            pos = end;
            // Spaces at the start of the text or after a '\n' are kept, since wrappedLineStart is
            // false there.
            if (space && wrappedLineStart && lineText.empty()) {
                continue;   // a wrapped line does not start with the space it broke at
            }
            // Only a word can start a new line; spaces may hang over the edge. The check for an
            // empty line keeps a word wider than the limit from leaving a blank line before it.
            if (!space && wrapWidth > 0 && !lineText.empty() && MeasureJoined(font, lineText, chunk) > wrapWidth) {
                lines.emplace_back();
                lineText.clear();
                wrappedLineStart = true;
            }
            Line& line = lines.back();
            // Chunks of the same run are joined, so that they are later rendered in one go and
            // only a colour change starts a new piece.
            if (!line.pieces.empty() && line.pieces.back().run == r) {
                line.pieces.back().text += chunk;
            } else {
                // The start is the width of the line's text before this chunk, so lineText must
                // not be extended until after this.
                line.pieces.push_back({r, chunk, Measure(font, lineText)});
            }
            lineText += chunk;
            // Spaces alone do not change the width, so trailing ones do not shift centred or
            // right-aligned lines. Spaces between words are counted with the next word.
            if (!space) {
                line.width = Measure(font, lineText);
            }
        }
    }
    return lines;
}

// Copies glyph pixels keeping the stronger alpha, so touching pieces do not cut each other.
void BlitMax(SDL_Surface* src, SDL_Surface* dst, int dx, int dy) {
    // The loops below read 32-bit pixels with alpha in the top byte, so other formats are
    // converted first. If that fails the piece is left out.
    SDL_Surface* conv = src->format->format == SDL_PIXELFORMAT_ARGB8888
                            ? src
                            : SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_ARGB8888, 0);
    if (conv == nullptr) {
        return;
    }
    SDL_LockSurface(conv);
    SDL_LockSurface(dst);
    for (int y = 0; y < conv->h; ++y) {
        const int ty = dy + y;
        // Rows and columns outside the target are skipped, as glyphs can reach past the measured
        // width.
        if (ty < 0 || ty >= dst->h) continue;
        // The pitch is in bytes and may be more than four times the width, hence the step through
        // a byte pointer.
        const auto* in = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(conv->pixels) + y * conv->pitch);
        auto* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(dst->pixels) + ty * dst->pitch);
        for (int x = 0; x < conv->w; ++x) {
            const int tx = dx + x;
            if (tx < 0 || tx >= dst->w) continue;
            // The pixel is taken over whole, colour and alpha, without mixing: alpha 64 arriving
            // on alpha 128 changes nothing, while 200 replaces it.
            if ((in[x] >> 24) > (out[tx] >> 24)) {
                out[tx] = in[x];
            }
        }
    }
    SDL_UnlockSurface(dst);
    SDL_UnlockSurface(conv);
    if (conv != src) {
        SDL_FreeSurface(conv);
    }
}

// Gives a fully transparent surface of at least 1 by 1 pixel, or null when SDL cannot create it.
// The caller owns it and must free it.
SDL_Surface* NewLayer(int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, w), std::max(1, h), 32, SDL_PIXELFORMAT_ARGB8888);
    if (s != nullptr) {
        SDL_FillRect(s, nullptr, 0);
    }
    return s;
}

constexpr const char* kEllipsis = "\u2026";

int Widest(const std::vector<Line>& lines) {
    int width = 0;
    for (const Line& l : lines) {
        width = std::max(width, l.width);
    }
    return width;
}

// Pixel height n lines take in a box: the line steps between them, and one em for the last
// (the glyphs' ink; the font's line box adds a little leading above the accents).
int BlockHeight(TTF_Font* font, int lines, int pixelSize, float lineSpacing) {
    // With a line skip of 24 and spacing 1, three lines at 20 pixels take 24 * 2 + 20 = 68. The
    // step is at least 1, so zero or negative spacing cannot stack the lines on one spot or turn
    // them upwards.
    const int step = std::max(1, static_cast<int>(std::lround(TTF_FontLineSkip(font) * lineSpacing)));
    return step * (lines - 1) + pixelSize;
}

// A box side of 0 sets no limit in that direction, so a label without limits fits at its full
// size.
bool Fits(TTF_Font* font, const std::vector<Line>& lines, int pixelSize, float lineSpacing, int boxWidth,
          int boxHeight) {
    return (boxWidth <= 0 || Widest(lines) <= boxWidth) &&
           (boxHeight <= 0 ||
            BlockHeight(font, static_cast<int>(lines.size()), pixelSize, lineSpacing) <= boxHeight);
}

std::string LineText(const Line& line) {
    std::string all;
    for (const Piece& p : line.pieces) {
        all += p.text;
    }
    return all;
}

// Drops the last character (all its bytes) of a UTF-8 string.
void PopCharacter(std::string& s) {
    // Bytes of the form 10xxxxxx continue a character and go first, then its leading byte. For the
    // two bytes C3 A9 the loop drops A9 and the last step C3.
    while (!s.empty() && (static_cast<unsigned char>(s.back()) & 0xC0) == 0x80) {
        s.pop_back();
    }
    if (!s.empty()) {
        s.pop_back();
    }
}

// Cuts whole characters off the end of the line until it and an ellipsis fit the width.
void Ellipsise(TTF_Font* font, Line& line, int width) {
    // Each turn removes an emptied piece or a character, or stops, so the loop ends. Emptied
    // pieces go so that the cut can continue in the run before.
    while (!line.pieces.empty()) {
        std::string& last = line.pieces.back().text;
        // Trailing spaces go before measuring, so the ellipsis sits right behind the last word.
        while (!last.empty() && last.back() == ' ') {
            last.pop_back();
        }
        if (last.empty()) {
            line.pieces.pop_back();
            continue;
        }
        if (MeasureJoined(font, LineText(line), kEllipsis) <= width) {
            break;
        }
        PopCharacter(last);
    }
    // Nothing fitted beside the ellipsis, so it stands alone in the first run, even if it is wider
    // than the limit by itself.
    if (line.pieces.empty()) {
        line.pieces.push_back({0, "", 0});
    }
    // Added to the last remaining piece, so it takes that run's colour.
    line.pieces.back().text += kEllipsis;
    // Render aligns the line by its width, so it must be measured again with the new ending.
    line.width = Measure(font, LineText(line));
}

} // namespace

Text::~Text() {
    FreeLayers();
}

void Text::FreeLayers() {
    // Each surface goes together with its texture id. The layer is then reset, so calling this
    // again, as Render and the destructor do, does not free anything twice.
    for (Layer* layer : {&base, &tagged, &outline}) {
        if (layer->surface != nullptr) {
            ReleaseTexture(layer->id);
            SDL_FreeSurface(layer->surface);
        }
        *layer = Layer{};
    }
}

// Only fields are set here; the next Prepare notices the differences and renders.
void Text::Load(const Props& props) {
    Graphic::Load(props);
    text = props.String("text", text);
    font = props.String("font", font);
    fontSize = props.Float("fontSize", fontSize);
    bold = props.Bool("bold", bold);
    if (props.Has("alignment")) {
        const std::string a = props.String("alignment");
        bool found = false;
        for (const NamedAlign& n : kAligns) {
            if (a == n.name) {
                alignment = n.align;
                found = true;
            }
        }
        // An unknown name is reported and the alignment stays as it was.
        if (!found) {
            props.Bad("alignment", "upperLeft, upperCenter, upperRight, middleLeft, middleCenter, middleRight, "
                                   "lowerLeft, lowerCenter or lowerRight");
        }
    }
    richText = props.Bool("richText", richText);
    wrap = props.Bool("wrap", wrap);
    lineSpacing = props.Float("lineSpacing", lineSpacing);
    outlineColor = props.Colour("outlineColor", outlineColor);
    outlineWidth = props.Float("outlineWidth", outlineWidth);
    shadowColor = props.Colour("shadowColor", shadowColor);
    shadowOffset = props.Vector2("shadowOffset", shadowOffset);
    bestFit = props.Bool("bestFit", bestFit);
    minFontSize = props.Float("minFontSize", minFontSize);
    ellipsis = props.Bool("ellipsis", ellipsis);
}

// Works in whole pixels, so a change too small to alter any rounded size does not cause a
// rendering. Returns the size of the text block in canvas units.
Vec2 Text::Prepare(float canvasScale, Vec2 rectSize) {
    // A font size of 14 at a canvas scale of 1.5 becomes 21 pixels. The glyphs are rendered at
    // that size instead of being scaled while drawing.
    const int pixelSize = std::max(1, static_cast<int>(std::lround(fontSize * canvasScale)));
    const float rectWidth = rectSize.x;
    // Zero means no wrapping, so a wrapped label must have at least 1 here, however narrow it is.
    const int wrapWidth = wrap ? std::max(1, static_cast<int>(std::lround(rectWidth * canvasScale))) : 0;
    // A rectangle under two units across sets no limit: the label is placed by its centre.
    constexpr float kNoLimit = 2.0f;
    // The small addition keeps a product such as 99.9999, meant as 100, from being floored to 99.
    // Zero stands for no limit.
    const int boxWidth = rectSize.x >= kNoLimit ? static_cast<int>(std::floor(rectSize.x * canvasScale + 0.01f)) : 0;
    const int boxHeight = rectSize.y >= kNoLimit ? static_cast<int>(std::floor(rectSize.y * canvasScale + 0.01f)) : 0;
    // Without a minimum of its own a label may shrink to 60 percent, from 20 to 12. Without
    // bestFit the floor equals the full size, so the shrinking loop in Render does not run.
    const float floorSize = minFontSize > 0.0f ? std::min(minFontSize, fontSize) : fontSize * 0.6f;
    const int minPixelSize =
        bestFit ? std::max(1, static_cast<int>(std::lround(floorSize * canvasScale))) : pixelSize;
    // A thin outline on a small screen still gets one pixel instead of rounding away.
    const int outlinePixels =
        outlineWidth > 0.0f ? std::max(1, static_cast<int>(std::lround(outlineWidth * canvasScale))) : 0;
    const int align = Column(alignment);
    // Compared field by field, so that an unchanged label costs no copy of its text.
    const bool same = hasRender && rendered.pixelSize == pixelSize && rendered.wrapWidth == wrapWidth &&
                      rendered.boxWidth == boxWidth && rendered.boxHeight == boxHeight &&
                      rendered.minPixelSize == minPixelSize && rendered.ellipsis == ellipsis &&
                      rendered.outline == outlinePixels && rendered.align == align &&
                      rendered.lineSpacing == lineSpacing && rendered.bold == bold && rendered.rich == richText &&
                      rendered.text == text && rendered.font == font;
    // A new field that changes the pixels must be added to the comparison above, to this key and
    // to Key itself, or the label keeps showing its old rendering.
    if (!same) {
        Key key;
        key.text = text;
        key.font = font;
        key.pixelSize = pixelSize;
        key.wrapWidth = wrapWidth;
        key.boxWidth = boxWidth;
        key.boxHeight = boxHeight;
        key.minPixelSize = minPixelSize;
        key.ellipsis = ellipsis;
        key.outline = outlinePixels;
        key.align = align;
        key.lineSpacing = lineSpacing;
        key.bold = bold;
        key.rich = richText;
        Render(key);
    }
    renderedScale = canvasScale;
    renderedSize = {surfaceWidth / canvasScale, surfaceHeight / canvasScale};
    return renderedSize;
}

void Text::Render(const Key& key) {
    // The old layers go first, so any early return below leaves a label with nothing to draw, not
    // stale text.
    FreeLayers();
    // Stored before the early returns, so an empty text or a missing font also counts as rendered
    // and is not tried again on each draw until the key changes.
    rendered = key;
    hasRender = true;
    surfaceWidth = 0;
    surfaceHeight = 0;
    fittedPixelSize = key.pixelSize;
    ellipsised = false;
    ++renderCount;
    if (key.text.empty()) {
        return;
    }
    std::vector<RichRun> runs;
    if (key.rich) {
        ParseRichText(key.text, runs);
    } else {
        // Without rich text the whole string is one run in the label's colour, and tags show as
        // written.
        runs.push_back({key.text, false, Color{}});
    }
    // Has to come before the layout, which picks its line breaks from the text in the runs.
    JoinNumbersToUnits(runs);
    // Best fit: from the font size down to the floor, until the block fits the rectangle. A
    // single line shrinks straight to the size its width allows; wrapped text steps down.
    int size = key.pixelSize;
    TTF_Font* face = FontCache::Get(key.font, size, key.bold);
    if (face == nullptr) {
        return;
    }
    std::vector<Line> lines = LayOut(face, runs, key.wrapWidth);
    while (size > key.minPixelSize && !Fits(face, lines, size, key.lineSpacing, key.boxWidth, key.boxHeight)) {
        // A step is a sixteenth of the size and at least one pixel: 3 pixels at 48, 1 pixel below
        // 32.
        int next = size - std::max(1, size / 16);
        const int widest = Widest(lines);
        if (key.wrapWidth == 0 && key.boxWidth > 0 && widest > key.boxWidth) {
            next = std::min(next, static_cast<int>(static_cast<long long>(size) * key.boxWidth / widest));
        }
        size = std::max(key.minPixelSize, next);
        TTF_Font* smaller = FontCache::Get(key.font, size, key.bold);
        if (smaller == nullptr) {
            break;
        }
        face = smaller;
        // Widths do not scale exactly with the size and words may move to other lines, so the
        // layout is done again and tested by Fits.
        lines = LayOut(face, runs, key.wrapWidth);
    }
    fittedPixelSize = size;
    if (key.ellipsis && !Fits(face, lines, size, key.lineSpacing, key.boxWidth, key.boxHeight)) {
        // Still too big at the floor: keep the lines that fit and end the last one in "…".
        int keep = static_cast<int>(lines.size());
        // The first line stays even when it is taller than the box, so a label does not vanish.
        while (keep > 1 && key.boxHeight > 0 && BlockHeight(face, keep, size, key.lineSpacing) > key.boxHeight) {
            --keep;
        }
        const bool cut = keep < static_cast<int>(lines.size());
        lines.resize(static_cast<size_t>(keep));
        for (size_t i = 0; i < lines.size(); ++i) {
            const bool last = i + 1 == lines.size();
            // A line is shortened when it is too wide by itself. The last kept line also gets the
            // mark when lines were dropped after it, even if it is short.
            if ((key.boxWidth > 0 && lines[i].width > key.boxWidth) || (last && cut)) {
                // Without a box width the line's present width is the limit, so the ellipsis
                // replaces its last characters and does not widen the block.
                Ellipsise(face, lines[i], key.boxWidth > 0 ? key.boxWidth : lines[i].width);
                ellipsised = true;
            }
        }
    }
    const int width = Widest(lines);
    const int lineHeight = TTF_FontHeight(face);
    const int step = std::max(1, static_cast<int>(std::lround(TTF_FontLineSkip(face) * key.lineSpacing)));
    // The last line gets the font's full height, not the one em used by BlockHeight, so its lower
    // parts are not cut off. The surface can therefore be a little taller than the box.
    const int height = lineHeight + step * (static_cast<int>(lines.size()) - 1);
    // Text of only spaces or line breaks has width 0 and gets no layers; DrawUi then draws
    // nothing.
    if (width <= 0 || height <= 0) {
        return;
    }
    surfaceWidth = width;
    surfaceHeight = height;
    bool anyColoured = false;
    for (const RichRun& r : runs) {
        anyColoured = anyColoured || r.coloured;
    }
    base.surface = NewLayer(width, height);
    base.id = NewTextureId();
    // Coloured runs need a layer of their own because the label's colour is applied to the base
    // layer as a whole. Most labels can do without it.
    if (anyColoured) {
        tagged.surface = NewLayer(width, height);
        tagged.id = NewTextureId();
    }
    // The outline comes from a second face of the same size. If that cannot be had, the text is
    // still rendered, without an outline.
    TTF_Font* outlineFace = key.outline > 0 ? FontCache::Get(key.font, size, key.bold, key.outline) : nullptr;
    if (outlineFace != nullptr) {
        // The layer has a margin of the outline's width on each side: a block of 100 by 20 with
        // outline 2 needs 104 by 24.
        outline.surface = NewLayer(width + key.outline * 2, height + key.outline * 2);
        outline.id = NewTextureId();
    }
    // Plain glyphs and the outline are rendered in white, so that they can take any colour when
    // drawn.
    const SDL_Color white{255, 255, 255, 255};
    for (size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        // In a block 100 wide, a line of 60 starts at 0, 20 or 40 for left, centre and right.
        const int lineX = key.align == 0 ? 0 : key.align == 1 ? (width - line.width) / 2 : width - line.width;
        const int y = static_cast<int>(i) * step;
        for (const Piece& piece : line.pieces) {
            // Spaces leave no pixels; their width is already in the next piece's start.
            if (piece.text.find_first_not_of(' ') == std::string::npos) {
                continue;
            }
            const RichRun& run = runs[static_cast<size_t>(piece.run)];
            // Adding 0.5 before the cast rounds to the nearest step, so 0.5 becomes 128. Clamping
            // first keeps the result within a byte.
            const SDL_Color colour = run.coloured ? SDL_Color{static_cast<Uint8>(Clamp01(run.color.r) * 255.0f + 0.5f),
                                                              static_cast<Uint8>(Clamp01(run.color.g) * 255.0f + 0.5f),
                                                              static_cast<Uint8>(Clamp01(run.color.b) * 255.0f + 0.5f),
                                                              static_cast<Uint8>(Clamp01(run.color.a) * 255.0f + 0.5f)}
                                                  : white;
            if (SDL_Surface* glyphs = TTF_RenderUTF8_Blended(face, piece.text.c_str(), colour)) {
                // Both layers have the same size and take the same coordinates, so drawn on top of
                // each other they form one text again.
                BlitMax(glyphs, run.coloured ? tagged.surface : base.surface, lineX + piece.x, y);
                SDL_FreeSurface(glyphs);
            }
            if (outlineFace != nullptr) {
                if (SDL_Surface* glyphs = TTF_RenderUTF8_Blended(outlineFace, piece.text.c_str(), white)) {
                    // The same position as for the plain glyphs: the outlined image is larger by
                    // the outline on each side, which fills the layer's margin. DrawUi moves the
                    // layer back by that much.
                    BlitMax(glyphs, outline.surface, lineX + piece.x, y);
                    SDL_FreeSurface(glyphs);
                }
            }
        }
    }
}

void Text::DrawUi(Renderer& renderer, const UiDrawContext& context) {
    // Must come first, since it may replace the layers and the sizes used below.
    Prepare(context.canvasScale, context.size);
    if (base.surface == nullptr) {
        return;
    }
    const float s = context.canvasScale;
    const Vec2 block{surfaceWidth / s, surfaceHeight / s};
    const int column = Column(alignment);
    const int row = Row(alignment);
    // The block's lower left corner. y grows upwards here, so a lower alignment adds nothing and
    // an upper one adds all the free height. If the block is larger than the rectangle the free
    // space is negative and a centred block sticks out evenly.
    Vec2 at = context.min;
    at.x += column == 0 ? 0.0f : column == 1 ? (context.size.x - block.x) * 0.5f : context.size.x - block.x;
    at.y += row == 2 ? 0.0f : row == 1 ? (context.size.y - block.y) * 0.5f : context.size.y - block.y;
    // The glyphs were rendered at screen size: a whole-pixel corner draws them one to one.
    const Affine2& m = context.toScreen;
    // Only for a transform without rotation or skew, where the axes can be rounded separately. The
    // scales are divisors below and must not be near zero.
    if (std::fabs(m.b) < 1e-4f && std::fabs(m.c) < 1e-4f && std::fabs(m.a) > 1e-4f && std::fabs(m.d) > 1e-4f) {
        const Vec2 corner = m.Apply(at);
        // The rounding is done in screen pixels and brought back through the scale: a corner at
        // 10.3 with scale 2 moves by -0.3 / 2 = -0.15 units.
        at.x += (std::round(corner.x) - corner.x) / m.a;
        at.y += (std::round(corner.y) - corner.y) / m.d;
    }
    const PixelRect whole{0.0f, 0.0f, static_cast<float>(surfaceWidth), static_cast<float>(surfaceHeight)};
    // Outline, shadow and coloured runs fade with the label: a context alpha of 0.5 and a colour
    // alpha of 0.5 give 0.25 with a full tint.
    const float groupAlpha = context.alpha * tint.a * color.a;

    if (outline.surface != nullptr && outlineColor.a > 0.0f) {
        // Taken from the rendered pixel width and not from outlineWidth, since rounding may have
        // changed it; otherwise the outline would sit off the glyphs.
        const float o = rendered.outline / s;
        const PixelRect all{0.0f, 0.0f, static_cast<float>(outline.surface->w), static_cast<float>(outline.surface->h)};
        const Color c{outlineColor.r, outlineColor.g, outlineColor.b, outlineColor.a * groupAlpha};
        // Drawn first, so that the shadow and the glyphs lie over it.
        PaintRect(renderer, context, {at.x - o, at.y - o}, {block.x + 2 * o, block.y + 2 * o}, outline.id,
                  outline.surface, all, c);
    }
    if ((shadowOffset.x != 0.0f || shadowOffset.y != 0.0f) && shadowColor.a > 0.0f) {
        const Color c{shadowColor.r, shadowColor.g, shadowColor.b, shadowColor.a * groupAlpha};
        const Vec2 shadowAt = at + shadowOffset;
        PaintRect(renderer, context, shadowAt, block, base.id, base.surface, whole, c);
        // The coloured runs are missing from the base layer, so they need a shadow of their own.
        if (tagged.surface != nullptr) {
            PaintRect(renderer, context, shadowAt, block, tagged.id, tagged.surface, whole, c);
        }
    }
    PaintRect(renderer, context, at, block, base.id, base.surface, whole, DrawColor(context.alpha));
    // These pixels already carry their colours, so only the tint is applied and not the label's
    // colour; its alpha still counts through groupAlpha.
    if (tagged.surface != nullptr) {
        PaintRect(renderer, context, at, block, tagged.id, tagged.surface, whole,
                  {tint.r, tint.g, tint.b, groupAlpha});
    }
}

} // namespace rt
