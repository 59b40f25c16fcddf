/*
 * Runs the UI's short tweens on nodes, labels and canvas groups, and hangs the work that must wait
 * for them on completion callbacks: closing or freezing a panel, hiding a node, announcing an
 * unlocked car. Callbacks that touch a scene object later hold a handle and look it up again,
 * since the object may be gone by then. Presses, zooms, pop-ups and closes first kill what is
 * running on the same node, while the table of closing windows keeps a close from being started
 * twice. The counter in TextNumUp leads into UnlockEffect when its end value reaches 100.
 */
#include "game/ui/ButtonEvent.h"

#include "game/app/ResourcesManager.h"
#include "game/services/GADotID.h"
#include "game/services/GAManager.h"
#include "game/ui/UIManager.h"
#include "runtime/anim/Tween.h"
#include "runtime/core/ComponentRegistry.h"
#include "runtime/core/Node.h"
#include "runtime/core/Scene.h"
#include "runtime/io/Template.h"
#include "runtime/render/Sprite.h"
#include "runtime/ui/CanvasGroup.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"

#include "runtime/core/ProcessReset.h"

#include <cmath>
#include <map>

RT_REGISTER_COMPONENT(ButtonEvent);

namespace {

rt::Vec3 Uniform(float scale, float z = 1.0f) {
    return {scale, scale, z};
}

// A new press or pop-up replaces the one still running on the same object, so two animations
// never fight over its scale (and a window reopened while closing is not frozen afterwards).
void Restart(rt::Node* obj, rt::CanvasGroup* group = nullptr) {
    // The fade is made on the canvas group and the scale on the node, so a window needs both
    // killed before its values are set anew.
    rt::Tween::Kill(obj);
    if (group != nullptr) {
        rt::Tween::Kill(group);
    }
}

// The close animation running on each window, so a second press of its close button does not
// start it over (a press every few frames would otherwise keep the window open for ever).
std::map<const rt::Node*, rt::Tween::Id>& Closing() {
    static std::map<const rt::Node*, rt::Tween::Id> closing;
    return closing;
}

// Entries are not erased when a close ends, so this reset is the one place that empties the table.
const rt::StaticReset resetClosing{[] { Closing().clear(); }};

} // namespace

// An existing group is reused with the opacity it has, so a caller that needs a known start must
// set alpha itself. The result is null only for a null node.
rt::CanvasGroup* ButtonEvent::GroupOf(rt::Node* obj) {
    if (obj == nullptr) {
        return nullptr;
    }
    rt::CanvasGroup* group = obj->GetComponent<rt::CanvasGroup>();
    return group != nullptr ? group : obj->AddComponent<rt::CanvasGroup>();
}

std::string ButtonEvent::UnlockingText(int percent) {
    return "Unlocking " + std::to_string(percent) + "%";
}

void ButtonEvent::ClickButton(rt::Node* obj) {
    if (obj == nullptr) {
        return;
    }
    Restart(obj);
    // The steps take 0.4 s together. The last one aims at 1.0 and not at the scale found on entry,
    // so a press that cuts another short still ends at full size.
    rt::Tween& press = rt::Tween::NewSequence(obj);
    press.Append(rt::Tween::Scale(obj, Uniform(PressDownScale, PressDownScale), 0.1f))
        .Append(rt::Tween::Scale(obj, Uniform(PressUpScale, PressUpScale), 0.2f))
        .Append(rt::Tween::Scale(obj, Uniform(1.0f, 1.0f), 0.1f));
}

void ButtonEvent::WeaponItemZoom(rt::Node* obj) {
    if (obj == nullptr) {
        return;
    }
    Restart(obj);
    // Set directly, so the zoom starts from 1.3 whatever size a killed animation left behind.
    obj->SetLocalScale(Uniform(1.3f));
    rt::Tween& zoom = rt::Tween::NewSequence(obj);
    zoom.Append(rt::Tween::Scale(obj, Uniform(0.9f), 0.15f)).Append(rt::Tween::Scale(obj, Uniform(1.0f), 0.1f));
}

void ButtonEvent::ClickButtonColorChange(rt::Text* text) {
    if (text == nullptr) {
        return;
    }
    rt::Tween& blink = rt::Tween::NewSequence(text);
    blink.Append(rt::Tween::Colour(text, rt::Color{1.0f, 1.0f, 1.0f, 1.0f}, 0.8f))
        .Append(rt::Tween::Colour(text, rt::Color{0.0f, 0.0f, 0.0f, 1.0f}, 0.8f))
        .SetLoops(-1);
}

void ButtonEvent::ClickButtonBreath(rt::Node* obj) {
    if (obj == nullptr) {
        return;
    }
    rt::Tween& breath = rt::Tween::NewSequence(obj);
    // One breath lasts 2.4 s. The loops join without a jump when the object has scale 1 at the
    // call.
    breath.Append(rt::Tween::Scale(obj, Uniform(BreathScale), BreathSeconds))
        .Append(rt::Tween::Scale(obj, Uniform(1.0f), BreathSeconds))
        .SetLoops(-1);
}

void ButtonEvent::ClickPopUpWindows(rt::Node* obj) {
    if (obj == nullptr) {
        return;
    }
    rt::CanvasGroup* group = GroupOf(obj);
    // The kill comes before the start values below; a tween still running could otherwise
    // overwrite them.
    Restart(obj, group);
    obj->SetLocalScale(Uniform(PopUpStartScale));
    group->alpha = 0.0f;
    rt::Tween& pop = rt::Tween::NewSequence(obj);
    // The first argument is the start time within the sequence: fade and growth begin together,
    // the shrink follows at 0.2 s, and the whole opening ends at 0.4 s, 0.1 s after the fade.
    pop.Insert(0.0f, rt::Tween::Fade(group, 1.0f, 0.3f))
        .Insert(0.0f, rt::Tween::Scale(obj, Uniform(PressUpScale), 0.2f))
        .Insert(0.2f, rt::Tween::Scale(obj, Uniform(1.0f), 0.2f));
}

void ButtonEvent::ClickRecycleWindows(rt::Node* obj, UIPanel panel, bool isClear) {
    if (obj == nullptr) {
        return;
    }
    // An entry outlives its animation, so finding one is not enough: its tween must still be
    // active. A window that was closed and opened again can therefore be closed again, and its
    // entry is overwritten below.
    const auto running = Closing().find(obj);
    if (running != Closing().end() && rt::Tween::IsActive(running->second)) {
        return;
    }
    rt::CanvasGroup* group = GroupOf(obj);
    Restart(obj, group);
    group->alpha = 1.0f;
    rt::Tween& close = rt::Tween::NewSequence(obj);
    Closing()[obj] = close.GetId();
    close.Insert(0.0f, rt::Tween::Fade(group, 0.0f, 0.2f))
        .Insert(0.0f, rt::Tween::Scale(obj, Uniform(RecycleEndScale), 0.2f))
        .OnComplete([panel, isClear] {
            // Captures just the panel's enum value and the flag, so nothing here depends on the
            // window's node still being there.
            if (isClear) {
                UIManager::Initial()->UIClosePanel(panel);
            } else {
                UIManager::Initial()->UIFreezePanel(panel);
            }
        });
}

void ButtonEvent::ClickPosMove(rt::Node* obj, rt::Vec3 pos, float time, rt::Node* hide) {
    if (obj == nullptr) {
        return;
    }
    // Without `hide` the move has no completion work. With it, the fade below gets the same
    // duration, so the node is already transparent when it is switched off.
    rt::Tween& move = rt::Tween::Move(obj, pos, time);
    if (hide == nullptr) {
        return;
    }
    rt::Tween::Fade(GroupOf(hide), 0.0f, time);
    rt::Handle<rt::Node> hidden(hide);
    move.OnComplete([hidden] {
        if (rt::Node* node = hidden.Get()) {
            node->SetActive(false);
        }
    });
}

void ButtonEvent::ClickPosMove(rt::Node* obj, rt::Vec3 pos, UIPanel panel, float time, rt::Node* hide) {
    // The null check on obj sits inside this call, so the panel opens even when there is nothing
    // to move.
    ClickPosMove(obj, pos, time, hide);
    UIManager::Initial()->UIOpenPanel(panel);
}

void ButtonEvent::ConcealImage(rt::Node* /*obj*/, rt::CanvasGroup* group, float time) {
    // Unlike the `hide` node of ClickPosMove, the faded object stays active once it is
    // transparent.
    if (group != nullptr) {
        rt::Tween::Fade(group, 0.0f, time);
    }
}

void ButtonEvent::SwayPosMove(rt::Node* obj) {
    if (obj == nullptr) {
        return;
    }
    // Only the depth is kept; x and y are overwritten, so the window ends at (0, 0) wherever it
    // stood. It overshoots by 100 to the right, then 10 to the left, in 0.6 s altogether.
    const float z = obj->LocalPosition().z;
    obj->SetLocalPosition(rt::Vec3{-1000.0f, 0.0f, z});
    rt::Tween& sway = rt::Tween::NewSequence(obj);
    sway.Append(rt::Tween::Move(obj, rt::Vec3{100.0f, 0.0f, z}, 0.25f))
        .Append(rt::Tween::Move(obj, rt::Vec3{-10.0f, 0.0f, z}, 0.2f))
        .Append(rt::Tween::Move(obj, rt::Vec3{0.0f, 0.0f, z}, 0.15f));
}

void ButtonEvent::TextNumUp(rt::Text* text, rt::Image* image, int min, int max, float time, int carId) {
    if (text == nullptr) {
        return;
    }
    rt::Handle<rt::Text> label(text);
    rt::Handle<rt::Image> picture(image);
    // Shared by the steps and the completion. A value of 42.7 shows "Unlocking 42%", rounded down
    // so that a percent is not shown before it is reached, while "_Fill" gets the unrounded 42.7 *
    // 0.014 = 0.598.
    auto show = [label, picture](float value) {
        if (rt::Text* t = label.Get()) {
            t->SetText(UnlockingText(static_cast<int>(std::floor(value))));
        }
        if (rt::Image* i = picture.Get()) {
            i->SetMaterialFloat("_Fill", value * UnlockFillPerPercent);
        }
    };
    rt::Tween::Value(text, static_cast<float>(min), static_cast<float>(max), time, show)
        .OnComplete([label, picture, show, max, carId] {
            // The last step lands on max exactly, whatever the float steps before it.
            show(static_cast<float>(max));
            // The end value decides, not the time run: a count from 40 to 80 stops here, keeps
            // "Unlocking 80%" and sends no event.
            if (max < 100) {
                return;
            }
            if (rt::Text* t = label.Get()) {
                t->SetText(UnlockedText);
            }
            GAManager::Initial()->GADesignEvent(GADotID::Of(GADotID::UnlockCar, carId));
            UnlockEffect(picture.Get(), carId);
        });

    // The pulse scales the label's node for 3 * 0.66 = 1.98 s, whatever `time` the count takes.
    rt::Node* node = text->GetNode();
    rt::Tween& pulse = rt::Tween::NewSequence(node);
    pulse.Append(rt::Tween::Scale(node, Uniform(1.1f), 0.33f))
        .Append(rt::Tween::Scale(node, Uniform(1.0f), 0.33f))
        .SetLoops(3);
}

void ButtonEvent::UnlockEffect(rt::Image* image, int carId) {
    if (image == nullptr) {
        return;
    }
    rt::Node* imageNode = image->GetNode();
    rt::Scene* scene = imageNode->GetScene();
    ResourcesManager* resources = ResourcesManager::Initial();
    // The burst is optional: without its template the material is still removed further down.
    if (auto effect = resources->LoadRes<rt::Template>("Effect", "UnlockEffect")) {
        if (rt::Node* instance = effect->Instantiate(*scene, imageNode->Parent())) {
            // Over the car picture, wherever it sits in its parent.
            instance->SetLocalPosition(imageNode->LocalPosition());
            if (rt::Node* glow = instance->Find("CarGlow")) {
                auto picture = resources->LoadRes<rt::Sprite>("UI/icon/Car", "Unlock_" + std::to_string(carId));
                auto* glowImage = glow->GetComponent<rt::Image>();
                if (glowImage != nullptr && picture) {
                    glowImage->SetSprite(picture);
                } else {
                    glow->SetActive(false);   // no picture: no blank plate flashing over the car
                }
            }
            scene->Destroy(instance, UnlockEffectSeconds);
        }
    }
    rt::Handle<rt::Image> picture(image);
    // The fill material goes after 0.4 s, while the burst still covers the picture until 1 s.
    scene->GetScheduler().After(image, UnlockMaterialSeconds, [picture] {
        if (rt::Image* i = picture.Get()) {
            i->RemoveMaterial();
        }
    });
}
