/*
 * Reads a camera's view size and background, and offers it to the render server while enabled.
 */
#include "runtime/render/Camera.h"

#include "runtime/core/ComponentRegistry.h"
#include "runtime/core/Node.h"
#include "runtime/core/Scene.h"
#include "runtime/io/Props.h"
#include "runtime/render/RenderServer.h"

namespace rt {

RT_REGISTER_COMPONENT(Camera);

void Camera::Load(const Props& props) {
    orthographicSize = props.Float("orthographicSize", orthographicSize);
    backgroundColor = props.Colour("backgroundColor", backgroundColor);
}

void Camera::OnEnable() {
    GetScene()->System<RenderServer>().SetCamera(this);
}

void Camera::OnDisable() {
    RenderServer& server = GetScene()->System<RenderServer>();
    // Another camera may have taken over since this one was enabled; clearing without the test
    // would leave the server without that camera.
    if (server.MainCamera() == this) {
        server.SetCamera(nullptr);
    }
}

} // namespace rt
