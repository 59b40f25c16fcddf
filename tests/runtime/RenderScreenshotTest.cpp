#include "UiTestScene.h"

#include "runtime/render/Camera.h"
#include "runtime/render/ParticleEmitter.h"
#include "runtime/render/SpriteRenderer.h"
#include "runtime/render/TextureId.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/CanvasGroup.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"

#include <tuple>
#include <vector>

namespace {

class RenderScreenshotTest : public UiTestScene {
protected:
    static bool Near(SDL_Color c, int r, int g, int b, int tolerance = 8) {
        return std::abs(c.r - r) <= tolerance && std::abs(c.g - g) <= tolerance && std::abs(c.b - b) <= tolerance;
    }
    static int Brightest(const SoftwareTarget& target, int x0, int y0, int x1, int y1) {
        int best = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const SDL_Color c = target.At(x, y);
                best = std::max(best, (c.r + c.g + c.b) / 3);
            }
        }
        return best;
    }
};

TEST_F(RenderScreenshotTest, CanvasWithImageTextAndButton) {
    rt::Node* camera = scene->CreateNode("Main Camera");
    camera->AddComponent<rt::Camera>()->backgroundColor = {0, 0, 0, 1};
    rt::Node* root = MakeCanvas();
    // A red picture in the top left quarter (canvas 0..540 x 960..1920 is pixels 0..270 x 0..480).
    rt::Node* picture = MakeRect(root, "Picture", {-270, 480}, {540, 960});
    picture->AddComponent<rt::Image>()->SetSprite(SolidSprite(8, 8, 220, 30, 30));
    // A dark blue button at the bottom with a white label.
    rt::Node* start = MakeRect(root, "StartGame", {0, -600}, {600, 200});
    auto* plate = start->AddComponent<rt::Image>();
    plate->color = {0.1f, 0.2f, 0.6f, 1};
    auto* button = start->AddComponent<rt::Button>();
    rt::Node* label = MakeRect(start, "Text", {0, 0}, {600, 200});
    auto* text = label->AddComponent<rt::Text>();
    text->text = "Start";
    text->fontSize = 120;
    text->bold = true;
    Frame();

    SoftwareTarget target(540, 960);
    target.Draw(*scene);
    EXPECT_TRUE(Near(target.At(135, 240), 220, 30, 30));     // the picture
    EXPECT_TRUE(Near(target.At(400, 700), 0, 0, 0));         // background
    // Button at canvas y 960-600 = 360 -> pixels 430..530 tall, 120..420 wide.
    EXPECT_TRUE(Near(target.At(130, 780), 26, 51, 153));     // the plate's edge, no text there
    EXPECT_GT(Brightest(target, 150, 740, 390, 820), 230);   // white glyphs
    EXPECT_TRUE(Near(target.At(270, 440), 0, 0, 0));         // above the button

    // Disabled, the plate goes grey-dark; the glyphs stay.
    button->SetInteractable(false);
    target.Draw(*scene);
    const SDL_Color grey = target.At(130, 780);
    EXPECT_LT(grey.b, 100);
    EXPECT_GT(Brightest(target, 150, 740, 390, 820), 230);

    // A faded canvas group: half the red.
    picture->AddComponent<rt::CanvasGroup>()->alpha = 0.5f;
    target.Draw(*scene);
    EXPECT_TRUE(Near(target.At(135, 240), 110, 15, 15, 10));
}

TEST_F(RenderScreenshotTest, FillAmountsCoverTheirShare) {
    scene->CreateNode("Main Camera")->AddComponent<rt::Camera>()->backgroundColor = {0, 0, 0, 1};
    rt::Node* root = MakeCanvas();
    rt::Node* bar = MakeRect(root, "Bar", {0, 400}, {800, 100});
    auto* fill = bar->AddComponent<rt::Image>();
    fill->SetSprite(SolidSprite(16, 4, 0, 200, 0));
    fill->type = rt::Image::Type::Filled;
    fill->fillMethod = rt::Image::FillMethod::Horizontal;
    fill->SetFillAmount(0.3f);
    rt::Node* dial = MakeRect(root, "Dial", {0, -400}, {400, 400});
    auto* radial = dial->AddComponent<rt::Image>();   // no sprite: a plain colour
    radial->color = {1, 1, 0, 1};
    radial->type = rt::Image::Type::Filled;
    radial->fillMethod = rt::Image::FillMethod::Radial;
    radial->fillOrigin = 0;     // from the bottom, clockwise: the left half first
    radial->SetFillAmount(0.5f);
    Frame();

    SoftwareTarget target(540, 960);
    target.Draw(*scene);
    // Bar: pixels 70..470 wide at y 255..305; 30% is 70..190.
    EXPECT_TRUE(Near(target.At(100, 280), 0, 200, 0));
    EXPECT_TRUE(Near(target.At(180, 280), 0, 200, 0));
    EXPECT_TRUE(Near(target.At(200, 280), 0, 0, 0, 30));
    // Dial: pixels 170..370 wide, 580..780 tall; left half filled.
    EXPECT_TRUE(Near(target.At(200, 680), 255, 255, 0));
    EXPECT_TRUE(Near(target.At(340, 680), 0, 0, 0, 30));

    // The material's "_Fill" fills from the bottom over a dark silhouette; removing it draws plainly.
    fill->type = rt::Image::Type::Simple;
    fill->SetMaterialFloat("_Fill", 0.5f);
    target.Draw(*scene);
    const SDL_Color top = target.At(270, 260);
    EXPECT_LT(top.g, 60);
    EXPECT_TRUE(Near(target.At(270, 300), 0, 200, 0));
    fill->RemoveMaterial();
    target.Draw(*scene);
    EXPECT_TRUE(Near(target.At(270, 260), 0, 200, 0));
}

TEST_F(RenderScreenshotTest, WorldSpritesDrawThroughTheCameraAndMirror) {
    rt::Node* cameraNode = scene->CreateNode("Main Camera");
    auto* camera = cameraNode->AddComponent<rt::Camera>();
    camera->orthographicSize = 4.8f;   // 100 pixels per unit on a 960 tall screen
    camera->backgroundColor = {0, 0, 0, 1};
    // Left half blue, right half yellow.
    auto picture = SolidSprite(100, 100, 0, 0, 255);
    SDL_Rect right{50, 0, 50, 100};
    SDL_FillRect(picture->Pixels(), &right, SDL_MapRGBA(picture->Pixels()->format, 255, 255, 0, 255));
    rt::Node* car = scene->CreateNode("Car");
    car->SetLocalPosition(rt::Vec2{1, 0});
    auto* sprite = car->AddComponent<rt::SpriteRenderer>();
    sprite->SetSprite(picture);
    Frame();

    SoftwareTarget target(540, 960);
    target.Draw(*scene);
    // Centre at pixel (370, 480), 100 pixels wide.
    EXPECT_TRUE(Near(target.At(340, 480), 0, 0, 255));
    EXPECT_TRUE(Near(target.At(400, 480), 255, 255, 0));
    EXPECT_TRUE(Near(target.At(200, 480), 0, 0, 0));

    car->SetLocalEuler({0, 180, 0});   // the enemy's turn: mirrored in x
    target.Draw(*scene);
    EXPECT_TRUE(Near(target.At(340, 480), 255, 255, 0));
    EXPECT_TRUE(Near(target.At(400, 480), 0, 0, 255));
}

TEST_F(RenderScreenshotTest, TexturesNeverOutliveTheirPixels) {
    SoftwareTarget target(540, 960);
    rt::Node* root = MakeCanvas();
    rt::Node* node = MakeRect(root, "Icon", {0, 0}, {200, 200});
    auto* image = node->AddComponent<rt::Image>();
    image->SetSprite(SolidSprite(4, 4, 255, 0, 0));
    target.Draw(*scene);
    EXPECT_TRUE(Near(target.At(270, 480), 255, 0, 0));
    const int cached = target.renderer->CachedTextureCount();

    // The old picture goes, a new one comes (often at the very same address).
    image->SetSprite(std::shared_ptr<rt::Sprite>());
    image->SetSprite(SolidSprite(4, 4, 0, 255, 0));
    target.Draw(*scene);
    EXPECT_TRUE(Near(target.At(270, 480), 0, 255, 0));
    EXPECT_EQ(target.renderer->CachedTextureCount(), cached);
}

// A picture stretched far past the target (an arena's sky) is cut to what reaches the target
// before the software copy: the quarters still land where the whole picture puts them, and a
// stretch wholly off the target paints nothing.
TEST_F(RenderScreenshotTest, AHugeStretchedPictureDrawsOnlyWhatIsOnTheTarget) {
    SoftwareTarget target(200, 100);
    auto picture = SolidSprite(2, 2, 0, 0, 0);
    const auto paint = [&](int x, int y, Uint8 r, Uint8 g, Uint8 b) {
        const SDL_Rect px{x, y, 1, 1};
        SDL_FillRect(picture->Pixels(), &px, SDL_MapRGBA(picture->Pixels()->format, r, g, b, 255));
    };
    paint(0, 0, 255, 0, 0);
    paint(1, 0, 0, 255, 0);
    paint(0, 1, 0, 0, 255);
    paint(1, 1, 255, 255, 0);
    const rt::TextureId id = rt::NewTextureId();
    // 2200 x 2200 is past what the renderer keeps pre-scaled; its centre is the target's.
    target.renderer->DrawTexture(id, picture->Pixels(), nullptr, {-1000.0f, -1050.0f, 2200.0f, 2200.0f}, false,
                                 false, {1, 1, 1, 1});
    SDL_RenderPresent(target.soft);
    EXPECT_TRUE(Near(target.At(50, 25), 255, 0, 0));
    EXPECT_TRUE(Near(target.At(150, 25), 0, 255, 0));
    EXPECT_TRUE(Near(target.At(50, 75), 0, 0, 255));
    EXPECT_TRUE(Near(target.At(150, 75), 255, 255, 0));

    SDL_SetRenderDrawColor(target.soft, 10, 20, 30, 255);
    SDL_RenderClear(target.soft);
    target.renderer->DrawTexture(id, picture->Pixels(), nullptr, {-5000.0f, 300.0f, 4000.0f, 3000.0f}, false, false,
                                 {1, 1, 1, 1});
    SDL_RenderPresent(target.soft);
    EXPECT_TRUE(Near(target.At(100, 50), 10, 20, 30));
    rt::ReleaseTexture(id);
}

// A backdrop stretched past the target and scrolled frame after frame (the arena's sky under a
// gliding camera) is drawn from a stretch kept with a margin around the target: every frame, also
// after it has scrolled out of that margin and back, matches the same drawing on a fresh target.
TEST_F(RenderScreenshotTest, AScrolledStretchDrawsAsAFreshTarget) {
    constexpr int kW = 64, kH = 48;
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            static_cast<Uint32*>(picture->pixels)[y * picture->pitch / 4 + x] = SDL_MapRGBA(
                picture->format, static_cast<Uint8>(x * 16), static_cast<Uint8>(y * 16), 90, x == 3 ? 128 : 255);
        }
    }
    const rt::TextureId id = rt::NewTextureId();
    const auto frame = [&](rt::Renderer& renderer, float x, float y) {
        renderer.BeginFrame({0.2f, 0.3f, 0.4f, 1.0f});
        renderer.DrawTexture(id, picture, nullptr, {x, y, 400.0f, 300.0f}, false, false, {1, 1, 1, 1});
        renderer.DrawTexture(id, picture, nullptr, {x * 0.5f, 10.0f, 200.0f, 20.0f}, true, false, {1, 0.5f, 1, 0.8f});
        renderer.EndFrame();
    };
    SoftwareTarget kept(kW, kH);
    const float path[][2] = {{-100, -80}, {-100, -80}, {-101, -80}, {-104, -79}, {-112, -77}, {-130, -70},
                             {-131, -70}, {-90, -85},  {-60, -60},  {-61, -61}, {-61, -61}, {-200, -200}};
    for (const auto& at : path) {
        frame(*kept.renderer, at[0], at[1]);
        SoftwareTarget fresh(kW, kH);
        frame(*fresh.renderer, at[0], at[1]);
        int differing = 0;
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) {
                const SDL_Color a = kept.At(x, y), b = fresh.At(x, y);
                differing += a.r != b.r || a.g != b.g || a.b != b.b;
            }
        }
        EXPECT_EQ(differing, 0) << "at " << at[0] << ", " << at[1];
    }
    rt::ReleaseTexture(id);
    SDL_FreeSurface(picture);
}

// A fight's frames in small: a camera gliding a few whole pixels a frame, then back, over a
// backdrop of two pieces (one see-through), a car that moves on its own and a label fixed on
// the screen; once more with a far piece between them that glides at its own rate (as the sun
// does). The kept target scrolls its pixels and, once the backdrop has stayed the same a while,
// draws from a layer of it that holds the whole backdrop; every frame must match a fresh target,
// also at the edges the scroll uncovers.
TEST_F(RenderScreenshotTest, AGlidingCameraDrawsAsAFreshTarget) {
    constexpr int kW = 80, kH = 60;
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            static_cast<Uint32*>(picture->pixels)[y * picture->pitch / 4 + x] =
                SDL_MapRGBA(picture->format, static_cast<Uint8>(x * 16), static_cast<Uint8>(y * 16),
                            static_cast<Uint8>((x * y) & 0xFF), x % 5 == 2 ? 100 : 255);
        }
    }
    const rt::TextureId id = rt::NewTextureId();
    for (const bool farPiece : {false, true}) {
        SCOPED_TRACE(farPiece ? "with a piece at its own rate" : "one rate");
        const auto frame = [&](rt::Renderer& renderer, int camera, int i) {
            renderer.BeginFrame({0.2f, 0.3f, 0.4f, 1.0f});
            renderer.DrawTexture(id, picture, nullptr, {-300.0f - camera + 0.4f, 0, 640.0f, 40.0f}, false, false,
                                 {1, 1, 1, 1});
            if (farPiece) {
                // Its rounded size changes by a pixel now and then, as a stretched piece's does.
                const float x = 10.0f - static_cast<float>(camera) * 0.37f;
                renderer.DrawTexture(id, picture, nullptr, {x, 5.0f, 30.3f, 30.0f}, false, true, {1, 1, 1, 1});
            }
            renderer.DrawTexture(id, picture, nullptr, {-100.0f - camera + 0.4f, 20.0f, 300.0f, 36.0f}, true, false,
                                 {1, 1, 1, 1});
            renderer.DrawTexture(id, picture, nullptr, {30.0f + (i % 7), 25.0f, 12.0f, 9.0f}, false, false,
                                 {1, 1, 1, 1});   // the car
            renderer.FillRect(4, 4, 10, 6, {1, 1, 0, 1});   // the label
            renderer.EndFrame();
        };
        SoftwareTarget kept(kW, kH);
        int camera = 0;
        int differingFrames = 0;
        size_t layered = 0;   // the most drawings the layer held
        for (int i = 0; i < 90; ++i) {
            camera += i < 60 ? 1 + i % 3 : -(1 + i % 2);
            frame(*kept.renderer, camera, i);
            layered = std::max(layered, kept.renderer->LayerDrawings());
            SoftwareTarget fresh(kW, kH);
            frame(*fresh.renderer, camera, i);
            int differing = 0;
            for (int y = 0; y < kH; ++y) {
                for (int x = 0; x < kW; ++x) {
                    const SDL_Color a = kept.At(x, y), b = fresh.At(x, y);
                    differing += a.r != b.r || a.g != b.g || a.b != b.b || a.a != b.a;
                }
            }
            differingFrames += differing != 0;
            EXPECT_EQ(differing, 0) << "frame " << i;
            if (i > 10) {
                EXPECT_LT(kept.renderer->LastDrawnPixels(), kW * kH / 2) << "frame " << i;   // scrolled, not redrawn
            }
        }
        EXPECT_EQ(differingFrames, 0);
        // The clear and every backdrop piece, the far one too.
        EXPECT_GE(layered, farPiece ? 4u : 3u);
    }
    rt::ReleaseTexture(id);
    SDL_FreeSurface(picture);
}

TEST_F(RenderScreenshotTest, ParticlesBurstAndDie) {
    rt::Node* cameraNode = scene->CreateNode("Main Camera");
    cameraNode->AddComponent<rt::Camera>()->backgroundColor = {0, 0, 0, 1};
    rt::Node* effect = scene->CreateNode("Level_up");
    auto* emitter = effect->AddComponent<rt::ParticleEmitter>();
    emitter->burst = 12;
    emitter->duration = 0.1f;
    emitter->lifetime = {0.5f, 0.5f};
    emitter->speed = {0.0f, 0.0f};
    emitter->size = {1.0f, 1.0f};
    emitter->colorStart = {1, 1, 1, 1};
    emitter->colorEnd = {1, 1, 1, 1};
    Frame();
    EXPECT_EQ(emitter->AliveCount(), 12);
    SoftwareTarget target(540, 960);
    target.Draw(*scene);
    EXPECT_TRUE(Near(target.At(270, 480), 255, 255, 255));
    Frame(31);
    EXPECT_EQ(emitter->AliveCount(), 0);
    EXPECT_FALSE(emitter->IsAlive());
}

// A busy screen: 150 pictures and 50 labels, drawn frame after frame.
TEST_F(RenderScreenshotTest, TwoHundredWidgetsRedrawWithoutRemakingAnything) {
    // A screen that does not change must not rasterise its labels or make textures again on
    // later frames: that is what made a full menu cost milliseconds a frame.
    rt::Node* root = MakeCanvas();
    auto icon = SolidSprite(64, 64, 90, 160, 220);
    for (int i = 0; i < 150; ++i) {
        rt::Node* n = MakeRect(root, "Icon", {static_cast<float>(i % 10) * 100 - 450, static_cast<float>(i / 10) * 120 - 900},
                               {90, 90});
        n->AddComponent<rt::Image>()->SetSprite(icon);
    }
    std::vector<rt::Text*> labels;
    for (int i = 0; i < 50; ++i) {
        rt::Node* n = MakeRect(root, "Label", {static_cast<float>(i % 5) * 200 - 400, static_cast<float>(i / 5) * 150 - 700},
                               {200, 60});
        labels.push_back(n->AddComponent<rt::Text>());
        labels.back()->text = "Level " + std::to_string(i);
    }
    SoftwareTarget target(540, 960);
    target.Draw(*scene);   // first draw renders the labels and makes the textures
    std::vector<int> renders;
    for (const rt::Text* label : labels) {
        renders.push_back(label->RenderCount());
    }
    const int textures = target.renderer->MadeTextureCount();
    const SDL_Color corner = target.At(10, 10);
    for (int i = 0; i < 30; ++i) {
        target.Draw(*scene);
    }
    for (size_t i = 0; i < labels.size(); ++i) {
        EXPECT_EQ(labels[i]->RenderCount(), renders[i]) << "label " << i;
    }
    EXPECT_EQ(target.renderer->MadeTextureCount(), textures);
    const SDL_Color after = target.At(10, 10);
    EXPECT_EQ(std::tie(after.r, after.g, after.b, after.a), std::tie(corner.r, corner.g, corner.b, corner.a));
}

} // namespace
