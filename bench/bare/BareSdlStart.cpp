// The yardstick for start-up: a bare SDL2 + SDL2_ttf program that does what a first frame needs
// at least (SDL up, a font opened, one line of text rendered and drawn into a 540x960 software
// frame), says "drawn" on standard output and exits. The Startup benchmarks time it against the
// game's first frame.
// Usage: zorvik_bare_start FONT.ttf

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: zorvik_bare_start FONT.ttf\n");
        return 2;
    }
    if (SDL_Init(SDL_INIT_EVENTS) != 0 || TTF_Init() != 0) {
        std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
        return 1;
    }
    TTF_Font* font = TTF_OpenFont(argv[1], 48);
    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* soft = frame != nullptr ? SDL_CreateSoftwareRenderer(frame) : nullptr;
    SDL_Surface* text = font != nullptr ? TTF_RenderUTF8_Blended(font, "Tap to start", SDL_Color{255, 255, 255, 255})
                                        : nullptr;
    if (soft == nullptr || text == nullptr) {
        std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(soft, text);
    SDL_SetRenderDrawColor(soft, 20, 24, 30, 255);
    SDL_RenderClear(soft);
    const SDL_Rect at{(540 - text->w) / 2, 480, text->w, text->h};
    SDL_RenderCopy(soft, texture, nullptr, &at);
    SDL_RenderPresent(soft);
    std::puts("drawn");
    std::fflush(stdout);
    SDL_DestroyTexture(texture);
    SDL_FreeSurface(text);
    SDL_DestroyRenderer(soft);
    SDL_FreeSurface(frame);
    TTF_CloseFont(font);
    TTF_Quit();
    SDL_Quit();
    return 0;
}
