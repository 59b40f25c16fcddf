#pragma once

#include "runtime/core/Math.h"
#include "runtime/render/DirtyRegion.h"
#include "runtime/render/TextureId.h"

#include <SDL.h>

#include <array>
#include <unordered_map>
#include <utility>
#include <vector>

namespace rt {

class Sprite;

// A rectangle in target pixels (origin top left) or in a picture's pixels.
struct PixelRect {
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;
};

// One corner of a textured triangle: target pixels, colour, picture coordinates 0..1.
struct Vertex2 {
    Vec2 position;
    Color color;
    Vec2 uv;
};

// Draws into one SDL renderer: the window's, or a software one over a surface (screenshots).
// Coordinates are target pixels, origin top left. Textures are made once per picture (on a
// software target only where SDL draws the picture itself) and kept until the picture goes
// (ReleaseTexture) or the renderer does.
//
// A software target keeps its pixels between frames, so a frame drawn between BeginFrame and
// EndFrame there is recorded and, at EndFrame, only the rectangles where it differs from the
// frame before are drawn again (all of it on the first frame, after a resize, or when most of
// it changed). Outside a frame, and on GPU targets, every call draws at once.
//
// One-to-one copies into a software target are written straight into its pixels, with the same
// result SDL's blitters give, when those pixels are known: `targetPixels`, the surface given to
// SDL_CreateSoftwareRenderer. Otherwise they go through SDL.
class Renderer {
public:
    explicit Renderer(SDL_Renderer* target, SDL_Surface* targetPixels = nullptr);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // For drawing straight through SDL: a frame being recorded is drawn whole up to here first,
    // and the next frame is drawn whole, since the target then holds pixels not recorded.
    SDL_Renderer* Target();
    int Width() const { return width; }
    int Height() const { return height; }
    void SetSize(int w, int h) { width = w; height = h; }

    void BeginFrame(const Color& clear);
    void EndFrame();

    void Clear(const Color& color);
    void FillRect(float x, float y, float w, float h, const Color& color);
    // Draws `sprite` (or the part given by the source rectangle in pixels) centred on (cx, cy)
    // with the given size, turned `angle` degrees clockwise on screen, flipped as asked.
    void DrawSprite(const Sprite& sprite, float cx, float cy, float w, float h, float angle, bool flipX, bool flipY,
                    const Color& tint);
    void DrawSpriteRegion(const Sprite& sprite, int sx, int sy, int sw, int sh, float x, float y, float w, float h,
                          const Color& tint);

    // Part `src` (picture pixels; null: all of it) of a picture into the axis-aligned `dst`.
    void DrawTexture(TextureId id, SDL_Surface* surface, const PixelRect* src, const PixelRect& dst, bool flipX,
                     bool flipY, const Color& tint);
    // Part `src` of a picture (null surface: plain colour) onto any four corners, given in the
    // order top left, top right, bottom right, bottom left of the source.
    void DrawQuad(TextureId id, SDL_Surface* surface, const PixelRect& src, const Vec2 corners[4], const Color& tint);
    // Triangles (three indices each) over a picture, or plain colour when surface is null.
    void DrawTriangles(TextureId id, SDL_Surface* surface, const Vertex2* vertices, int vertexCount,
                       const int* indices, int indexCount);

    // Limits drawing to a rectangle; null lifts the limit.
    void SetClip(const PixelRect* clip);

    // The texture for a picture, made on first use.
    SDL_Texture* TextureFor(TextureId id, SDL_Surface* surface);
    void Forget(TextureId id);
    // The picture's pixels are let go for now: its texture goes (on a GPU target all of it), its
    // baked copies stay, to be drawn without the pixels.
    void ForgetPixels(TextureId id);
    int CachedTextureCount() const { return static_cast<int>(textures.size()); }
    // Pictures that have a texture of their own (a software target makes few: see PictureFor).
    int MadeTextureCount() const;
    // Target pixels drawn by the last EndFrame (the whole target when drawn whole, 0 when nothing
    // changed).
    long long LastDrawnPixels() const { return lastDrawnPixels; }
    // How many of the last frame's leading drawings the backdrop layer held composed (0: none).
    size_t LayerDrawings() const { return layerCount; }

private:
    enum class Op : Uint8 { Clear, Fill, Copy, CopyTurned, Triangles };
    struct Command {
        Op op = Op::Fill;
        bool flipX = false;
        bool flipY = false;
        bool clipped = false;
        SDL_Rect clip{};             // target pixels, when clipped
        TextureId id = 0;
        SDL_Surface* surface = nullptr;
        SDL_Rect src{};              // picture pixels (Copy, CopyTurned)
        SDL_FRect dst{};             // target pixels (Fill, Copy, CopyTurned)
        float angle = 0.0f;          // degrees clockwise (CopyTurned)
        SDL_Color color{255, 255, 255, 255};   // tint or fill colour
        int firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;   // Triangles
        bool occludes = false;       // covers every pixel of its bounds with opaque colour
    };
    struct Picture {
        SDL_Texture* texture = nullptr;   // software targets: made on first need
        bool opaque = false;
        bool failed = false;              // SDL could not make the texture: not asked again
    };
    // A stretched, flipped or tinted picture made once (software targets): `window` is the part of
    // the stretched picture kept, relative to its top left (what lay on the target and a margin).
    struct Baked {
        SDL_Rect src{};
        int w = 0, h = 0;
        bool flipX = false, flipY = false;
        SDL_Color tint{};
        SDL_Rect window{};
        SDL_Texture* texture = nullptr;   // null: asked for once, not made yet
        unsigned long long lastUse = 0;   // frame
    };

    void Submit(Command& command);
    void Execute(const Command& command, const SDL_Rect* region);
    void ExecuteCopy(const Command& command, const SDL_Rect* limit);
    void ExecuteSoftCopy(const Command& command, const SDL_Rect* limit);
    void ExecuteSoftTurn(const Command& command, const SDL_Rect* limit);
    bool Bounds(const Command& command, SDL_Rect& out) const;
    void ApplyClip(const SDL_Rect* clip);
    void DrawRecorded();
    // Draws the recorded drawings [begin, end) inside `area`.
    void DrawArea(const SDL_Rect& area, size_t begin, size_t end);
    // Draws `area` of the target: from the backdrop layer when there is one.
    void DrawTargetArea(const SDL_Rect& area);
    void UpdateLayer(bool compared, bool mayScroll);
    void DrawLayerArea(const SDL_Rect& area);
    template <typename Each>
    void ForLayerPieces(const SDL_Rect& area, Each each) const;
    std::pair<size_t, size_t> Follow(SDL_Point by, size_t limit, std::vector<SDL_Rect>* damage) const;
    // True when drawing into the layer, which only our own pixel work may do: the layer is then
    // given up.
    bool RefuseSdlInLayer();
    Picture* PictureFor(TextureId id, SDL_Surface* surface);
    // What is known of a picture without its pixels, or null.
    const Picture* KnownPicture(TextureId id) const;
    SDL_Texture* MakeTexture(Picture& picture, SDL_Surface* surface);
    // The baked copy holding `window` of the command's stretch (its own window, relative to the
    // stretch's top left, in `bakedWindow`), or null: not asked for in an earlier frame yet.
    SDL_Texture* BakedFor(const Command& command, const SDL_Rect& whole, const SDL_Rect& window, bool opaque,
                          SDL_Rect& bakedWindow);
    // A baked copy made already that holds `window`, or null.
    SDL_Texture* FindBaked(const Command& command, const SDL_Rect& whole, const SDL_Rect& window,
                           SDL_Rect& bakedWindow);
    SDL_Rect PaddedWindow(const SDL_Rect& whole, const SDL_Rect& window) const;
    static bool SameStretch(const Baked& b, const Command& command, const SDL_Rect& whole);
    SDL_Texture* Scratch(int w, int h);
    // Pixels of `fromFormat` (`from` at the first one) copied or blended into `to` of the target's
    // pixels; false when those are not ours to write or the formats do not allow it.
    bool Blit(const void* from, int fromPitch, Uint32 fromFormat, const SDL_Rect& to, bool blend);
    // The first of the target pixels `to`, ready to be written straight, or null.
    Uint8* PixelsAt(const SDL_Rect& to);
    bool BlitTexture(SDL_Texture* texture, const SDL_Rect& from, const SDL_Rect& to, bool blend);
    void DropBaked(TextureId id);
    void TrimBaked();

    SDL_Renderer* target = nullptr;
    int width = 0;
    int height = 0;
    bool software = false;
    Uint32 outFormat = SDL_PIXELFORMAT_RGBA32;   // baked pictures, in the target's layout when known
    unsigned long long frame = 0;                // counted by Clear and BeginFrame
    std::unordered_map<TextureId, Picture> textures;
    std::unordered_map<TextureId, std::vector<Baked>> baked;
    long long bakedBytes = 0;
    SDL_Texture* scratch = nullptr;
    int scratchW = 0, scratchH = 0;
    SDL_Surface* pixels = nullptr;       // the software target's own pixels, when known
    std::vector<Uint32> scratchPixels;   // a turned or stretched part made to blend straight in
    // The backdrop: the frame's first `layerCount` drawings (the clear, then what only scrolls with
    // the camera) composed alone at the target's size, kept in step with the frame, so that an area
    // drawn again starts from one opaque copy of it instead of every layer behind the cars.
    SDL_Surface* layer = nullptr;
    size_t layerCount = 0;               // 0: no layer this frame
    SDL_Point layerOrigin{0, 0};         // where target pixel (0, 0) is kept in the layer
    SDL_Point pixelsOffset{0, 0};        // from target pixels to `pixels`' own (drawing the layer)
    std::vector<SDL_Rect> layerDamage;   // where layer drawings that took a step of their own were and are
    static constexpr size_t kRecentPrefixes = 30;   // frames
    std::array<size_t, kRecentPrefixes> recentPrefixes{};   // StablePrefix of the last frames
    size_t recentAt = 0;
    bool drawingLayer = false;           // Execute draws into `layer` (then `pixels` points at it)
    bool layerFailed = false;            // a drawing of the layer could not be drawn into it
    Uint32 blendFormat = SDL_PIXELFORMAT_UNKNOWN;   // the last picture format asked about
    int blendShift = -1;                 // its alpha's place, -1: it does not blend straight in

    // The frame being recorded, and what the target holds from the one before.
    bool recording = false;
    bool drawWhole = true;               // the target's pixels are not the last recorded frame's
    bool clipOn = false;
    SDL_Rect clipRect{};
    std::vector<Command> commands;
    std::vector<SDL_Vertex> vertexArena;
    std::vector<int> indexArena;
    std::vector<DrawRecord> records;
    std::vector<DrawRecord> lastRecords;
    std::vector<size_t> occluders;
    DirtyRegion dirty;
    int lastWidth = 0, lastHeight = 0;
    long long lastDrawnPixels = 0;
    bool appliedClipOn = false;
    SDL_Rect appliedClip{};
};

} // namespace rt
