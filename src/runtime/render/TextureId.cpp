#include "runtime/render/TextureId.h"

#include "runtime/render/Renderer.h"

#include <algorithm>
#include <vector>

namespace rt {

namespace {

TextureId nextTextureId = 1;

} // namespace

// Live renderers, told when pixels go away. Kept beside the id counter so that Renderer.cpp only
// has to add and remove itself.
std::vector<Renderer*>& LiveRenderers() {
    static std::vector<Renderer*> renderers;
    return renderers;
}

TextureId NewTextureId() {
    return nextTextureId++;
}

void ReleaseTexture(TextureId id) {
    for (Renderer* renderer : LiveRenderers()) {
        renderer->Forget(id);
    }
}

void ReleasePixels(TextureId id) {
    for (Renderer* renderer : LiveRenderers()) {
        renderer->ForgetPixels(id);
    }
}

} // namespace rt
