// The driver's hooks into the UI: taps through the event system's hit test, and typing into the
// focused field. They live here, above the UI, so that nothing below the loop knows the driver.
#include "core/Node.h"
#include "core/Scene.h"
#include "loop/App.h"
#include "loop/Driver.h"
#include "ui/EventSystem.h"
#include "ui/InputField.h"

namespace rt {

namespace {

const bool uiHooks = [] {
    Driver::SetTapHandler(
        [](App& /*app*/, Node& node, bool press) { return node.GetScene()->System<EventSystem>().Tap(node, press); });
    Driver::AddCommand("type", {"type TEXT",
        [](const std::vector<std::string>& args) {
            return args.empty() ? std::string("expected: type TEXT") : std::string();
        },
        [](App& app, const std::vector<std::string>& args) -> std::string {
            InputField* field = app.GetScene().System<EventSystem>().Focus();
            if (field == nullptr) {
                return "no input field has the focus";
            }
            std::string text;
            for (const std::string& word : args) {
                text += (text.empty() ? "" : " ") + word;
            }
            field->Insert(text);
            return {};
        }});
    return true;
}();

} // namespace

} // namespace rt
