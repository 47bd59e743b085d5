// Builds the scene-object tree of one object template: nodes, rect transforms, components
// with their properties, children and nested templates, stopping at the first error.
#include "engine/templates/TemplateBuilder.h"

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/templates/ComponentRegistry.h"
#include "engine/templates/PropertyReader.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <exception>

namespace engine {

using Json = nlohmann::ordered_json;

namespace {

// Nested templates deeper than this are refused (a chain this long is a mistake).
constexpr size_t kMaxNesting = 16;
// Objects deeper than this below the template's root, counting nested templates, are refused:
// building and every later walk of the tree recurse once per level.
constexpr int kMaxObjectDepth = 256;

// "UI/CoinBar" gives "CoinBar"; a path without a slash is returned whole.
std::string LastSegment(std::string_view path) {
  const size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// The quote goes on both sides of each part: {"a", "b"} with ", " and "'" gives 'a', 'b'.
std::string Join(const std::vector<std::string>& parts, std::string_view separator, std::string_view quote = "") {
  std::string out;
  for (const auto& p : parts) {
    if (!out.empty()) out += separator;
    out += quote;
    out += p;
    out += quote;
  }
  return out;
}

// A slash is refused because node paths are built by joining names with '/', and a name containing
// one would make such a path ambiguous.
bool ValidName(std::string_view name) { return !name.empty() && name.find('/') == std::string_view::npos; }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Entry
// ---------------------------------------------------------------------------------------------
SceneObject* TemplateBuilder::Build(const ObjectTemplate& tmpl, SceneObject* parent, bool& rootActive) {
  // All per-build state is reset here, so one builder can be used again even after a build that
  // failed or threw halfway.
  error_.clear();
  root_ = nullptr;
  including_.clear();
  depth_ = 0;
  // The top template's own path starts the chain, so a nested node that refers back to it is
  // caught as a cycle.
  building_.assign(1, tmpl.Path());
  current_ = {tmpl.File(), {}};
  SceneObject* root = nullptr;
  try {
    root = BuildNode(tmpl.Root(), tmpl, {}, 0, parent, rootActive);
  } catch (const std::exception& e) {
    // A component's ReadProperties may use the raw JSON and throw on an unexpected form.
    FailRaw(fmt::format("{}: {}", Where(current_), e.what()));
    // The exception skipped the pops in BuildNested, so including_ still held the chain at the
    // point of the throw and FailRaw could add it to the message. current_ supplies the node,
    // since the local sites are gone by now.
    root = nullptr;
  }
  if (!root) {
    // root_ is the first object created, which may exist even though BuildNode returned null.
    // Destroying it takes down the partial tree beneath it.
    if (root_) root_->Destroy();  // nothing in it has awoken, so no hook runs
    root_ = nullptr;
    if (error_.empty()) error_ = fmt::format("{}: the template could not be built", tmpl.File());
    return nullptr;
  }
  Templates::RecordSource(root, tmpl.Path());
  return root;
}

// ---------------------------------------------------------------------------------------------
// Nodes
// ---------------------------------------------------------------------------------------------
SceneObject* TemplateBuilder::BuildNode(const Json& node, const ObjectTemplate& tmpl, const std::string& parentPath,
                                        int index, SceneObject* parent, bool& activeOut) {
  // Node paths restart in each template file, so an empty parent path identifies that file's root,
  // including the root of a nested template.
  const bool isFileRoot = parentPath.empty();
  Site at{tmpl.File(), isFileRoot ? std::string("[root]") : fmt::format("{}/[{}]", parentPath, index)};
  current_ = at;
  if (!node.is_object()) return Fail(at, "a node must be a JSON object"), nullptr;

  // The reader gets no location because its own error texts are not used here; each failure below
  // is reported through Fail with the node's site.
  PropertyReader reader(&node, {});
  std::string name;
  const bool hasName = reader.Has("name");
  if (hasName && (!reader.Read("name", name) || !ValidName(name)))
    return Fail(at, "member 'name' must be a non-empty string without '/'"), nullptr;
  std::string nested;
  const bool hasNested = reader.Has("template");
  // A bad 'template' is only noted here and reported further down, once the node path contains the
  // name.
  const bool nestedOk = !hasNested || (reader.Read("template", nested) && !nested.empty());
  if (!hasName) {
    if (isFileRoot)
      name = LastSegment(tmpl.Path());
    else if (hasNested && nestedOk)
      name = LastSegment(nested);
    else
      return Fail(at, "a child node needs a 'name'"), nullptr;
  }
  at.nodePath = isFileRoot ? name : parentPath + "/" + name;
  current_ = at;
  if (!nestedOk) return Fail(at, "member 'template' must be an asset path"), nullptr;

  // Every member is read before anything is built, so a misspelt one fails first.
  bool active = true;
  // This initial value never reaches the object: SetLayer is called only when the node has a
  // 'layer' member.
  int layer = 0;
  const bool hasActive = reader.Has("active");
  const bool hasLayer = reader.Has("layer");
  if (hasActive && !reader.Read("active", active)) return Fail(at, "member 'active' must be true or false"), nullptr;
  if (hasLayer && !reader.Read("layer", layer)) return Fail(at, "member 'layer' must be an integer"), nullptr;
  // Raw marks these three members as used, which keeps them out of the unknown-member check. Their
  // form is checked later, by the functions that apply them.
  const Json* rect = reader.Raw("rect");
  const Json* components = reader.Raw("components");
  const Json* children = reader.Raw("children");
  if (auto unused = reader.Unused(); !unused.empty())
    return Fail(at, fmt::format("unknown member {}", Join(unused, ", ", "'"))), nullptr;

  SceneObject* object = nullptr;
  // The nested template's root takes this node's place under the same parent; no wrapper object is
  // made. This node's members are then applied on top of it.
  if (hasNested) {
    bool nestedActive = true;
    object = BuildNested(nested, at, parent, nestedActive);
    if (!object) return nullptr;
    // Only an explicit name overrides the nested root's own.
    if (hasName) object->SetName(name);
    // An 'active' on this node wins; otherwise the value from the nested template's root is passed
    // on.
    if (!hasActive) active = nestedActive;
    // The provisional name may differ from the real one: a nested "UI/CoinBar" whose root is named
    // "Coins" turns "MainView/CoinBar" into "MainView/Coins". current_ must be reset as well,
    // because building the nested tree moved it.
    at.nodePath = isFileRoot ? object->Name() : parentPath + "/" + object->Name();
    current_ = at;
  } else {
    object = SceneObject::Create(name, parent);
    object->SetActive(false);  // the caller activates it once its subtree is complete
    // Set once per build, by whichever object is created first, even if that happens inside a
    // nested template.
    if (!root_) root_ = object;
  }
  if (hasLayer) object->SetLayer(layer);
  if (rect && !ApplyRect(*rect, object, at)) return nullptr;
  if (components && !AddComponents(*components, object, at)) return nullptr;
  if (children && !AddChildren(*children, tmpl, object, at)) return nullptr;
  // The wanted state is handed back instead of applied, so the caller can activate the object when
  // its own steps are complete.
  activeOut = active;
  return object;
}

SceneObject* TemplateBuilder::BuildNested(const std::string& path, const Site& at, SceneObject* parent,
                                          bool& activeOut) {
  // Only templates still being built are in the list, so using the same template twice side by
  // side is allowed.
  if (std::find(building_.begin(), building_.end(), path) != building_.end())
    return Fail(at, fmt::format("template '{}' includes itself", path)), nullptr;
  // The top template counts too: a chain of 16 templates builds, and a 17th is refused here.
  if (building_.size() >= kMaxNesting)
    return Fail(at, fmt::format("templates nest more than {} deep", kMaxNesting)), nullptr;
  std::string loadError;
  std::optional<ObjectTemplate> tmpl = LoadTemplateFile(path, loadError);
  if (!tmpl) return Fail(at, fmt::format("nested template {}", loadError)), nullptr;

  // Pushed only after loading succeeds. A load failure already names this site through Fail, and
  // pushing earlier would repeat it in the "(in ...)" chain.
  including_.push_back(at);
  building_.push_back(path);
  SceneObject* object = BuildNode(tmpl->Root(), *tmpl, {}, 0, parent, activeOut);
  building_.pop_back();
  including_.pop_back();
  if (object) Templates::RecordSource(object, path);
  return object;
}

// ---------------------------------------------------------------------------------------------
// Rect transform, components and children
// ---------------------------------------------------------------------------------------------
bool TemplateBuilder::ApplyRect(const Json& rect, SceneObject* object, const Site& at) {
  if (!rect.is_object()) return Fail(at, "member 'rect' must be an object");
  PropertyReader reader(&rect, Where(at) + " rect");
  RectTransform& t = object->Transform();
  // Reads write straight into the object's transform, so absent members keep what is there: the
  // defaults, or the values set by a nested template.
  reader.Read("anchorMin", t.anchorMin);
  reader.Read("anchorMax", t.anchorMax);
  reader.Read("pivot", t.pivot);
  reader.Read("anchoredPosition", t.anchoredPosition);
  reader.Read("sizeDelta", t.sizeDelta);
  reader.Read("rotation", t.rotation);
  reader.Read("scale", t.scale);
  // Errors are checked after all the reads, so several bad members end up in one line. They
  // already carry their location, hence FailRaw.
  if (!reader.Ok()) return FailRaw(Join(reader.Errors(), "; "));
  if (auto unused = reader.Unused(); !unused.empty())
    return Fail(at, fmt::format("rect: unknown member {}", Join(unused, ", ", "'")));
  return true;
}

bool TemplateBuilder::AddComponents(const Json& list, SceneObject* object, const Site& at) {
  if (!list.is_array()) return Fail(at, "member 'components' must be an array");
  for (size_t i = 0; i < list.size(); ++i) {
    const Json& entry = list[i];
    if (!entry.is_object()) return Fail(at, fmt::format("component [{}] must be a JSON object", i));
    PropertyReader header(&entry, {});
    std::string type;
    if (!header.Read("type", type) || type.empty())
      return Fail(at, fmt::format("component [{}] needs a 'type' name", i));
    bool enabled = true;
    if (header.Has("enabled") && !header.Read("enabled", enabled))
      return Fail(at, fmt::format("component '{}': member 'enabled' must be true or false", type));
    // Null when the entry has no 'properties'; the reader made from it below then treats every
    // property as absent.
    const Json* props = header.Raw("properties");
    if (auto unused = header.Unused(); !unused.empty())
      return Fail(at, fmt::format("component '{}': unknown member {}", type, Join(unused, ", ", "'")));

    std::unique_ptr<Component> made = registry_.Create(type);
    if (!made) return Fail(at, fmt::format("unknown component type '{}'", type));
    // The object takes ownership and the raw pointer is used from here on. The component is
    // attached before its ReadProperties runs.
    Component* component = object->AddComponent(std::move(made));
    if (!enabled) component->SetEnabled(false);
    PropertyReader reader(props, Where(at));
    component->ReadProperties(reader);
    if (!reader.Ok()) return FailRaw(fmt::format("{} (component '{}')", Join(reader.Errors(), "; "), type));
    // Must follow ReadProperties, because only the component's own reads tell which properties it
    // knows.
    if (auto unused = reader.Unused(); !unused.empty())
      return Fail(at, fmt::format("component '{}': unknown property {}", type, Join(unused, ", ", "'")));
  }
  return true;
}

bool TemplateBuilder::AddChildren(const Json& list, const ObjectTemplate& tmpl, SceneObject* object, const Site& at) {
  if (!list.is_array()) return Fail(at, "member 'children' must be an array");
  // Returning before the depth check lets an object at the limit carry an empty 'children' list.
  if (list.empty()) return true;
  // depth_ is 0 while the root's children are added, so objects may sit up to 256 levels below the
  // root. BuildNested does not reset it, so nesting templates cannot get around the limit.
  if (depth_ >= kMaxObjectDepth) return Fail(at, fmt::format("objects nest more than {} deep", kMaxObjectDepth));
  ++depth_;
  for (size_t i = 0; i < list.size(); ++i) {
    bool active = true;
    SceneObject* child = BuildNode(list[i], tmpl, at.nodePath, static_cast<int>(i), object, active);
    if (!child) return --depth_, false;
    child->SetActive(active);  // the root is still inactive, so no hook runs yet
  }
  --depth_;
  return true;
}

// ---------------------------------------------------------------------------------------------
// Errors
// ---------------------------------------------------------------------------------------------
std::string TemplateBuilder::Where(const Site& at) {
  return at.nodePath.empty() ? at.file : at.file + ":" + at.nodePath;
}

bool TemplateBuilder::Fail(const Site& at, std::string_view message) {
  return FailRaw(fmt::format("{}: {}", Where(at), message));
}

// Keeps only the first error. The including nodes are appended from the innermost outwards, for
// example "UI/CoinBar.json:CoinBar: unknown component type 'X' (in
// UI/MainView.json:MainView/CoinBar)". The result is false in every case, so callers can return it
// directly.
bool TemplateBuilder::FailRaw(std::string line) {
  if (!error_.empty()) return false;
  for (auto it = including_.rbegin(); it != including_.rend(); ++it) line += fmt::format(" (in {})", Where(*it));
  error_ = std::move(line);
  return false;
}

}  // namespace engine
