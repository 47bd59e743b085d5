// What the native side (or, off the device, the server) reports about the user at login:
// identity, attribution and the trace id sent with every server request. Held in memory only;
// the current record is UserInfo::data, absent until the first successful parse. Depends on
// the JSON member readers and the engine log.
#pragma once

#include "engine/core/RecordReader.h"

#include <optional>
#include <string>
#include <string_view>

namespace Mox::SDK {

struct UserInfo {
  std::string traceId;  // trace id sent with every request
  std::string city;
  int userId = 0;
  std::string ip;         // address the server saw
  std::string channel;    // distribution channel
  std::string adChannel;  // attribution channel
  std::string channelType;
  bool isFirstOpen = false;
  std::string sysUserId;
  std::string useTime;
  bool isMatched = false;  // attribution matched
  int registerDays = 0;
  int isBindingUser = 0;
  std::string adPlatform;
  int userAdStatus = 0;
  int userStatus = 0;
  std::string unionSite;  // attribution site

  // The members, in table order: read by FormatData, written by ToJson.
  template <class R, class V>
  static void Fields(R& r, V& v) {
    v("traceId", r.traceId);
    v("city", r.city);
    v("userId", r.userId);
    v("ip", r.ip);
    v("channel", r.channel);
    v("adChannel", r.adChannel);
    v("channelType", r.channelType);
    v("isFirstOpen", r.isFirstOpen);
    v("sysUserId", r.sysUserId);
    v("useTime", r.useTime);
    v("isMatched", r.isMatched);
    v("registerDays", r.registerDays);
    v("isBindingUser", r.isBindingUser);
    v("adPlatform", r.adPlatform);
    v("userAdStatus", r.userAdStatus);
    v("userStatus", r.userStatus);
    v("unionSite", r.unionSite);
  }

  // The current user info; absent until a text has been parsed.
  static std::optional<UserInfo> data;

  // Parses a user-info text and makes it current. A text that is not a JSON object, or
  // has a member of the wrong kind, is logged; the previous user info then stays current
  // and none is returned. Members the text lacks keep their initial values.
  static std::optional<UserInfo> FormatData(std::string_view json);
  // The record as a JSON object, members in table order (the native user-data text).
  engine::Json ToJson() const;
};

}  // namespace Mox::SDK
