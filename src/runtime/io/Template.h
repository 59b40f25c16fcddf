#pragma once

#include "runtime/io/Resource.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>

namespace rt {

class Node;
class Scene;

// A node tree stored as JSON ("NAME.prefab.json"):
//   { "name": "UIHome", "active": true, "tag": "Player", "layer": 5,
//     "position": [x, y, z], "euler": [x, y, z], "scale": [x, y, z],
//     "components": [ { "type": "Image", ...properties } ],
//     "children": [ ...nodes... ] }
// A child may instead be { "template": "Folder/Name", ...overrides of name/active/transform }.
// The tree's shape and component types are checked when the file is read, and it is turned then
// into a ready form (component types found, property keys indexed, places in the file spelled out),
// so that building an instance reads no JSON structure beyond the components' own values.
class Template : public Resource {
public:
    using Resolver = std::function<std::shared_ptr<Template>(const std::string& folder, const std::string& name)>;

    Template();
    ~Template() override;

    // Builds a copy of the tree under parent (null: a scene root). Awake and OnEnable run once
    // the whole tree exists. Returns the new root node.
    Node* Instantiate(Scene& scene, Node* parent = nullptr) const;

    // The document as read.
    const nlohmann::json& Document() const { return document; }

    // Parses and checks a template document; null with one line on stderr when it is bad.
    static std::shared_ptr<Template> FromText(const std::string& text, const std::string& file);
    // How nested "template" references are found (the game routes them through its cache).
    static void SetResolver(Resolver resolver);

private:
    struct Part;

    Node* Build(Scene& scene, Node* parent, const Part& part, int depth) const;

    nlohmann::json document;      // what the components read their values from
    std::unique_ptr<Part> root;   // points into document
};

// "line L, column C" for a byte offset into text.
std::string DescribeOffset(const std::string& text, size_t byteOffset);

} // namespace rt
