// Builds the scene-object tree of one object template (see Templates.h for the file form).
// Used by Templates::Instantiate; depends on the scene, the component registry and the
// property reader. The tree is built inactive; the caller activates it on success.
#pragma once

#include "engine/templates/Templates.h"

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class ComponentRegistry;
class SceneObject;

class TemplateBuilder {
 public:
  explicit TemplateBuilder(const ComponentRegistry& registry) : registry_(registry) {}

  // Builds tmpl's tree under parent with every object inactive-self until the caller
  // activates the root. Returns the root, or nullptr after destroying whatever was made;
  // Error() then holds the one line that names the file and the node.
  SceneObject* Build(const ObjectTemplate& tmpl, SceneObject* parent, bool& rootActive);
  const std::string& Error() const { return error_; }

 private:
  // Where a node sits: the file being read and the node's path inside it.
  struct Site {
    std::string file;
    std::string nodePath;
  };

  SceneObject* BuildNode(const nlohmann::ordered_json& node, const ObjectTemplate& tmpl, const std::string& parentPath,
                         int index, SceneObject* parent, bool& activeOut);
  SceneObject* BuildNested(const std::string& path, const Site& at, SceneObject* parent, bool& activeOut);
  bool ApplyRect(const nlohmann::ordered_json& rect, SceneObject* object, const Site& at);
  bool AddComponents(const nlohmann::ordered_json& list, SceneObject* object, const Site& at);
  bool AddChildren(const nlohmann::ordered_json& list, const ObjectTemplate& tmpl, SceneObject* object, const Site& at);
  // Records the first error, with the chain of nested templates it sits in.
  bool Fail(const Site& at, std::string_view message);
  bool FailRaw(std::string line);
  static std::string Where(const Site& at);

  const ComponentRegistry& registry_;
  std::vector<Site> including_;        // nodes that reference the templates being built
  std::vector<std::string> building_;  // template paths being built (cycle check)
  SceneObject* root_ = nullptr;
  int depth_ = 0;  // levels of children below the root being built, nested templates included
  Site current_;
  std::string error_;
};

// The parsed template at an asset path (from the cache, else read and parsed and cached);
// on failure `error` says why, naming the file, and nothing is logged.
std::optional<ObjectTemplate> LoadTemplateFile(std::string_view path, std::string& error);

}  // namespace engine
