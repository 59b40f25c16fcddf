#include "runtime/core/Log.h"

#include <SDL_log.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace rt {

namespace {

bool verbose = false;

void WriteLine(void*, int, SDL_LogPriority, const char* message) {
    std::fprintf(stderr, "%s\n", message);
}

} // namespace

void Log::Setup(bool wanted) {
    const char* env = std::getenv("ZORVIK_LOG");
    verbose = wanted || (env != nullptr && std::strcmp(env, "debug") == 0);
    SDL_LogSetOutputFunction(WriteLine, nullptr);
    // SDL's own categories (the renderer, video) only speak up when something is wrong.
    SDL_LogSetAllPriority(verbose ? SDL_LOG_PRIORITY_DEBUG : SDL_LOG_PRIORITY_WARN);
    SDL_LogSetPriority(SDL_LOG_CATEGORY_APPLICATION, verbose ? SDL_LOG_PRIORITY_DEBUG : SDL_LOG_PRIORITY_INFO);
}

bool Log::Verbose() {
    return verbose;
}

} // namespace rt
