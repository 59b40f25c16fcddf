#pragma once

#include "runtime/core/Component.h"
#include "runtime/input/PointerHandler.h"
#include "runtime/ui/Signal.h"

#include <string>

namespace rt {

// A one-line text entry. A tap gives it the focus (and starts the platform's text input); typed
// text, backspace and return arrive through Input's typed text; return, or a press anywhere
// else, ends the editing (onEndEdit). The text shows in the child Text (no rich-text tags) with a
// blinking caret while focused; the placeholder child shows while the text is empty.
//
// Template properties:
//   "text":           ""
//   "textComponent":  "Text"          child path of the Text that shows it
//   "placeholder":    "Placeholder"   child path shown while empty; "" none
//   "characterLimit": 0               characters, 0 = no limit
//   "contentType":    "standard" | "integer" | "alphanumeric"
//   "interactable":   true
class InputField : public Component, public PointerHandler {
public:
    enum class ContentType { Standard, Integer, Alphanumeric };

    std::string textComponentPath = "Text";
    std::string placeholderPath = "Placeholder";
    int characterLimit = 0;
    ContentType contentType = ContentType::Standard;
    bool interactable = true;
    Signal<const std::string&> onValueChanged;
    Signal<const std::string&> onEndEdit;

    const std::string& GetText() const { return text; }
    // Sets the text (cut to the limit and the content type); onValueChanged runs when it changes.
    void SetText(const std::string& value);
    // Adds typed text at the end, as typing would ("\b" deletes, "\n" ends the editing).
    void Insert(const std::string& typed);

    bool IsFocused() const { return focused; }
    void ActivateInputField();
    void DeactivateInputField();

    // The event system's focus changes.
    void OnFocusGained();
    void OnFocusLost();

    bool Interactable() const override { return interactable; }
    bool HandlesDrag() const override { return false; }
    void OnPointerClick(const PointerEventData& e) override;

    void Load(const Props& props) override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    std::string Filter(const std::string& value) const;
    void Refresh();

    std::string text;
    bool focused = false;
};

} // namespace rt
