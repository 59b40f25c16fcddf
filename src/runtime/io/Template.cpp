#include "runtime/io/Template.h"

#include "runtime/core/ComponentRegistry.h"
#include "runtime/core/Node.h"
#include "runtime/core/Scene.h"
#include "runtime/io/JsonText.h"
#include "runtime/io/Props.h"
#include "runtime/io/Resources.h"

#include <cstdio>
#include <SDL_log.h>

namespace rt {

namespace {

Template::Resolver& ResolverRef() {
    static Template::Resolver resolver = [](const std::string& folder, const std::string& name) {
        return Resources::Load<Template>(folder, name);
    };
    return resolver;
}

// Returns "" when the node at `pointer` is well formed, else what is wrong and where.
std::string CheckNode(const nlohmann::json& node, const std::string& pointer, int depth) {
    if (depth > 64) {
        return pointer + ": nesting deeper than 64 levels";
    }
    if (!node.is_object()) {
        return pointer + ": expected a node object";
    }
    if (node.contains("template")) {
        if (!node["template"].is_string() || node["template"].get<std::string>().find('/') == std::string::npos) {
            return pointer + "/template: expected \"Folder/Name\"";
        }
    }
    if (node.contains("name") && !node["name"].is_string()) {
        return pointer + "/name: expected a string";
    }
    if (node.contains("tag") && !node["tag"].is_string()) {
        return pointer + "/tag: expected a string";
    }
    if (node.contains("active") && !node["active"].is_boolean()) {
        return pointer + "/active: expected true or false";
    }
    if (node.contains("layer") && !node["layer"].is_number_integer()) {
        return pointer + "/layer: expected an integer";
    }
    for (const char* key : {"position", "euler", "scale"}) {
        if (!node.contains(key)) continue;
        const auto& v = node[key];
        bool ok = v.is_array() && (v.size() == 2 || v.size() == 3);
        for (size_t i = 0; ok && i < v.size(); ++i) ok = v[i].is_number();
        if (!ok) {
            return pointer + "/" + key + ": expected [x, y] or [x, y, z]";
        }
    }
    if (node.contains("components")) {
        const auto& comps = node["components"];
        if (!comps.is_array()) {
            return pointer + "/components: expected an array";
        }
        for (size_t i = 0; i < comps.size(); ++i) {
            const std::string at = pointer + "/components/" + std::to_string(i);
            if (!comps[i].is_object() || !comps[i].contains("type") || !comps[i]["type"].is_string()) {
                return at + ": expected an object with a \"type\" string";
            }
            const std::string type = comps[i]["type"].get<std::string>();
            if (!ComponentRegistry::Has(type)) {
                return at + "/type: unknown component type \"" + type + "\"";
            }
        }
    }
    if (node.contains("children")) {
        const auto& children = node["children"];
        if (!children.is_array()) {
            return pointer + "/children: expected an array";
        }
        for (size_t i = 0; i < children.size(); ++i) {
            std::string error = CheckNode(children[i], pointer + "/children/" + std::to_string(i), depth + 1);
            if (!error.empty()) {
                return error;
            }
        }
    }
    return {};
}

Vec3 ReadVec3(const nlohmann::json& node, const char* key, Vec3 fallback) {
    if (!node.contains(key)) {
        return fallback;
    }
    const auto& v = node[key];
    return {v[0].get<float>(), v[1].get<float>(), v.size() > 2 ? v[2].get<float>() : fallback.z};
}

void ApplyNodeFields(Node& n, const nlohmann::json& node) {
    if (node.contains("name")) n.name = node["name"].get<std::string>();
    if (node.contains("tag")) n.tag = node["tag"].get<std::string>();
    if (node.contains("layer")) n.layer = node["layer"].get<int>();
    n.SetLocalPosition(ReadVec3(node, "position", n.LocalPosition()));
    n.SetLocalEuler(ReadVec3(node, "euler", n.LocalEuler()));
    n.SetLocalScale(ReadVec3(node, "scale", n.LocalScale()));
}

Node* Build(Scene& scene, Node* parent, const nlohmann::json& node, const std::string& file, const std::string& pointer,
            int depth) {
    if (node.contains("template")) {
        const std::string ref = node["template"].get<std::string>();
        const size_t slash = ref.rfind('/');
        std::shared_ptr<Template> nested = depth < 16 ? ResolverRef()(ref.substr(0, slash), ref.substr(slash + 1)) : nullptr;
        if (!nested) {
            SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "%s: %s/template: no template \"%s\"", file.c_str(), pointer.c_str(), ref.c_str());
            return nullptr;
        }
        Node* n = Build(scene, parent, nested->root, nested->file, "", depth + 1);
        if (n != nullptr) {
            ApplyNodeFields(*n, node);
            if (node.contains("active")) n->SetActive(node["active"].get<bool>());
        }
        return n;
    }
    Node* n = scene.CreateNode(node.value("name", std::string("Node")), parent);
    ApplyNodeFields(*n, node);
    if (node.contains("active")) n->SetActive(node["active"].get<bool>());
    if (node.contains("components")) {
        const auto& comps = node["components"];
        for (size_t i = 0; i < comps.size(); ++i) {
            Component* c = n->AddComponent(comps[i]["type"].get<std::string>());
            if (c != nullptr) {
                c->Load(Props(comps[i], file, pointer + "/components/" + std::to_string(i)));
            }
        }
    }
    if (node.contains("children")) {
        const auto& children = node["children"];
        for (size_t i = 0; i < children.size(); ++i) {
            Build(scene, n, children[i], file, pointer + "/children/" + std::to_string(i), depth);
        }
    }
    return n;
}

std::shared_ptr<Resource> LoadTemplateFile(const std::string& file) {
    std::string text;
    return Resources::ReadFile(file, text) ? Template::FromText(text, file) : nullptr;
}

const LoaderRegistrar templateLoader{".prefab.json", LoadTemplateFile};

} // namespace

std::shared_ptr<Template> Template::FromText(const std::string& text, const std::string& file) {
    nlohmann::json doc;
    JsonText::Error bad;
    if (!JsonText::Parse(text, doc, &bad)) {
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "%s: %s: expected valid JSON (%s)", file.c_str(), bad.Where(text).c_str(),
                     bad.what.c_str());
        return nullptr;
    }
    const std::string error = CheckNode(doc, "", 0);
    if (!error.empty()) {
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "%s: %s", file.c_str(), error.c_str());
        return nullptr;
    }
    auto result = std::make_shared<Template>();
    result->root = std::move(doc);
    result->file = file;
    return result;
}

void Template::SetResolver(Resolver resolver) {
    ResolverRef() = std::move(resolver);
}

Node* Template::Instantiate(Scene& scene, Node* parent) const {
    scene.BeginBatch();
    Node* n = Build(scene, parent, root, file, "", 0);
    scene.EndBatch();
    return n;
}

} // namespace rt
