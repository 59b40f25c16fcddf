/*
 * Keeps an editable string and shows it in child nodes. Typed text passes from Update through
 * Insert to SetText, where Filter drops what the content type and the limit do not allow;
 * listeners hear only of a real change. The EventSystem owns the focus: activating and
 * deactivating just ask it for a change, while OnFocusGained and OnFocusLost set the flag that
 * Update, LateUpdate and Refresh read.
 */
#include "runtime/ui/InputField.h"

#include "runtime/core/ComponentRegistry.h"
#include "runtime/core/Node.h"
#include "runtime/core/Scene.h"
#include "runtime/core/Time.h"
#include "runtime/input/Input.h"
#include "runtime/io/Props.h"
#include "runtime/ui/EventSystem.h"
#include "runtime/ui/Text.h"

#include <SDL.h>

#include <cctype>
#include <cmath>

namespace rt {

RT_REGISTER_COMPONENT(InputField);

namespace {

// In UTF-8 the bytes after a character's first one have the form 10xxxxxx.
bool IsContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

int CodePoints(const std::string& s) {
    int n = 0;
    for (const char ch : s) {
        if (!IsContinuation(static_cast<unsigned char>(ch))) ++n;
    }
    return n;
}

// Strips trailing continuation bytes, then the lead byte: for "é" (C3 A9) A9 goes first, then C3,
// so no half character stays behind. An empty string is left alone.
void PopCodePoint(std::string& s) {
    while (!s.empty() && IsContinuation(static_cast<unsigned char>(s.back()))) {
        s.pop_back();
    }
    if (!s.empty()) {
        s.pop_back();
    }
}

} // namespace

void InputField::Load(const Props& props) {
    textComponentPath = props.String("textComponent", textComponentPath);
    placeholderPath = props.String("placeholder", placeholderPath);
    characterLimit = std::max(0, props.Int("characterLimit", characterLimit));
    interactable = props.Bool("interactable", interactable);
    if (props.Has("contentType")) {
        const std::string t = props.String("contentType");
        if (t == "standard") contentType = ContentType::Standard;
        else if (t == "integer") contentType = ContentType::Integer;
        else if (t == "alphanumeric") contentType = ContentType::Alphanumeric;
        else props.Bad("contentType", "\"standard\", \"integer\" or \"alphanumeric\"");
    }
    // Comes last because Filter reads characterLimit and contentType. This assignment runs neither
    // Refresh nor onValueChanged; Start draws the first state.
    text = Filter(props.String("text", text));
}

std::string InputField::Filter(const std::string& value) const {
    std::string out;
    int count = 0;
    for (size_t i = 0; i < value.size();) {
        // One whole UTF-8 character at a time.
        size_t end = i + 1;
        while (end < value.size() && IsContinuation(static_cast<unsigned char>(value[end]))) ++end;
        const std::string ch = value.substr(i, end - i);
        i = end;
        const unsigned char first = static_cast<unsigned char>(ch[0]);
        if (first < 0x20 || first == 0x7F) {
            continue;   // control characters never enter the text
        }
        if (contentType == ContentType::Integer) {
            // A minus counts only before the first kept character: "-5" stays, "1-2" becomes "12".
            const bool sign = ch == "-" && out.empty();
            if (!sign && !(ch.size() == 1 && std::isdigit(first))) continue;
        } else if (contentType == ContentType::Alphanumeric) {
            if (!(ch.size() == 1 && std::isalnum(first))) continue;
        }
        // Counts kept characters, not bytes, and dropped ones use up no room: an integer field
        // with limit 2 turns "a1b23" into "12".
        if (characterLimit > 0 && count >= characterLimit) {
            break;
        }
        out += ch;
        ++count;
    }
    return out;
}

void InputField::SetText(const std::string& value) {
    const std::string cleaned = Filter(value);
    // Compared after filtering, so a rejected letter in an integer field fires no event.
    if (cleaned == text) {
        return;
    }
    text = cleaned;
    Refresh();
    onValueChanged.Invoke(text);
}

void InputField::Insert(const std::string& typed) {
    std::string next = text;
    std::string pending;
    for (const char ch : typed) {
        if (ch == '\b') {
            next += pending;
            pending.clear();
            // Pending text was added first so that the erase hits the newest character: "ab\bc"
            // typed into an empty field gives "ac".
            PopCodePoint(next);
        } else if (ch == '\n' || ch == '\r') {
            next += pending;
            pending.clear();
            // Set before the focus goes, since OnFocusLost passes text to onEndEdit. Whatever
            // follows the return in typed is dropped.
            SetText(next);
            DeactivateInputField();
            return;
        } else {
            pending += ch;
        }
    }
    next += pending;
    // Over the limit, the characters beyond it are dropped (Filter cuts them).
    if (characterLimit > 0 && CodePoints(Filter(next)) > characterLimit) {
        next = Filter(next);
    }
    SetText(next);
}

void InputField::ActivateInputField() {
    if (!interactable || !IsActiveAndEnabled()) {
        return;
    }
    GetScene()->System<EventSystem>().SetFocus(this);
}

void InputField::DeactivateInputField() {
    EventSystem& events = GetScene()->System<EventSystem>();
    // Another field may hold the focus, and it must not lose it here.
    if (events.Focus() == this) {
        events.SetFocus(nullptr);
    }
}

void InputField::OnFocusGained() {
    focused = true;
    // SDL's text input belongs to its video subsystem, so the call is skipped when that is not
    // running.
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        SDL_StartTextInput();
    }
    Refresh();
}

void InputField::OnFocusLost() {
    focused = false;
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        SDL_StopTextInput();
    }
    // Redrawn first, so the caret is gone before the listeners run.
    Refresh();
    onEndEdit.Invoke(text);
}

void InputField::OnPointerClick(const PointerEventData& /*e*/) {
    ActivateInputField();
}

void InputField::Start() {
    if (Node* shown = GetNode()->Find(textComponentPath)) {
        if (Text* label = shown->GetComponent<Text>()) {
            label->richText = false;   // what the player types is shown as typed
        }
    }
    Refresh();
}

void InputField::Update() {
    if (focused && !Input::TypedText().empty()) {
        Insert(Input::TypedText());
    }
}

void InputField::LateUpdate() {
    if (focused) {
        Refresh();   // the caret blinks
    }
}

void InputField::OnDisable() {
    if (focused) {
        DeactivateInputField();
    }
}

void InputField::Refresh() {
    if (Node* shown = GetNode()->Find(textComponentPath)) {
        if (Text* label = shown->GetComponent<Text>()) {
            // On for the first half of each second: shown at 12.3, hidden at 12.7. The caret goes
            // into the label only and is not stored in text.
            const bool caretOn = focused && std::fmod(Time::unscaledTime, 1.0) < 0.5;
            label->text = caretOn ? text + "|" : text;
        }
    }
    if (!placeholderPath.empty()) {
        if (Node* placeholder = GetNode()->Find(placeholderPath)) {
            // Hidden while focused too, even when nothing has been typed yet.
            placeholder->SetActive(text.empty() && !focused);
        }
    }
}

} // namespace rt
