// Loading and lookups of the cash-out payment settings.
#include "sdk/cashout/WithdrawConfig.h"

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/RecordReader.h"

#include <memory>

namespace Mox::SDK {

namespace {

// The single shared config, made on first use. An empty pointer means not loaded yet, which
// Instance() tests; the reference lets SetInstance and ResetInstance swap the content.
std::unique_ptr<WithdrawConfig>& Slot() {
  static std::unique_ptr<WithdrawConfig> config;
  return config;
}

using engine::Json;
using engine::RecordReader;

// The language of a name or a number; the default language (with a problem in `r`) otherwise.
SDKLanguageType ReadLanguage(RecordReader& r, const Json& v, std::string_view what) {
  if (v.is_string()) {
    if (auto t = SDKLanguageFromName(v.get_ref<const std::string&>())) return *t;
    r.Fail(std::string(what) + ": unknown language '" + v.get<std::string>() + "'");
    return {};
  }
  int64_t number = 0;
  if (!r.Value(v, what, number)) return {};
  if (auto t = SDKLanguageFromNumber(number)) return *t;
  r.Fail(std::string(what) + ": unknown language number " + v.dump());
  return {};
}

bool ReadStyle(RecordReader& r, const Json& v, CashStyle& s) {
  if (!r.ExpectObject(v, "styles")) return false;
  r.Member(v, "iconPay", s.iconPay);
  r.Member(v, "cardBg", s.cardBg);
  r.Member(v, "payName", s.payName);
  // Reflects the whole row's reader, so a problem found earlier in the same row also gives false.
  return r.ok();
}

// Problems are collected in r, and the caller decides what becomes of the row. Without a
// languageType member the row keeps the default of PayConfigItem.
void ReadPay(RecordReader& r, const Json& v, PayConfigItem& p) {
  if (!r.ExpectObject(v, "pays")) return;
  if (const auto* lang = RecordReader::Find(v, "languageType"))
    p.languageType = ReadLanguage(r, *lang, "pays.languageType");
  r.Member(v, "rate", p.rate);
  r.Member(v, "unit", p.unit);
  r.Array<CashStyle>(v, "styles", p.styles, ReadStyle);
}

}  // namespace

// Problems at the root reject the whole config and fill error; problems inside a row drop just
// that row. With three rows and a bad second one, pays ends up holding the first and third.
std::optional<WithdrawConfig> WithdrawConfig::Parse(const engine::Json& root, std::string& error) {
  RecordReader r(engine::Leniency::Strict);
  WithdrawConfig c;
  if (r.ExpectObject(root, "WithdrawConfig")) {
    if (const auto* lang = RecordReader::Find(root, "languageType"))
      c.languageType = ReadLanguage(r, *lang, "languageType");
    // A bad row costs only its own language, which then shows the default language's money.
    if (const auto* pays = RecordReader::Find(root, "pays"); pays && r.ok()) {
      if (!pays->is_array()) r.Fail("pays: expected an array");
      // The r.ok() test also keeps the loop from indexing a value that was just refused as not
      // being an array.
      for (size_t i = 0; r.ok() && i < pays->size(); ++i) {
        // Each row gets its own reader, so its failure doesn't mark r as failed and end the loop.
        RecordReader row(engine::Leniency::Strict);
        PayConfigItem pay;
        ReadPay(row, (*pays)[i], pay);
        if (row.ok())
          c.pays.push_back(std::move(pay));
        else
          engine::Log::Errorf("<color=#FF0000>[SDK]--支付配置 pays[{}] 无效, 已跳过: {}</color>", i, row.error());
      }
    }
  }
  if (!r.ok()) {
    error = r.error();
    return std::nullopt;
  }
  return c;
}

const WithdrawConfig& WithdrawConfig::Instance() {
  auto& slot = Slot();
  if (!slot) {
    // The slot is filled before loading, so a missing or invalid asset leaves a default config in
    // place, and later calls neither retry nor log again until ResetInstance.
    slot = std::make_unique<WithdrawConfig>();
    if (auto json = engine::Assets::LoadJson(kAssetPath)) {
      std::string error;
      if (auto parsed = Parse(*json, error))
        *slot = std::move(*parsed);
      else
        engine::Log::Errorf("<color=#FF0000>[SDK]--支付配置错误: {}</color>", error);
    } else {
      engine::Log::Error("<color=#FF0000>[SDK]--未找到支付配置: MoxSDK/Configs/WithdrawConfig</color>");
    }
  }
  return *slot;
}

// Destroys the previous config, so references from Instance() and pointers from the lookups must
// not be kept across this call or ResetInstance.
void WithdrawConfig::SetInstance(WithdrawConfig config) {
  Slot() = std::make_unique<WithdrawConfig>(std::move(config));
}

void WithdrawConfig::ResetInstance() { Slot().reset(); }

// Two passes, so an exact language match wins over the default language wherever the rows stand.
// The first of duplicate rows is used, and nullptr means neither language has a row.
const PayConfigItem* WithdrawConfig::GetPayConfig(std::string_view language) const {
  for (const PayConfigItem& p : pays)
    if (ToString(p.languageType) == language) return &p;
  for (const PayConfigItem& p : pays)
    if (p.languageType == languageType) return &p;
  return nullptr;
}

// Modes count from 1: with two styles, mode 2 gives styles[1], while 0 and 3 give nullptr. The
// fallback to the default language applies to a missing row, not to a missing style within a row.
const CashStyle* WithdrawConfig::GetCashStyle(std::string_view language, int mode) const {
  const PayConfigItem* pay = GetPayConfig(language);
  if (!pay || mode < 1 || mode > static_cast<int>(pay->styles.size())) return nullptr;
  return &pay->styles[static_cast<size_t>(mode - 1)];
}

}  // namespace Mox::SDK
