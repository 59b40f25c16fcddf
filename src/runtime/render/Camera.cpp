#include "render/Camera.h"

#include "core/ComponentRegistry.h"
#include "core/Node.h"
#include "core/Scene.h"
#include "io/Props.h"
#include "render/RenderServer.h"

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
    if (server.MainCamera() == this) {
        server.SetCamera(nullptr);
    }
}

} // namespace rt
