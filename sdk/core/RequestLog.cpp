// Masking and cutting of request and answer texts for log lines.
#include "sdk/core/RequestLog.h"

#include "engine/core/JsonRecord.h"

#include <fmt/format.h>

#include <array>
#include <vector>

namespace Mox::SDK {

bool RequestLog::IsIdentifier(std::string_view name) {
  static constexpr std::array<std::string_view, 10> kNames = {
      "androidID", "advid", "afId", "appUserId", "traceId", "sign", "sysUserId", "userId", "ip", "requestId"};
  for (std::string_view n : kNames)
    if (n == name) return true;
  return false;
}

std::string RequestLog::Mask(std::string_view value) {
  // Whole characters only: a UTF-8 sequence is not split.
  size_t keep = 0;
  for (int chars = 0; keep < value.size() && chars < 2; ++chars) {
    ++keep;
    while (keep < value.size() && (static_cast<unsigned char>(value[keep]) & 0xC0) == 0x80) ++keep;
  }
  return std::string(value.substr(0, keep)) + "***";
}

nlohmann::ordered_json RequestLog::Masked(const nlohmann::ordered_json& tree) {
  nlohmann::ordered_json out = tree;
  // An explicit stack: the tree's depth costs no stack frames.
  std::vector<nlohmann::ordered_json*> pending{&out};
  while (!pending.empty()) {
    nlohmann::ordered_json* node = pending.back();
    pending.pop_back();
    if (node->is_object()) {
      for (auto it = node->begin(); it != node->end(); ++it) {
        if (IsIdentifier(it.key()) && !it->is_structured())
          *it = Mask(it->is_string() ? it->get_ref<const std::string&>() : it->dump());
        else
          pending.push_back(&*it);
      }
    } else if (node->is_array()) {
      for (auto& element : *node) pending.push_back(&element);
    }
  }
  return out;
}

std::string RequestLog::MaskedText(std::string_view text) {
  const engine::Json tree = engine::ParseJson(text);
  if (tree.is_discarded()) return Cut(text);
  // engine::Json keeps the members' order, as the request's own text does.
  return Cut(engine::DumpJson(Masked(tree)));
}

std::string RequestLog::Cut(std::string_view text) {
  if (text.size() <= kMaxChars) return std::string(text);
  size_t end = kMaxChars;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return fmt::format("{}…({} bytes)", text.substr(0, end), text.size());
}

}  // namespace Mox::SDK
