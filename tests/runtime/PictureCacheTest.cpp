#include "UiTestScene.h"

#include "runtime/io/Resources.h"
#include "runtime/render/PictureCache.h"
#include "runtime/ui/Image.h"

#include <SDL_image.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// Pictures on disk in a folder of their own, drawn through the real loader.
class PictureCacheTest : public UiTestScene {
protected:
    void SetUp() override {
        UiTestScene::SetUp();
        dir = fs::temp_directory_path() / ("zorvik_pictures_" + std::to_string(::getpid()));
        fs::create_directories(dir / "Pics");
        rt::Resources::SetRoot(dir.string());
        rt::PictureCache::DropAll();
    }
    void TearDown() override {
        rt::PictureCache::DropAll();
        rt::PictureCache::SetBudget(rt::PictureCache::kDefaultBudget);
        rt::PictureCache::SetIdleFrames(rt::PictureCache::kDefaultIdleFrames);
        rt::PictureCache::SetRecentFrames(rt::PictureCache::kDefaultRecentFrames);
        fs::remove_all(dir);
        UiTestScene::TearDown();
    }
    void WritePng(const std::string& name, int w, int h, Uint8 r, Uint8 g, Uint8 b) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, r, g, b, 255));
        ASSERT_EQ(IMG_SavePNG(s, (dir / "Pics" / (name + ".png")).c_str()), 0);
        SDL_FreeSurface(s);
    }
    std::shared_ptr<rt::Sprite> Load(const std::string& name) { return rt::Resources::Load<rt::Sprite>("Pics", name); }
    // An image of `sprite` (540 x 960 target, canvas scale one half): full-screen, or `size`
    // canvas units centred.
    rt::Image* Show(const std::shared_ptr<rt::Sprite>& sprite, rt::Vec2 size = {1080, 1920}) {
        rt::Node* node = MakeRect(canvas, sprite ? "Picture" : "Empty", {0, 0}, size);
        auto* image = node->AddComponent<rt::Image>();
        image->SetSprite(sprite);
        return image;
    }
    // A frame drawn whole, so that every picture shown is drawn (not only what changed).
    void DrawWhole(SoftwareTarget& target) {
        target.renderer->Target();
        target.Draw(*scene);
    }
    static size_t BytesOf(int w, int h) { return static_cast<size_t>(w) * static_cast<size_t>(h) * 4; }

    fs::path dir;
    rt::Node* canvas = nullptr;
};

TEST_F(PictureCacheTest, LoadingReadsOnlyTheSizeAndTheFirstDrawDecodes) {
    WritePng("red", 40, 30, 255, 0, 0);
    const int decodes = rt::PictureCache::Decodes();
    auto red = Load("red");
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->width, 40);
    EXPECT_EQ(red->height, 30);
    EXPECT_FALSE(red->Decoded());
    EXPECT_EQ(rt::PictureCache::Decodes(), decodes);

    canvas = MakeCanvas();
    Show(red);
    Frame();
    SoftwareTarget target(540, 960);
    target.Draw(*scene);
    EXPECT_TRUE(red->Decoded());
    EXPECT_EQ(rt::PictureCache::Decodes(), decodes + 1);
    EXPECT_EQ(rt::PictureCache::Bytes(), BytesOf(40, 30));
    EXPECT_EQ(target.renderer->MadeTextureCount(), 0);   // stretched from its own pixels: no second copy
    const SDL_Color c = target.At(270, 480);
    EXPECT_EQ(c.r, 255);
    EXPECT_EQ(c.g, 0);
    target.Draw(*scene);
    EXPECT_EQ(rt::PictureCache::Decodes(), decodes + 1);   // held, not decoded again
}

TEST_F(PictureCacheTest, BadFilesAreRefusedAtLoadAndBrokenPixelsDrawNothing) {
    std::ofstream(dir / "Pics" / "text.png") << "not a picture at all, just words";
    EXPECT_EQ(Load("text"), nullptr);
    // A true header, then the pixels cut off: loads, but never decodes.
    WritePng("cut", 8, 8, 0, 255, 0);
    fs::resize_file(dir / "Pics" / "cut.png", 33);
    auto cut = Load("cut");
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->Pixels(), nullptr);
    EXPECT_EQ(cut->Pixels(), nullptr);
    EXPECT_TRUE(cut->HasPicture());

    canvas = MakeCanvas();
    Show(cut)->color = {1, 1, 1, 1};
    Frame();
    SoftwareTarget target(540, 960);
    target.Draw(*scene);
    EXPECT_LT(target.At(270, 480).r, 128);   // no white rectangle in its place

    // A file that changed size since its header was read is not decoded into the old size.
    WritePng("grown", 8, 8, 0, 0, 255);
    auto grown = Load("grown");
    WritePng("grown", 64, 64, 0, 0, 255);
    EXPECT_EQ(grown->Pixels(), nullptr);
}

// Only what is really drawn is decoded: not a picture under an opaque one, until it comes out.
TEST_F(PictureCacheTest, APictureUnderAnOpaqueOneIsNotDecoded) {
    WritePng("red", 64, 64, 255, 0, 0);
    WritePng("blue", 64, 64, 0, 0, 255);
    auto red = Load("red");
    auto blue = Load("blue");
    canvas = MakeCanvas();
    rt::Image* under = Show(blue);
    rt::Image* over = Show(red);
    under->GetNode()->SetActive(false);
    Frame();
    SoftwareTarget target(540, 960);
    target.Draw(*scene);
    EXPECT_TRUE(red->Decoded());

    under->GetNode()->SetActive(true);
    Frame();
    target.Draw(*scene);
    EXPECT_FALSE(blue->Decoded());
    EXPECT_EQ(target.At(270, 480).r, 255);

    over->GetNode()->SetActive(false);
    Frame();
    target.Draw(*scene);
    EXPECT_TRUE(blue->Decoded());
    EXPECT_EQ(target.At(270, 480).b, 255);
}

// A stretched picture, once baked into a copy at its drawn size, is drawn from that copy: its own
// pixels go first when over budget, and what is drawn again over it is the same without them.
TEST_F(PictureCacheTest, APictureDrawnFromItsBakedCopyLetsItsPixelsGo) {
    WritePng("green", 256, 256, 0, 255, 0);   // big enough to be worth letting go
    rt::PictureCache::SetBudget(0);
    auto green = Load("green");
    canvas = MakeCanvas();
    Show(green);
    rt::Node* dot = MakeRect(canvas, "Dot", {0, 0}, {40, 40});
    dot->AddComponent<rt::Image>()->color = {1, 0, 0, 1};
    SoftwareTarget target(540, 960);
    const int decodes = rt::PictureCache::Decodes();
    // Asked for whole in two frames, the stretch is baked.
    Frame();
    target.Draw(*scene);
    target.renderer->Target();   // the next frame is drawn whole
    Frame();
    target.Draw(*scene);
    for (int i = 0; i < 8; ++i) {
        dot->SetLocalPosition(rt::Vec2{static_cast<float>(40 * i), 0.0f});   // the picture under it is drawn again
        Frame();
        target.Draw(*scene);
    }
    EXPECT_FALSE(green->Decoded());
    EXPECT_EQ(rt::PictureCache::Decodes(), decodes + 1);
    const SDL_Color c = target.At(270 + 20 * 6, 480);   // where the dot was a frame ago
    EXPECT_EQ(c.r, 0);
    EXPECT_EQ(c.g, 255);
}

// Past the budget the least recently drawn picture goes once it has not been drawn for a few
// frames (so pictures taking turns do not decode each frame);
// pictures drawn together stay even over budget; idle pictures go after a while; a picture let
// go draws the same when it comes back.
TEST_F(PictureCacheTest, BudgetAndIdleTimeLetPicturesGoAndTheyComeBackTheSame) {
    WritePng("red", 64, 64, 255, 0, 0);
    WritePng("blue", 64, 64, 0, 0, 255);
    rt::PictureCache::SetBudget(BytesOf(64, 64) + BytesOf(64, 64) / 2);
    auto red = Load("red");
    auto blue = Load("blue");
    canvas = MakeCanvas();
    rt::Image* image = Show(red, {128, 128});   // one to one: each drawing reads the pixels
    Frame();
    SoftwareTarget target(540, 960);
    target.Draw(*scene);
    EXPECT_TRUE(red->Decoded());
    EXPECT_EQ(target.renderer->CachedTextureCount(), 1);

    image->SetSprite(blue);
    DrawWhole(target);   // red was drawn a frame ago: both held, over budget
    EXPECT_TRUE(red->Decoded());
    EXPECT_TRUE(blue->Decoded());
    for (uint64_t i = 0; i < rt::PictureCache::kDefaultRecentFrames; ++i) DrawWhole(target);
    EXPECT_FALSE(red->Decoded());   // not drawn for a few frames: it goes
    EXPECT_TRUE(blue->Decoded());
    EXPECT_EQ(rt::PictureCache::Count(), 1);
    EXPECT_EQ(target.At(270, 480).b, 255);

    // Both in one frame: over budget, both held until a later frame no longer draws one.
    rt::Image* second = Show(red, {64, 64});
    Frame();
    DrawWhole(target);
    EXPECT_TRUE(red->Decoded());
    EXPECT_TRUE(blue->Decoded());
    EXPECT_EQ(target.At(270, 480).r, 255);
    EXPECT_EQ(rt::PictureCache::Bytes(), BytesOf(64, 64) * 2);

    rt::PictureCache::SetIdleFrames(2);
    second->GetNode()->SetActive(false);
    for (int i = 0; i < 4; ++i) DrawWhole(target);
    EXPECT_FALSE(red->Decoded());
    EXPECT_TRUE(blue->Decoded());
    EXPECT_EQ(rt::PictureCache::Count(), 1);
    EXPECT_EQ(target.At(270, 480).b, 255);

    red.reset();   // a picture that goes while held leaves the cache consistent
    blue.reset();
    image->SetSprite(std::shared_ptr<rt::Sprite>());
    EXPECT_EQ(rt::PictureCache::Count(), 0);
    EXPECT_EQ(rt::PictureCache::Bytes(), 0u);
}

} // namespace
