// Object templates: JSON files (asset kind "template", "UI/MainView" is
// resources/UI/MainView.json) that describe a tree of scene objects with their rect
// transforms and components. Depends on the scene, the component registry, the property
// reader and Assets for path resolution.
//
// A node is a JSON object; every member is optional except "name" on child nodes:
//   {
//     "name": "MainView",              // the root defaults to the file's name
//     "active": true,                  // active-self (default true)
//     "layer": 5,                      // default 5
//     "rect": { "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
//               "anchoredPosition": [0, 0], "sizeDelta": [0, 0], "rotation": 0,
//               "scale": [1, 1] },     // each member optional (RectTransform defaults)
//     "components": [ { "type": "Image", "enabled": true, "properties": { ... } } ],
//     "children": [ { "name": "Top", ... } ],
//     "template": "UI/CoinBar"         // nested template: that template's tree becomes this
//   }                                  // node; the members here override its root's name,
//                                      // active, layer and rect members and add components
//                                      // and children after its own
//
// Instantiation builds the whole tree while it is inactive, creating every component and
// calling its ReadProperties, and only then activates it, so every Awake sees a complete
// tree with its properties set. Any error (missing or unparsable file, malformed node,
// unknown component type, bad or unknown property) logs ONE line naming the file and the
// node path, destroys what was built (no hook has run) and returns nullptr.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <concepts>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class PropertyReader;
class SceneObject;

// A parsed template file: cheap to copy, shares the parsed JSON with the template cache.
class ObjectTemplate {
 public:
  ObjectTemplate() = default;
  ObjectTemplate(std::string path, std::string file, std::shared_ptr<const nlohmann::ordered_json> root)
      : path_(std::move(path)), file_(std::move(file)), root_(std::move(root)) {}

  // The asset path it was loaded from ("UI/MainView"), or the name given to parsed JSON.
  const std::string& Path() const { return path_; }
  // The file name that log lines use ("UI/MainView.json").
  const std::string& File() const { return file_; }
  // The root node (valid only when the template is not empty).
  const nlohmann::ordered_json& Root() const { return *root_; }
  // The name its root object gets: the root node's "name", else the file's name.
  std::string RootName() const;
  bool Empty() const { return root_ == nullptr; }
  explicit operator bool() const { return root_ != nullptr; }

 private:
  std::string path_;
  std::string file_;
  std::shared_ptr<const nlohmann::ordered_json> root_;
};

class Templates {
 public:
  // ---- loading ----------------------------------------------------------------------------
  // The parsed template at an asset path, read and parsed once and then served from the
  // cache. Empty (with one log line naming the file) when missing, refused or unparsable.
  [[nodiscard]] static std::optional<ObjectTemplate> Load(std::string_view path);
  // Whether the template at this path is parsed and cached.
  static bool IsCached(std::string_view path);
  // Forgets every parsed template (tests, or after the files changed on disk).
  static void ClearCache();

  // Reads a property that names another template (a list item, a pooled effect) and loads
  // it, so that a missing or broken file fails the instantiation that reads it with one line
  // naming the node. Returns false when the property is absent or bad.
  static bool ReadTemplate(PropertyReader& props, std::string_view name, ObjectTemplate& out);

  // ---- instantiation ----------------------------------------------------------------------
  // Builds the template's tree under parent (a root object of the current scene when null),
  // runs the awake hooks, and returns the root; nullptr (and one log line) on any error.
  static SceneObject* Instantiate(std::string_view path, SceneObject* parent = nullptr);
  static SceneObject* Instantiate(const ObjectTemplate& tmpl, SceneObject* parent = nullptr);
  // The same from a parsed node; sourceName stands for the file in log lines. Only an
  // ordered_json binds here, so a string literal always means an asset path.
  template <class J>
  requires std::same_as<J, nlohmann::ordered_json>
  static SceneObject* Instantiate(const J& json, SceneObject* parent = nullptr,
                                  std::string_view sourceName = "<json>") {
    return InstantiateJson(json, parent, sourceName);
  }
  static SceneObject* InstantiateJson(const nlohmann::ordered_json& json, SceneObject* parent,
                                      std::string_view sourceName = "<json>");

  // ---- provenance -------------------------------------------------------------------------
  // The template that built this object or its nearest ancestor that a template built (the
  // innermost nested template wins); empty when none did. Used by log lines of views.
  static std::string SourceOf(const SceneObject* object);
  // Records that `root` was built from the template `path` (the instantiator calls it).
  static void RecordSource(SceneObject* root, std::string path);
};

}  // namespace engine
