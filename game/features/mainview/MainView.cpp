// MainView: the card-count choice, paying and starting a level, and the side-screen buttons.
#include "game/features/mainview/MainView.h"

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceTransaction.h"
#include "engine/templates/ChildLookup.h"
#include "engine/templates/PropertyReader.h"
#include "engine/ui/Label.h"
#include "framework/registry/Ctrls.h"
#include "framework/ui/UIManager.h"
#include "framework/widgets/ButtonAnimated.h"
#include "game/bingo/LevelCtrl.h"
#include "game/common/Constant.h"
#include "game/economy/AdCtrl.h"
#include "game/economy/CurrencyTicket.h"
#include "game/economy/UserCtrl.h"
#include "game/features/ViewBinding.h"
#include "game/features/onlinebox/OnlineBoxUI.h"
#include "game/features/settings/SettingView.h"
#include "game/features/signin/SigninCtrl.h"
#include "sdk/core/MoxSDKHelper.h"
#include "sdk/core/platform/NativePlatform.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace {

// Runs the home screen: it wires the buttons, shows the card-count choice and charges tickets for
// a level. Starting a level takes two steps. OnClickPlayaGame debits the tickets, records the
// start and locks input; the ticket widget then plays its deduction and calls OnDeductDone, which
// unlocks input and starts the level. starting_ covers the gap, and both steps read the mode held
// by the chooser. The side-screen handlers do not take part in this path.
Mox::SDK::NativePlatform& Native() { return Mox::SDK::NativePlatform::Instance(); }

void Trace(const char* title) { Native().TraceElementClick(MainView::kPage, title); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Setup
// ---------------------------------------------------------------------------------------------

void MainView::ReadProperties(engine::PropertyReader& props) { choice_.ReadProperties(props); }

void MainView::OnAwake() {
  Native().TracePageExposure(kPage, kPage);
  // The callback holds a handle instead of this, so a toggle event that arrives after the view is
  // gone finds null and does nothing.
  engine::Handle<MainView> self = GetHandleAs<MainView>();
  choice_.Bind(Owner(), "Play/Choice", "Play/Cards", [self](int index) {
    if (MainView* v = self.Get()) v->OnChangeCheck(index);
  });
  // The label, ticket widget and play button may be missing: their handles then stay empty, and
  // the code that uses them tests for that.
  if (auto* l = engine::RequireComponent<engine::Label>(this, "Play/BtnPlay/Cost/LblCost"))
    lblCost = l->GetHandleAs<engine::Label>();
  if (auto* t = engine::RequireComponent<CurrencyTicket>(this, "Top/Ticket")) ticket = t->GetHandleAs<CurrencyTicket>();
  if (auto* b = engine::RequireComponent<Mox::ButtonAnimated>(this, "Play/BtnPlay"))
    btnPlay = b->GetHandleAs<Mox::ButtonAnimated>();

  BindClick(this, "Play/BtnPlay", &MainView::OnClickPlayaGame);
  BindClick(this, "Top/Cash", &MainView::OnClickCash);
  BindClick(this, "Left/BtnSignin", &MainView::OnClickSignin);
  BindClick(this, "Left/BtnTask", &MainView::OnClickTask);
  BindClick(this, "Left/BtnShop", &MainView::OnClickShop);
  BindClick(this, "Right/BtnSetting", &MainView::OnClickSetting);
  BindClick(this, "Right/BtnSlot", &MainView::OnClickLuckySlot);
  BindClick(this, "Right/BtnCashOut", &MainView::OnClickCashOut);
  BindClick(this, "Right/BtnGuide", &MainView::OnClickGuide);
}

void MainView::OnStart() {
  RefreshCheck();
  PlayCardIdle();
  // The calendar opens by itself once per run while today is unclaimed.
  if (SigninCtrl* signin = SigninCtrl::Get()) signin->checkShowSignin();
}

// ---------------------------------------------------------------------------------------------
// The card-count choice
// ---------------------------------------------------------------------------------------------

void MainView::RefreshCheck() {
  choice_.RefreshCheck();
  if (auto* cost = lblCost.Get()) cost->SetText(std::to_string(choice_.CardsOf(choice_.mode)));
}

void MainView::PlayCardIdle() { choice_.PlayCardIdle(); }

void MainView::OnChangeCheck(int index) {
  // The chooser has already redrawn its toggles; this call is needed for the cost label, which the
  // chooser does not know. A refused index leaves the label as it is.
  if (choice_.OnChangeCheck(index)) RefreshCheck();
}

void MainView::OnAnimationEventHandler(const std::string& type) { choice_.OnAnimationEventHandler(type); }

// ---------------------------------------------------------------------------------------------
// Starting a level
// ---------------------------------------------------------------------------------------------

void MainView::OnClickPlayaGame() {
  if (starting_) return;  // the deduct animation of the last press is still playing
  Trace("主界面_PLAY");
  // Both controllers are checked before anything is charged or locked, so an early return leaves
  // the screen usable.
  UserCtrl* user = UserCtrl::Get();
  auto* level = Mox::Ctrls::Get<LevelCtrl>();
  if (!user || !level) {
    engine::Log::Error("MainView: the controllers are not made; no level starts");
    return;
  }
  const int cost = Constant::TicketCostOf(choice_.mode);
  // A balance equal to the cost is enough: at a cost of 2, a player with 2 tickets starts a level
  // and keeps 0, while one with 1 ticket gets the shop and pays nothing.
  if (user->model().ticket() < cost) {
    Mox::UIManager::Instance().Show<Mox::BaseUI>("ShopView");
    return;
  }
  starting_ = true;
  // Input goes off so that no tap changes the mode while the deduction plays: OnDeductDone reads
  // choice_.mode again, and another value would start a level other than the one paid for.
  EnableGraphicRaycaster(false);
  if (auto* b = btnPlay.Get()) b->interactable = false;
  // The tickets and the level's start count land in one commit.
  engine::PreferenceTransaction txn;
  user->model().SetTicket(user->model().ticket() - cost);

  engine::Handle<MainView> self = GetHandleAs<MainView>();
  auto done = [self] {
    if (MainView* v = self.Get()) v->OnDeductDone();
  };
  LevelModel& model = level->model();
  // Raised before the event is built, so the report includes this start: a stored 4 is saved and
  // sent as 5.
  model.SetStartTimes(model.startTimes() + 1);
  nlohmann::ordered_json param;
  param["LevelStart_number"] = model.startTimes();
  param["LevelComplete_number"] = model.finishTimes();
  Native().ReportEvent("level", param);
  // The level start depends on done, so without the widget it is called directly and runs inside
  // this method, with txn still in scope.
  if (auto* t = ticket.Get())
    t->PlayDeduct(cost, done);
  else
    done();
}

void MainView::OnDeductDone() {
  // The locks are lifted before the level controller is looked up, so the home screen responds
  // again even if there is no controller.
  starting_ = false;
  EnableGraphicRaycaster(true);
  if (auto* b = btnPlay.Get()) b->interactable = true;
  if (auto* level = Mox::Ctrls::Get<LevelCtrl>()) (void)level->PlayGame(choice_.mode);
}

// ---------------------------------------------------------------------------------------------
// Side screens
// ---------------------------------------------------------------------------------------------

void MainView::OnClickSetting() {
  Mox::UIManager::Instance().Show<SettingView>("SettingView", [](SettingView* view) {
    // The interstitial goes with a settings view that really opened; a null view asks for no ad.
    if (!view) return;
    if (AdCtrl* ads = AdCtrl::Get()) ads->ShowInterstitial(kSettingInterstitial);
  });
  Trace("主界面_设置");
}

void MainView::OnClickTask() {
  Mox::UIManager::Instance().Show<Mox::BaseUI>("TaskView");
  Trace("主界面_任务");
}

void MainView::OnClickLuckySlot() {
  Mox::SDK::MoxSDKHelper::Instance().ShowLuckySlot(nullptr);
  Trace("主界面_SLOT");
}

void MainView::OnClickCashOut() {
  Trace("主界面_提现");
  // Through the facade: organic users never see the cash-out, and expired gear conditions
  // are reset before it opens.
  Mox::SDK::MoxSDKHelper::Instance().ShowWithdraw();
}

void MainView::OnClickShop() {
  Mox::UIManager::Instance().Show<Mox::BaseUI>("ShopView");
  Trace("主界面_商店");
}

// This button opens nothing; the tap is only reported.
void MainView::OnClickCash() { Trace("主界面_现金"); }

void MainView::OnClickGuide() { Mox::UIManager::Instance().Show<Mox::BaseUI>("GuideView"); }

void MainView::OnClickSignin() { Mox::UIManager::Instance().Show<Mox::BaseUI>("SigninView"); }

// Does nothing when the child object or its widget is absent.
void MainView::OnClickOnlineBox() {
  // The box's own widget binds its button; this opens the cards as that button does.
  if (engine::SceneObject* o = Owner()->Find("Left/BtnOnlineBox"))
    if (auto* box = o->GetComponent<OnlineBoxUI>()) box->OnClickOnlineBox();
}
