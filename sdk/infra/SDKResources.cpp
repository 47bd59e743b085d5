// Loading of the SDK resource settings.
#include "sdk/infra/SDKResources.h"

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Services.h"

#include <fmt/format.h>

namespace Mox::SDK {

namespace {

// Holds the outcome of the one load. The tried flag tells "not read yet" from "read without
// success", so a missing or unusable asset is not read again at each call.
struct Slot {
  bool tried = false;
  std::optional<SDKResources> value;
};

Slot& TheSlot() { return engine::Current<Slot>(); }

// A view type given by name ("Withdraw") or by value (3).
std::optional<MoxSdkUIType> ReadType(const nlohmann::ordered_json& v) {
  // A string goes through the enumeration's parser, even a numeric one such as "3"; a whole number
  // must lie between 0 and SlotReward. A fraction such as 3.0 is neither and gives none.
  if (v.is_string()) return ParseMoxSdkUIType(v.get<std::string>());
  if (v.is_number_integer()) {
    const int i = v.get<int>();
    if (i >= 0 && i <= static_cast<int>(MoxSdkUIType::SlotReward)) return static_cast<MoxSdkUIType>(i);
  }
  return std::nullopt;
}

}  // namespace

// The pointer leads into the slot, so Reload() invalidates it together with any row pointers taken
// from it. After a failed load each call logs the error again and returns null.
SDKResources* SDKResources::Instance() {
  Slot& s = TheSlot();
  if (!s.tried) {
    s.tried = true;
    if (auto doc = engine::Assets::LoadJson(kAssetPath)) s.value = FromJson(*doc, kAssetPath);
  }
  if (!s.value) {
    engine::Log::Error("请先配置: Mox -> SDK/SDK Resource");
    return nullptr;
  }
  return &*s.value;
}

void SDKResources::Reload() { TheSlot() = Slot{}; }

// Only a document that is not an object fails as a whole. A section that is absent or not an array
// leaves its list empty, so {} still yields usable settings with no rows.
std::optional<SDKResources> SDKResources::FromJson(const nlohmann::ordered_json& doc, std::string_view where) {
  if (!doc.is_object()) {
    engine::Log::Errorf("SDKResources: {} is not a JSON object", where);
    return std::nullopt;
  }
  SDKResources r;
  if (auto it = doc.find("uiConfig"); it != doc.end() && it->is_array()) {
    for (size_t i = 0; i < it->size(); ++i) {
      const auto& row = (*it)[i];
      // The key is checked before it is indexed because operator[] on a const JSON object requires
      // the key to exist.
      auto type = row.is_object() && row.contains("type") ? ReadType(row["type"]) : std::nullopt;
      if (!type || !row.contains("view") || !row["view"].is_string()) {
        engine::Log::Errorf("SDKResources: {}: uiConfig[{}] needs a known type and a view template; row skipped", where,
                            i);
        continue;
      }
      SDKUIConfig c;
      c.type = *type;
      c.view = row["view"].get<std::string>();
      // A missing or wrongly typed sorting field keeps the struct's default ("Default", 0) without
      // a log line; only type and view decide whether the row is kept.
      if (auto l = row.find("sortingLayer"); l != row.end() && l->is_string()) c.sortingLayer = l->get<std::string>();
      if (auto o = row.find("sortingOrder"); o != row.end() && o->is_number_integer()) c.sortingOrder = o->get<int>();
      r.uiConfig.push_back(std::move(c));
    }
  }
  if (auto it = doc.find("audioConfig"); it != doc.end() && it->is_array()) {
    for (size_t i = 0; i < it->size(); ++i) {
      const auto& row = (*it)[i];
      // is_object() has to come first, since value() throws on anything else. An absent key yields
      // the null default, which fails is_string() and so skips the row.
      if (!row.is_object() || !row.value("name", nlohmann::ordered_json()).is_string() ||
          !row.value("clip", nlohmann::ordered_json()).is_string()) {
        engine::Log::Errorf("SDKResources: {}: audioConfig[{}] needs a name and a clip; row skipped", where, i);
        continue;
      }
      SDKAudioConfig c;
      c.name = row["name"].get<std::string>();
      c.clip = row["clip"].get<std::string>();
      c.format = "mp3";
      if (auto f = row.find("format"); f != row.end() && f->is_string()) c.format = f->get<std::string>();
      r.audioConfig.push_back(std::move(c));
    }
  }
  if (auto it = doc.find("iconConfig"); it != doc.end() && it->is_array()) {
    for (size_t i = 0; i < it->size(); ++i) {
      const auto& row = (*it)[i];
      if (!row.is_object() || !row.value("id", nlohmann::ordered_json()).is_number_integer() ||
          !row.value("icon", nlohmann::ordered_json()).is_string()) {
        engine::Log::Errorf("SDKResources: {}: iconConfig[{}] needs an id and an icon; row skipped", where, i);
        continue;
      }
      SDKIconConfig c;
      c.id = row["id"].get<int>();
      c.icon = row["icon"].get<std::string>();
      // The scale is taken whole or not at all: [2, 2] or [1, "x", 1] leaves 1, 1, 1.
      if (auto s = row.find("scale"); s != row.end() && s->is_array() && s->size() == 3 && (*s)[0].is_number() &&
                                      (*s)[1].is_number() && (*s)[2].is_number())
        c.scale = {(*s)[0].get<float>(), (*s)[1].get<float>(), (*s)[2].get<float>()};
      r.iconConfig.push_back(std::move(c));
    }
  }
  if (auto it = doc.find("scratchCardExtend"); it != doc.end() && it->is_object()) r.scratchCardExtend = *it;
  return r;
}

// FromJson keeps duplicate rows, so with two rows of one type the later one is never returned. The
// result points into uiConfig and lasts only while that vector is unchanged.
const SDKUIConfig* SDKResources::GetUIConfig(MoxSdkUIType type) const {
  for (const auto& c : uiConfig)
    if (c.type == type) return &c;
  return nullptr;
}

const SDKIconConfig* SDKResources::GetIcon(int id) const {
  for (const auto& c : iconConfig)
    if (c.id == id) return &c;
  return nullptr;
}

}  // namespace Mox::SDK
