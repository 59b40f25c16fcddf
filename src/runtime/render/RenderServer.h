#pragma once

#include "runtime/core/Math.h"
#include "runtime/core/Scene.h"

#include <vector>

namespace rt {

class Camera;
class Drawable;
class Renderer;

// How world units map to target pixels for this frame.
struct RenderView {
    int width = 0;               // pixels
    int height = 0;              // pixels
    Vec2 cameraPosition;         // world
    float orthographicSize = 10; // half the view height, world units
    float PixelsPerUnit() const { return height / (2.0f * orthographicSize); }
    Vec2 WorldToScreen(Vec2 world) const {
        const float ppu = PixelsPerUnit();
        return {width * 0.5f + (world.x - cameraPosition.x) * ppu, height * 0.5f - (world.y - cameraPosition.y) * ppu};
    }
    Vec2 ScreenToWorld(Vec2 screen) const {
        const float ppu = PixelsPerUnit();
        return {cameraPosition.x + (screen.x - width * 0.5f) / ppu, cameraPosition.y - (screen.y - height * 0.5f) / ppu};
    }
};

// Draws every registered drawable of the scene into a renderer.
class RenderServer : public SceneSystem {
public:
    explicit RenderServer(Scene& scene);

    void Add(Drawable* drawable);
    void Remove(Drawable* drawable);
    void SetCamera(Camera* camera);
    Camera* MainCamera() const;
    RenderView CurrentView(int width, int height) const;

    void Render(Renderer& renderer);

private:
    std::vector<Drawable*> drawables;
    std::vector<Drawable*> order;   // this frame's drawing order, kept to avoid allocating
    Handle<Component> mainCameraHandle;
    Camera* mainCamera = nullptr;
};

} // namespace rt
