#include "battle/CarCombat.h"

#include "core/Node.h"
#include "core/Scene.h"

#include <deque>
#include <string_view>

namespace {

rt::Node* FindTagged(std::string_view tag) {
    rt::Scene* scene = rt::Scene::Current();
    if (scene == nullptr) return nullptr;
    std::deque<rt::Node*> open;
    for (const auto& root : scene->Roots()) open.push_back(root.get());
    while (!open.empty()) {
        rt::Node* n = open.front();
        open.pop_front();
        if (n->tag == tag && !n->IsDestroyed()) return n;
        for (const auto& c : n->Children()) open.push_back(c.get());
    }
    return nullptr;
}

} // namespace

rt::Node* CarCombat::GetPlayer() { return FindTagged("Player"); }
rt::Node* CarCombat::GetEnemy() { return FindTagged("Enemy"); }
void CarCombat::DamageReduction(bool, int) {}
void CarCombat::ApplyBonuses(bool, const CarAll*) {}
