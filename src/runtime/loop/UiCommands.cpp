// The driver's hooks into the UI: taps through the event system's hit test, and typing into the
// focused field. They live here, above the UI, so that nothing below the loop knows the driver.
#include "runtime/core/Node.h"
#include "runtime/core/Scene.h"
#include "runtime/loop/App.h"
#include "runtime/loop/Driver.h"
#include "runtime/ui/EventSystem.h"
#include "runtime/ui/InputField.h"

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
