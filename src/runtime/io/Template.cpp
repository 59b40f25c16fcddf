/*
 * Turns a JSON document into a reusable tree of parts and builds scene nodes from it as often as
 * asked. FromText parses the text, checks the whole tree with CheckNode, then lets Part::Read
 * convert it once; Read does no type checks of its own and relies on that order. Build walks the
 * parts, creating nodes and loading components, and goes through the resolver wherever a part
 * refers to another template. The parts point into the stored JSON document, so the document must
 * stay unchanged for as long as the template lives.
 */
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
        // Resources::Load reads and parses the file on every call, so with this default each
        // nested reference costs a disk read per instance; SetResolver allows a cache to be put in
        // its place.
        return Resources::Load<Template>(folder, name);
    };
    return resolver;
}

// Returns "" when the node at `pointer` is well formed, else what is wrong and where.
std::string CheckNode(const nlohmann::json& node, const std::string& pointer, int depth) {
    // Bounds the recursion here, and with it that of Part::Read and Build over children. The root
    // has depth 0, so a node at depth 64 passes and one at 65 is refused.
    if (depth > 64) {
        return pointer + ": nesting deeper than 64 levels";
    }
    if (!node.is_object()) {
        return pointer + ": expected a node object";
    }
    if (node.contains("template")) {
        // The slash is required because Part::Read splits the reference at it.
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
        // Absent fields are fine, but the key must be tested first: indexing a const JSON object
        // with a missing key is undefined.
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
            // Component types must be registered before a template that uses them is parsed.
            // Part::Read counts on this check when it stores the registry entry that Build
            // dereferences.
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

// A transform field as written: absent, [x, y] (z kept from the node) or [x, y, z].
struct VecField {
    Vec3 value;
    unsigned char size = 0;

    void Read(const nlohmann::json& node, const char* key) {
        if (!node.contains(key)) return;
        const auto& v = node[key];
        // CheckNode has made sure there are 2 or 3 numbers, so 0 is left to mean "not given".
        size = static_cast<unsigned char>(v.size());
        value = {v[0].get<float>(), v[1].get<float>(), size > 2 ? v[2].get<float>() : 0.0f};
    }
    Vec3 Or(const Vec3& current) const {
        // With a node at z = 5, [1, 2] gives (1, 2, 5) and [1, 2, 0] gives (1, 2, 0).
        return size == 0 ? current : Vec3(value.x, value.y, size > 2 ? value.z : current.z);
    }
};

// The type entry and the property index are looked up once at parse time, so building another
// instance needs no search by type name. The index also carries the memo that Props shares between
// instances.
struct ComponentPart {
    const ComponentRegistry::Entry* type = nullptr;
    const nlohmann::json* values = nullptr;
    PropIndex index;
    std::string pointer;   // "/children/0/components/1", for messages about bad values
};

} // namespace

// One node of the tree, read once from the document.
struct Template::Part {
    // Used for a node without a name; hasName stays false, so a nested template's own root name is
    // not replaced by it.
    std::string name = "Node";
    std::string tag;
    int layer = 0;
    bool hasName = false;
    bool hasTag = false;
    bool hasLayer = false;
    signed char active = -1;   // -1: not given
    VecField position;
    VecField euler;
    VecField scale;
    std::string nestedFolder;  // a { "template": "Folder/Name" } node, when not empty
    std::string nestedName;
    std::string nestedRef;
    std::string pointer;
    std::vector<ComponentPart> components;
    std::vector<Part> children;

    void Read(const nlohmann::json& node, const std::string& at) {
        pointer = at;
        if (node.contains("template")) {
            nestedRef = node["template"].get<std::string>();
            // Splits at the last slash: "Model/Car/10001" becomes folder "Model/Car" and name
            // "10001".
            const size_t slash = nestedRef.rfind('/');
            nestedFolder = nestedRef.substr(0, slash);
            nestedName = nestedRef.substr(slash + 1);
        }
        if (node.contains("name")) {
            hasName = true;
            name = node["name"].get<std::string>();
        }
        if (node.contains("tag")) {
            hasTag = true;
            tag = node["tag"].get<std::string>();
        }
        if (node.contains("layer")) {
            hasLayer = true;
            layer = node["layer"].get<int>();
        }
        if (node.contains("active")) active = node["active"].get<bool>() ? 1 : 0;
        position.Read(node, "position");
        euler.Read(node, "euler");
        scale.Read(node, "scale");
        if (!nestedRef.empty()) {
            // Components and children written beside "template" are still checked by CheckNode but
            // are not read.
            return;   // the nested tree brings its own components and children
        }
        if (node.contains("components")) {
            const auto& comps = node["components"];
            components.resize(comps.size());
            for (size_t i = 0; i < comps.size(); ++i) {
                ComponentPart& c = components[i];
                c.type = ComponentRegistry::Find(comps[i]["type"].get<std::string>());
                // Points into the template's document, as do the entries of the index below.
                c.values = &comps[i];
                c.index = PropIndex(comps[i]);
                c.pointer = at + "/components/" + std::to_string(i);
            }
        }
        if (node.contains("children")) {
            const auto& list = node["children"];
            children.resize(list.size());
            for (size_t i = 0; i < list.size(); ++i) {
                children[i].Read(list[i], at + "/children/" + std::to_string(i));
            }
        }
    }

    void ApplyFields(Node& n) const {
        // Only fields given in the JSON are applied. On the root of a nested template this lets
        // the referring node override single fields and keep the rest as the nested file set them.
        if (hasName) n.name = name;
        if (hasTag) n.tag = tag;
        if (hasLayer) n.layer = layer;
        n.SetLocalPosition(position.Or(n.LocalPosition()));
        n.SetLocalEuler(euler.Or(n.LocalEuler()));
        n.SetLocalScale(scale.Or(n.LocalScale()));
        if (active >= 0) n.SetActive(active != 0);
    }
};

// Defined here because Part, which root owns, is a complete type only from this point on.
Template::Template() = default;
Template::~Template() = default;

Node* Template::Build(Scene& scene, Node* parent, const Part& part, int depth) const {
    if (!part.nestedRef.empty()) {
        // Depth counts templates inside templates, not child levels. References resolve at depths
        // 0 to 15, so a template that refers to itself ends with the error below instead of
        // recursing without end.
        std::shared_ptr<Template> nested = depth < 16 ? ResolverRef()(part.nestedFolder, part.nestedName) : nullptr;
        if (!nested) {
            SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "%s: %s/template: no template \"%s\"", file.c_str(), part.pointer.c_str(),
                         part.nestedRef.c_str());
            return nullptr;
        }
        // Runs on the nested template, so messages about bad values name the nested file. The
        // local shared pointer keeps that template alive during the build.
        Node* n = nested->Build(scene, parent, *nested->root, depth + 1);
        if (n != nullptr) {
            part.ApplyFields(*n);
        }
        return n;
    }
    Node* n = scene.CreateNode(part.name, parent);
    part.ApplyFields(*n);
    n->Reserve(part.children.size(), part.components.size());
    for (const ComponentPart& c : part.components) {
        // Components load in document order, before the children below are built, so Load cannot
        // count on finding them. The props hold references to file and pointer, which this
        // template owns.
        n->AddComponent(*c.type)->Load(Props(*c.values, c.index, file, c.pointer));
    }
    for (const Part& child : part.children) {
        // The result is not needed: a child whose template cannot be resolved is logged and left
        // out, and its siblings are still built.
        Build(scene, n, child, depth);
    }
    return n;
}

namespace {

std::shared_ptr<Resource> LoadTemplateFile(const std::string& file) {
    std::string text;
    // Both failures have already logged their reason; the null makes Resources::Load report the
    // file as broken.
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
    result->document = std::move(doc);
    result->file = file;
    result->root = std::make_unique<Part>();
    // Reads from the stored document, not the local one, because the parts keep pointers into what
    // they read.
    result->root->Read(result->document, "");
    return result;
}

void Template::SetResolver(Resolver resolver) {
    // The resolver must be callable; a null result from it is reported as a missing template.
    ResolverRef() = std::move(resolver);
}

Node* Template::Instantiate(Scene& scene, Node* parent) const {
    // One batch spans the whole tree, since nested templates go through Build and not through this
    // method. The result is null when the root itself is a reference that cannot be resolved.
    scene.BeginBatch();
    Node* n = Build(scene, parent, *root, 0);
    scene.EndBatch();
    return n;
}

} // namespace rt
