// Loading and lookups of the cash-out payment settings.
#include "sdk/cashout/WithdrawConfig.h"

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Services.h"

#include <memory>

namespace Mox::SDK {

namespace {

SDKLanguageType ReadLanguage(const JsonRead::Json& v, std::string_view what) {
  if (v.is_string()) {
    if (auto t = SDKLanguageFromName(v.get_ref<const std::string&>())) return *t;
    throw JsonRead::Error(std::string(what) + ": unknown language '" + v.get<std::string>() + "'");
  }
  if (auto t = SDKLanguageFromNumber(JsonRead::ToInt64(v, what))) return *t;
  throw JsonRead::Error(std::string(what) + ": unknown language number " + v.dump());
}

CashStyle ReadStyle(const JsonRead::Json& v) {
  JsonRead::ExpectObject(v, "styles");
  CashStyle s;
  JsonRead::Member(v, "iconPay", s.iconPay);
  JsonRead::Member(v, "cardBg", s.cardBg);
  JsonRead::Member(v, "payName", s.payName);
  return s;
}

PayConfigItem ReadPay(const JsonRead::Json& v) {
  JsonRead::ExpectObject(v, "pays");
  PayConfigItem p;
  if (const auto* lang = JsonRead::Find(v, "languageType")) p.languageType = ReadLanguage(*lang, "pays.languageType");
  JsonRead::Member(v, "rate", p.rate);
  JsonRead::Member(v, "unit", p.unit);
  JsonRead::Array<CashStyle>(v, "styles", p.styles, ReadStyle);
  return p;
}

}  // namespace

std::optional<WithdrawConfig> WithdrawConfig::Parse(const JsonRead::Json& root, std::string& error) {
  try {
    JsonRead::ExpectObject(root, "WithdrawConfig");
    WithdrawConfig c;
    if (const auto* lang = JsonRead::Find(root, "languageType")) c.languageType = ReadLanguage(*lang, "languageType");
    // A bad row costs only its own language, which then shows the default language's money.
    if (const auto* pays = JsonRead::Find(root, "pays")) {
      if (!pays->is_array()) throw JsonRead::Error("pays: expected an array");
      for (size_t i = 0; i < pays->size(); ++i) {
        try {
          c.pays.push_back(ReadPay((*pays)[i]));
        } catch (const JsonRead::Error& e) {
          engine::Log::Errorf("<color=#FF0000>[SDK]--支付配置 pays[{}] 无效, 已跳过: {}</color>", i, e.what());
        }
      }
    }
    return c;
  } catch (const JsonRead::Error& e) {
    error = e.what();
    return std::nullopt;
  }
}

const WithdrawConfig& WithdrawConfig::Instance() {
  return engine::Services::Current().Get<WithdrawConfig>([] {
    auto config = std::make_unique<WithdrawConfig>();
    if (auto json = engine::Assets::LoadJson(kAssetPath)) {
      std::string error;
      if (auto parsed = Parse(*json, error))
        *config = std::move(*parsed);
      else
        engine::Log::Errorf("<color=#FF0000>[SDK]--支付配置错误: {}</color>", error);
    } else {
      engine::Log::Error("<color=#FF0000>[SDK]--未找到支付配置: MoxSDK/Configs/WithdrawConfig</color>");
    }
    return config;
  });
}

void WithdrawConfig::SetInstance(WithdrawConfig config) {
  engine::Services::Current().Install<WithdrawConfig>(std::make_unique<WithdrawConfig>(std::move(config)));
}

const PayConfigItem* WithdrawConfig::GetPayConfig(std::string_view language) const {
  for (const PayConfigItem& p : pays)
    if (ToString(p.languageType) == language) return &p;
  for (const PayConfigItem& p : pays)
    if (p.languageType == languageType) return &p;
  return nullptr;
}

const CashStyle* WithdrawConfig::GetCashStyle(std::string_view language, int mode) const {
  const PayConfigItem* pay = GetPayConfig(language);
  if (!pay || mode < 1 || mode > static_cast<int>(pay->styles.size())) return nullptr;
  return &pay->styles[static_cast<size_t>(mode - 1)];
}

}  // namespace Mox::SDK
