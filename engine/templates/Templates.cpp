// Object templates: the parse-once cache, instantiation and the record of which template
// built which object.
#include "engine/templates/Templates.h"

#include "engine/assets/Assets.h"
#include "engine/core/JsonRecord.h"
#include "engine/core/Log.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/templates/ComponentRegistry.h"
#include "engine/templates/PropertyReader.h"
#include "engine/templates/TemplateBuilder.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <unordered_map>

namespace engine {

using Json = nlohmann::ordered_json;

// Works on the parsed JSON without building anything. A missing or non-string "name" falls back to
// the last path segment, so "UI/MainView" gives "MainView".
std::string ObjectTemplate::RootName() const {
  if (root_ && root_->is_object()) {
    auto it = root_->find("name");
    if (it != root_->end() && it->is_string()) return it->get<std::string>();
  }
  const size_t slash = path_.rfind('/');
  return slash == std::string::npos ? path_ : path_.substr(slash + 1);
}

// ---------------------------------------------------------------------------------------------
// Cache
// ---------------------------------------------------------------------------------------------
namespace {

// The mutex guards entries. std::less<> allows lookups by string_view without building a
// std::string first.
struct Cache {
  std::mutex mutex;
  std::map<std::string, ObjectTemplate, std::less<>> entries;
};

// A function-local static is created on first use, and the language makes that initialisation
// thread-safe.
Cache& TheCache() {
  static Cache cache;
  return cache;
}

// Neither logs nor touches the cache: each failure fills error with one line naming the path or
// file, and the callers decide how to report it.
std::optional<ObjectTemplate> ReadTemplateFile(std::string_view path, std::string& error) {
  if (!Assets::IsSafePath(path)) {
    error = fmt::format("refused template path '{}' (absolute, empty or climbing out of resources)", path);
    return std::nullopt;
  }
  // Used in messages and as the template's File(); the file itself is opened through the resolved
  // path.
  const std::string file = std::string(path) + ".json";
  const std::optional<std::filesystem::path> resolved = Assets::Resolve(path, {".json"});
  if (!resolved) {
    error = fmt::format("{}: no such template file", file);
    return std::nullopt;
  }
  std::ifstream in(*resolved, std::ios::binary);
  std::ostringstream text;
  if (in) text << in.rdbuf();
  if (!in || in.bad()) {
    error = fmt::format("{}: cannot be read", file);
    return std::nullopt;
  }
  // Checked on the raw text, so that text nested too deeply is turned away before a JSON tree is
  // built from it.
  if (JsonTooDeep(text.str())) {
    error = fmt::format("{}: nests arrays and objects deeper than {} levels", file, kMaxJsonDepth);
    return std::nullopt;
  }
  // The final false turns exceptions off; a syntax error then gives a discarded value instead of a
  // throw.
  Json json = Json::parse(text.str(), nullptr, false);
  if (json.is_discarded()) {
    // Parse again with exceptions only to say where the text goes wrong.
    std::string why = "unexpected end of text";
    try {
      auto again = Json::parse(text.str());
      (void)again;
    } catch (const std::exception& e) {
      why = e.what();
    }
    error = fmt::format("{}: not valid JSON: {}", file, why);
    return std::nullopt;
  }
  // The JSON is held as shared and const, so every copy of the template can refer to the same
  // tree.
  return ObjectTemplate(std::string(path), file, std::make_shared<const Json>(std::move(json)));
}

}  // namespace

std::optional<ObjectTemplate> LoadTemplateFile(std::string_view path, std::string& error) {
  Cache& cache = TheCache();
  {
    std::lock_guard lock(cache.mutex);
    // Copied while the lock is held. The copy shares ownership of the JSON, so it stays valid if
    // the cache is cleared later.
    if (auto it = cache.entries.find(path); it != cache.entries.end()) return it->second;
  }
  // Failures are not cached: a missing file may be added while the program runs.
  std::optional<ObjectTemplate> loaded = ReadTemplateFile(path, error);
  // The file was read without the lock, so a slow read does not hold up other threads' lookups.
  if (!loaded) return std::nullopt;
  std::lock_guard lock(cache.mutex);
  // Two threads may have read the same file at once. emplace keeps the entry that got there first,
  // and both callers receive that one.
  return cache.entries.emplace(std::string(path), std::move(*loaded)).first->second;
}

std::optional<ObjectTemplate> Templates::Load(std::string_view path) {
  std::string error;
  std::optional<ObjectTemplate> tmpl = LoadTemplateFile(path, error);
  if (!tmpl) Log::Errorf("Templates: {}", error);
  return tmpl;
}

// Absent and bad both return false, but only a bad property adds an error to props. That error
// makes AddComponents fail the build after ReadProperties returns. On failure, out is left as it
// was.
bool Templates::ReadTemplate(PropertyReader& props, std::string_view name, ObjectTemplate& out) {
  std::string path;
  if (!props.Read(name, path)) return false;
  std::string error;
  std::optional<ObjectTemplate> tmpl = LoadTemplateFile(path, error);
  if (!tmpl) {
    props.Error(fmt::format("property '{}': template {}", name, error));
    return false;
  }
  out = std::move(*tmpl);
  return true;
}

bool Templates::IsCached(std::string_view path) {
  Cache& cache = TheCache();
  std::lock_guard lock(cache.mutex);
  return cache.entries.find(path) != cache.entries.end();
}

void Templates::ClearCache() {
  Cache& cache = TheCache();
  std::lock_guard lock(cache.mutex);
  // Templates already handed out keep their JSON alive through the shared pointer; only later
  // loads read the files again.
  cache.entries.clear();
}

// ---------------------------------------------------------------------------------------------
// Instantiation
// ---------------------------------------------------------------------------------------------
SceneObject* Templates::Instantiate(std::string_view path, SceneObject* parent) {
  std::optional<ObjectTemplate> tmpl = Load(path);
  // Load has already logged the reason, so no second line is written.
  if (!tmpl) return nullptr;
  return Instantiate(*tmpl, parent);
}

SceneObject* Templates::Instantiate(const ObjectTemplate& tmpl, SceneObject* parent) {
  // Must come first: Build calls Root(), which dereferences the JSON pointer that an empty
  // template lacks.
  if (!tmpl) {
    Log::Error("Templates: cannot instantiate an empty template");
    return nullptr;
  }
  if (!parent && !Scene::Current()) {
    Log::Errorf("Templates: {}: no scene to instantiate into", tmpl.File());
    return nullptr;
  }
  if (parent && parent->IsDestroying()) {
    Log::Errorf("Templates: {}: the parent '{}' is being destroyed", tmpl.File(), parent->Path());
    return nullptr;
  }
  // Each call has its own builder, so an instantiation started from a hook or from ReadProperties
  // does not disturb one in progress.
  TemplateBuilder builder(ComponentRegistry::Global());
  bool active = true;
  SceneObject* root = builder.Build(tmpl, parent, active);
  // Build has already destroyed any partial tree, so only the log line is left to do.
  if (!root) {
    Log::Errorf("Templates: {}", builder.Error());
    return nullptr;
  }
  // The whole tree exists with its properties read: now Awake and OnEnable run, parents
  // before children (unless the root or its parent is inactive).
  root->SetActive(active);
  return root;
}

// Copies the JSON into a template of its own, so the caller's value is not referenced afterwards.
// Nothing goes into the path cache. The source name serves as both path and file, so it is also
// what SourceOf returns.
SceneObject* Templates::InstantiateJson(const Json& json, SceneObject* parent, std::string_view sourceName) {
  const std::string name(sourceName.empty() ? std::string_view("<json>") : sourceName);
  return Instantiate(ObjectTemplate(name, name, std::make_shared<const Json>(json)), parent);
}

// ---------------------------------------------------------------------------------------------
// Provenance
// ---------------------------------------------------------------------------------------------
namespace {

// The handle tells whether the object that was recorded still exists, which the raw pointer used
// as the map key cannot.
struct SourceRecord {
  Handle<SceneObject> object;
  std::string path;
};

struct Sources {
  std::mutex mutex;
  std::unordered_map<const SceneObject*, SourceRecord> byObject;
  size_t pruneAt = 64;
};

Sources& TheSources() {
  static Sources sources;
  return sources;
}

}  // namespace

void Templates::RecordSource(SceneObject* root, std::string path) {
  if (!root) return;
  Sources& s = TheSources();
  std::lock_guard lock(s.mutex);
  // Dead records are removed only when the map reaches the threshold, which is then set to twice
  // the survivors but at least 64. If 50 of 64 are live the next sweep comes at 100; if 10 are
  // live, at 64 again. This spreads the cost of full scans over many inserts.
  if (s.byObject.size() >= s.pruneAt) {
    std::erase_if(s.byObject, [](const auto& entry) { return entry.second.object.Expired(); });
    s.pruneAt = std::max<size_t>(64, s.byObject.size() * 2);
  }
  // A later record for the same object replaces the earlier one. This happens when a template's
  // root node itself names a nested template: BuildNested records the nested path first, then the
  // enclosing build records its own.
  s.byObject.insert_or_assign(root, SourceRecord{root->GetHandle(), std::move(path)});
}

std::string Templates::SourceOf(const SceneObject* object) {
  Sources& s = TheSources();
  std::lock_guard lock(s.mutex);
  // The walk starts at the object itself and stops at the first ancestor with a live record, so an
  // object inside a nested template reports that template before the one around it. A null object
  // gives an empty string.
  for (const SceneObject* o = object; o; o = o->Parent()) {
    auto it = s.byObject.find(o);
    // A freed object's address may be reused: only a live handle to this very object counts.
    if (it != s.byObject.end() && it->second.object.Is(o) && !it->second.object.Expired()) return it->second.path;
  }
  return {};
}

}  // namespace engine
