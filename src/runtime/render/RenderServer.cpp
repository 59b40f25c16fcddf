/*
 * Keeps unowned pointers to the registered drawables, which must be removed before they are
 * destroyed, and on Render draws them by pass and then sort key through the main camera's view.
 */
#include "runtime/render/RenderServer.h"

#include "runtime/core/Node.h"
#include "runtime/render/Camera.h"
#include "runtime/render/Drawable.h"
#include "runtime/render/Renderer.h"

#include <algorithm>

namespace rt {

RenderServer::RenderServer(Scene& /*scene*/) {}

void RenderServer::Add(Drawable* drawable) {
    if (std::find(drawables.begin(), drawables.end(), drawable) == drawables.end()) {
        drawables.push_back(drawable);
    }
}

void RenderServer::Remove(Drawable* drawable) {
    std::erase(drawables, drawable);
}

void RenderServer::SetCamera(Camera* camera) {
    mainCamera = camera;
    mainCameraHandle.Reset(camera);
}

Camera* RenderServer::MainCamera() const {
    // The typed pointer is handed out only while the handle still resolves, so callers must expect
    // null.
    return mainCameraHandle.Get() != nullptr ? mainCamera : nullptr;
}

RenderView RenderServer::CurrentView(int width, int height) const {
    RenderView view;
    view.width = width;
    view.height = height;
    // With no camera the default half height of 10 units stays: a 720-pixel-high target gets 720 /
    // 20 = 36 pixels per unit.
    if (const Camera* camera = MainCamera()) {
        view.cameraPosition = camera->GetNode()->Position();
        view.orthographicSize = camera->orthographicSize;
    }
    return view;
}

void RenderServer::Render(Renderer& renderer) {
    const Camera* camera = MainCamera();
    renderer.BeginFrame(camera != nullptr ? camera->backgroundColor : Color{0.08f, 0.09f, 0.12f, 1.0f});
    const RenderView view = CurrentView(renderer.Width(), renderer.Height());

    order.assign(drawables.begin(), drawables.end());
    // Stable, so drawables equal in pass and key draw in the order they were added.
    std::stable_sort(order.begin(), order.end(), [](const Drawable* a, const Drawable* b) {
        if (a->RenderPass() != b->RenderPass()) {
            return a->RenderPass() < b->RenderPass();
        }
        return a->SortKey() < b->SortKey();
    });
    for (Drawable* d : order) {
        d->Draw(renderer, view);
    }
    // A software target normally just records the draws above and paints them here.
    renderer.EndFrame();
}

} // namespace rt
