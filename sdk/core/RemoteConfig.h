// The remote configuration record (filled off the device only): attribution members and a
// map of remote switches and values, among them "online_earn_switch". The current record is
// RemoteConfig::data, absent until parsed. Depends on the JSON member readers and the log.
#pragma once

#include "engine/core/RecordReader.h"

#include <optional>
#include <string>
#include <string_view>

namespace Mox::SDK {

struct RemoteConfig {
  static constexpr std::string_view online_earn_switch = "online_earn_switch";

  bool isMatched = false;
  std::string channel;
  std::string adChannel;
  std::string adPlatform;
  std::string channelType;
  std::string unionSite;

  // The plain members, read by name (the "config" object is read on its own).
  template <class R, class V>
  static void Fields(R& r, V& v) {
    v("isMatched", r.isMatched);
    v("channel", r.channel);
    v("adChannel", r.adChannel);
    v("adPlatform", r.adPlatform);
    v("channelType", r.channelType);
    v("unionSite", r.unionSite);
  }
  // Remote switches and values by key; null when the text had none.
  engine::Json config;

  // The current remote configuration; absent until a text has been parsed.
  static std::optional<RemoteConfig> data;

  // Parses a remote-config text and makes it current; on a bad text logs, keeps the
  // previous record and returns none.
  static std::optional<RemoteConfig> FormatData(std::string_view json);
  // The earn switch as an int, or defaultValue when there is no config or no such key (or
  // its value is no whole number).
  int GetEarnedSwitch(int defaultValue) const;
};

}  // namespace Mox::SDK
