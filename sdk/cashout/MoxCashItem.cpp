// A gear card: display by state, the countdown, and its two buttons.
#include "sdk/cashout/MoxCashItem.h"

#include "engine/core/Log.h"
#include "sdk/cashout/MoxAccelerateRankings.h"
#include "sdk/cashout/MoxInformationView.h"
#include "sdk/cashout/MoxWithdrawModel.h"
#include "sdk/cashout/WithdrawConfig.h"
#include "sdk/cashout/WithdrawViews.h"
#include "sdk/core/MoxSDKUtils.h"
#include "sdk/core/MoxUserModel.h"
#include "sdk/infra/MoxUnitFormat.h"
#include "sdk/infra/SDKResources.h"
#include "sdk/infra/SDKUIManager.h"

#include <fmt/format.h>

#include <algorithm>

namespace Mox::SDK {

using withdraw_ui::Child;
using withdraw_ui::Part;

// Draws one gear's card from the model's record and the gear's table row, and turns its two
// buttons into model calls or views. Awake finds the widgets by path, so it has to run before a
// refresh can show anything. RefreshItem picks one of three panels by the gear's state and, for a
// timed condition, sets up the countdown that Update then ticks through ShowCountdown. These three
// share endTime, shownSeconds_ and countingDown_. A cash-out goes straight to the model or first
// through the account form, and the accelerate view calls back into RefreshItem.
void MoxCashItem::Awake() {
  lblGears_ = Part<engine::Label>(this, "LblGears");
  lblBalance_ = Part<engine::Label>(this, "LblBalance");
  cardBg_ = Part<engine::Image>(this, "CardBg");
  payIcon_ = Part<engine::Image>(this, "PayIcon");
  pnlNotUnlock_ = Child(this, "PnlNotUnlock");
  lblProgress_ = Part<engine::Label>(this, "PnlNotUnlock/LblProgress");
  btnCashOut_ = Part<engine::Button>(this, "PnlNotUnlock/BtnCashOut");
  btnCashOutImage_ = Part<engine::Image>(this, "PnlNotUnlock/BtnCashOut");
  pnlCondition_ = Child(this, "PnlCondition");
  barCondition_ = Part<engine::Image>(this, "PnlCondition/Bar/Fill");
  lblCondition_ = Part<engine::Label>(this, "PnlCondition/Bar/LblCondition");
  iconCondition_ = Part<engine::Image>(this, "PnlCondition/IconCondition");
  lblConditionTips_ = Part<engine::Label>(this, "PnlCondition/LblConditionTips");
  pnlCountdown_ = Child(this, "PnlCondition/PnlCountdown");
  lblCountdown_ = Part<engine::Label>(this, "PnlCondition/PnlCountdown/LblCountdown");
  pnlAccelerate_ = Child(this, "PnlAccelerate");
  lblPeople_ = Part<engine::Label>(this, "PnlAccelerate/LblPeople");
  withdraw_ui::BindClick(this, "PnlNotUnlock/BtnCashOut", &MoxCashItem::OnClickCashOut);
  withdraw_ui::BindClick(this, "PnlAccelerate/BtnAccelerate", &MoxCashItem::OnClickAccelerate);
}

void MoxCashItem::RefreshItem() {
  MoxWithdrawModel& model = MoxWithdrawModel::Instance();
  // An id with no entry in the model falls back to a default GearsInfo, which draws as locked.
  const GearsInfo info = model.GetGearsData(config.Id).value_or(GearsInfo{});
  withdraw_ui::SetText(lblGears_, MoxUnitFormat::ToCash(config.Amount, true));
  withdraw_ui::SetText(lblBalance_, "+" + MoxUnitFormat::ToCash(config.Cash, true));

  const bool queued = info.state == GearsState::QueueUp;
  const bool inTask = info.state == GearsState::ConditionTask;
  const bool locked = !queued && !inTask;  // an unknown stored state shows as locked
  if (engine::SceneObject* o = lblGears_.Get() ? lblGears_.Get()->Owner() : nullptr) o->SetActive(!queued);
  withdraw_ui::SetActive(pnlNotUnlock_, locked);
  withdraw_ui::SetActive(pnlCondition_, inTask);
  withdraw_ui::SetActive(pnlAccelerate_, queued);
  // Cleared before the branches so that a card which has left a timed condition stops ticking;
  // only the timed branch below sets it again.
  countingDown_ = false;

  if (locked) {
    const engine::Money balance = MoxUserModel::Instance().cash();
    // This only steers the display. WithdrawGears checks the balance again before it takes the
    // cash.
    const bool enough = balance >= config.Amount;
    if (engine::Button* b = btnCashOut_.Get()) b->SetInteractable(enough);
    if (engine::Image* img = btnCashOutImage_.Get())
      img->sprite = enough ? "Atlas/CommonUI#btn_green" : "Atlas/CommonUI#btn_grey";
    const std::string amount = MoxUnitFormat::ToCash(config.Amount, true);
    // With enough cash the label shows the amount on both sides: a balance of 70 against 50 reads
    // 50/50, while a balance of 20 reads 20/50 with the 20 in red.
    withdraw_ui::SetText(lblProgress_, enough ? fmt::format("{0}/{1}", amount, amount)
                                              : fmt::format("<color=#FF0D00>{0}</color>/{1}",
                                                            MoxUnitFormat::ToCash(balance, true), amount));
    return;
  }
  if (inTask) {
    const WithdrawConditionStruct* c = model.CurrentCondition(config.Id);
    if (!c) return;
    // The model goes on counting after the need is met, so the figure is capped here: 7
    // completions of 5 read 5/5.
    const int shown = std::min(info.condition, c->Condition);
    // A condition that needs nothing would divide by zero, so its bar is left empty; 3 of 4 fills
    // it to 0.75.
    if (engine::Image* bar = barCondition_.Get())
      bar->SetFillAmount(c->Condition > 0
                             ? std::clamp(static_cast<float>(shown) / static_cast<float>(c->Condition), 0.0f, 1.0f)
                             : 0.0f);
    withdraw_ui::SetText(lblCondition_, fmt::format("{0}/{1}", shown, c->Condition));
    if (engine::Image* icon = iconCondition_.Get()) {
      const SDKResources* res = SDKResources::Instance();
      if (const SDKIconConfig* ic = res ? res->GetIcon(c->Icon) : nullptr) {
        icon->sprite = ic->icon;
        icon->SetNativeSize();
        // The scale comes from the SDK icon entry, not from the condition row's IconScale.
        icon->Owner()->Transform().scale = {ic->scale.x, ic->scale.y};
      }
    }
    std::vector<FormatValue> args{static_cast<int64_t>(c->Condition)};
    if (c->TimeLimit > 0) args.emplace_back(static_cast<int64_t>(c->TimeLimit));
    withdraw_ui::SetLocalized(lblConditionTips_, std::to_string(c->TipsTextId), std::move(args));
    if (c->TimeLimit <= 0) {
      withdraw_ui::SetActive(pnlCountdown_, false);
      return;
    }
    withdraw_ui::SetActive(pnlCountdown_, true);
    // The hours are widened to 64 bits before the multiplication, since 600 hours are already
    // 2,160,000,000 ms, more than an int holds.
    endTime = info.startTime + static_cast<int64_t>(c->TimeLimit) * MoxWithdrawModel::kHourMs;
    // The seconds left are never below 0, so -1 forces ShowCountdown to write the label even if
    // the new value equals the old one.
    shownSeconds_ = -1;
    // A limit that has already passed is shown once as zero and is not ticked.
    countingDown_ = MoxSDKUtils::GetLocalTimeStamp() < endTime;
    ShowCountdown();
    return;
  }
  withdraw_ui::SetText(lblPeople_, std::to_string(info.ranking));
}

void MoxCashItem::ShowCountdown() {
  // Whole seconds are rounded down, so 1,999 ms left show as 1, and the last 999 ms already show
  // as 0.
  const int64_t left = std::max<int64_t>(0, (endTime - MoxSDKUtils::GetLocalTimeStamp()) / 1000);
  // Update comes here every frame while the countdown runs; the text is built again only when the
  // second changes.
  if (left == shownSeconds_) return;
  shownSeconds_ = left;
  withdraw_ui::SetText(lblCountdown_,
                       MoxSDKUtils::ParseSecond(static_cast<int>(std::min<int64_t>(left, 1'000'000'000)), true));
}

void MoxCashItem::Update() {
  if (!countingDown_) return;
  ShowCountdown();
  // Expiry itself belongs to the model's reset check, not to the card.
  if (MoxSDKUtils::GetLocalTimeStamp() >= endTime) countingDown_ = false;
}

void MoxCashItem::RefreshStyle(WithdrawMode newMode) {
  // The channel is kept before the style lookup, so a cash-out uses the new mode even when the
  // language has no style for it.
  mode = newMode;
  const CashStyle* style =
      WithdrawConfig::Instance().GetCashStyle(LanguagesTool::Instance().languageType(), static_cast<int>(mode));
  if (!style) return;
  if (engine::Image* bg = cardBg_.Get()) bg->sprite = style->cardBg;
  if (engine::Image* icon = payIcon_.Get()) {
    icon->sprite = style->iconPay;
    icon->SetNativeSize();
  }
}

void MoxCashItem::OnClickCashOut() {
  MoxWithdrawModel& model = MoxWithdrawModel::Instance();
  // The closure below may run much later, from the account form, so it holds copies of what it
  // needs and never touches the card. The callback runs only when the model has really started the
  // gear.
  const int id = config.Id;
  const WithdrawMode m = mode;
  auto callback = refreshCallback;
  auto start = [id, m, callback] {
    if (MoxWithdrawModel::Instance().WithdrawGears(id, m) && callback) callback();
  };
  if (model.CanWithdraw()) {
    start();
    return;
  }
  // Without a stored account the same closure goes to the form, which runs it after the account
  // has been stored.
  SDKUIManager::Instance().Show(MoxSdkUIType::Information, nullptr, [m, start](engine::SceneObject* view) {
    if (auto* form = view ? view->GetComponent<MoxInformationView>() : nullptr)
      form->SetParam(m, start);
    else
      engine::Log::Error("MoxCashItem: the Information view has no MoxInformationView");
  });
}

void MoxCashItem::OnClickAccelerate() {
  engine::Handle<MoxCashItem> self = GetHandleAs<MoxCashItem>();
  const WithdrawGearsStruct gear = config;
  SDKUIManager::Instance().Show(MoxSdkUIType::AccelerateRankings, nullptr, [self, gear](engine::SceneObject* view) {
    auto* game = view ? view->GetComponent<MoxAccelerateRankings>() : nullptr;
    if (!game) {
      engine::Log::Error("MoxCashItem: the AccelerateRankings view has no MoxAccelerateRankings");
      return;
    }
    game->config = gear;
    // The game view can outlive the card, so the callback goes through a handle and does nothing
    // once the card is gone.
    game->callback = [self] {
      if (MoxCashItem* item = self.Get()) item->RefreshItem();
    };
    game->InitInfo();
    game->RefreshSpine();
  });
}

}  // namespace Mox::SDK
