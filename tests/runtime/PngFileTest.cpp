#include "runtime/render/PngFile.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Both surfaces as RGBA32 rows, compared byte for byte; "" when equal, else where they differ.
std::string Difference(SDL_Surface* a, SDL_Surface* b) {
    SDL_Surface* x = SDL_ConvertSurfaceFormat(a, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_Surface* y = SDL_ConvertSurfaceFormat(b, SDL_PIXELFORMAT_RGBA32, 0);
    std::string why;
    if (x == nullptr || y == nullptr || x->w != y->w || x->h != y->h) {
        why = "sizes differ";
    }
    for (int row = 0; why.empty() && row < x->h; ++row) {
        if (std::memcmp(static_cast<const char*>(x->pixels) + row * x->pitch,
                        static_cast<const char*>(y->pixels) + row * y->pitch, static_cast<size_t>(x->w) * 4) != 0) {
            why = "row " + std::to_string(row) + " differs";
        }
    }
    SDL_FreeSurface(x);
    SDL_FreeSurface(y);
    return why;
}

// Every picture the game ships reads to the very pixels SDL_image gives.
TEST(PngFileTest, EveryShippedPictureReadsAsSdlImageReadsIt) {
    int pictures = 0;
    for (const auto& entry : fs::recursive_directory_iterator(ZORVIK_ASSETS_DIR)) {
        if (entry.path().extension() != ".png") continue;
        SCOPED_TRACE(entry.path().string());
        SDL_Surface* ours = rt::PngFile::Load(entry.path().string());
        SDL_Surface* theirs = IMG_Load(entry.path().c_str());
        ASSERT_NE(ours, nullptr) << SDL_GetError();
        ASSERT_NE(theirs, nullptr);
        EXPECT_EQ(ours->format->format, static_cast<Uint32>(SDL_PIXELFORMAT_RGBA32));
        EXPECT_EQ(Difference(ours, theirs), "");
        SDL_FreeSurface(ours);
        SDL_FreeSurface(theirs);
        ++pictures;
    }
    EXPECT_GT(pictures, 100);
}

// A written picture (a screenshot: any pixel format, alpha included) reads back the same, and a
// file that is not a PNG or cannot be written is an error, not a crash.
TEST(PngFileTest, WrittenPicturesReadBackAndBadFilesAreErrors) {
    const fs::path dir = fs::temp_directory_path() / ("zorvik-png-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, 7, 3, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(shot, nullptr);
    for (int i = 0; i < 7 * 3; ++i) {
        static_cast<Uint32*>(shot->pixels)[i] = 0x10203040u * static_cast<Uint32>(i + 1) | (i % 2 ? 0xFF000000u : 0u);
    }
    ASSERT_TRUE(rt::PngFile::Save(shot, (dir / "shot.png").string())) << SDL_GetError();
    SDL_Surface* back = IMG_Load((dir / "shot.png").c_str());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(Difference(shot, back), "");
    SDL_FreeSurface(back);

    std::ofstream(dir / "text.png") << "not a picture";
    std::ofstream(dir / "cut.png", std::ios::binary) << std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    for (const char* name : {"text.png", "cut.png", "missing.png"}) {
        SCOPED_TRACE(name);
        SDL_ClearError();
        EXPECT_EQ(rt::PngFile::Load((dir / name).string()), nullptr);
        EXPECT_STRNE(SDL_GetError(), "");
    }
    EXPECT_FALSE(rt::PngFile::Save(shot, (dir / "no" / "such" / "folder.png").string()));
    SDL_FreeSurface(shot);
    fs::remove_all(dir);
}

} // namespace
