// Parsing and writing the user-info record.
#include "sdk/core/UserInfo.h"

#include "engine/core/Log.h"

namespace Mox::SDK {

std::optional<UserInfo> UserInfo::data;

std::optional<UserInfo> UserInfo::FormatData(std::string_view json) {
  try {
    const JsonRead::Json j = JsonRead::Parse(json);
    JsonRead::ExpectObject(j, "UserInfo");
    UserInfo u;
    JsonRead::Member(j, "traceId", u.traceId);
    JsonRead::Member(j, "city", u.city);
    JsonRead::Member(j, "userId", u.userId);
    JsonRead::Member(j, "ip", u.ip);
    JsonRead::Member(j, "channel", u.channel);
    JsonRead::Member(j, "adChannel", u.adChannel);
    JsonRead::Member(j, "channelType", u.channelType);
    JsonRead::Member(j, "isFirstOpen", u.isFirstOpen);
    JsonRead::Member(j, "sysUserId", u.sysUserId);
    JsonRead::Member(j, "useTime", u.useTime);
    JsonRead::Member(j, "isMatched", u.isMatched);
    JsonRead::Member(j, "registerDays", u.registerDays);
    JsonRead::Member(j, "isBindingUser", u.isBindingUser);
    JsonRead::Member(j, "adPlatform", u.adPlatform);
    JsonRead::Member(j, "userAdStatus", u.userAdStatus);
    JsonRead::Member(j, "userStatus", u.userStatus);
    JsonRead::Member(j, "unionSite", u.unionSite);
    data = u;
    return u;
  } catch (const JsonRead::Error& e) {
    engine::Log::Errorf("格式化UserInfo错误: {}", e.what());
    return std::nullopt;
  }
}

JsonRead::Json UserInfo::ToJson() const {
  JsonRead::Json j = JsonRead::Json::object();
  j["traceId"] = traceId;
  j["city"] = city;
  j["userId"] = userId;
  j["ip"] = ip;
  j["channel"] = channel;
  j["adChannel"] = adChannel;
  j["channelType"] = channelType;
  j["isFirstOpen"] = isFirstOpen;
  j["sysUserId"] = sysUserId;
  j["useTime"] = useTime;
  j["isMatched"] = isMatched;
  j["registerDays"] = registerDays;
  j["isBindingUser"] = isBindingUser;
  j["adPlatform"] = adPlatform;
  j["userAdStatus"] = userAdStatus;
  j["userStatus"] = userStatus;
  j["unionSite"] = unionSite;
  return j;
}

}  // namespace Mox::SDK
