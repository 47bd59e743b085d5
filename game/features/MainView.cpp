// MainView: the card-count choice, paying and starting a level, and the side-screen buttons.
#include "game/features/MainView.h"

#include "engine/anim/Armature.h"
#include "engine/core/Log.h"
#include "engine/templates/ChildLookup.h"
#include "engine/templates/PropertyReader.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Outline.h"
#include "framework/audio/SoundManager.h"
#include "framework/localisation/LanguageManager.h"
#include "framework/registry/Ctrls.h"
#include "framework/ui/UIManager.h"
#include "framework/widgets/ButtonAnimated.h"
#include "game/bingo/Constant.h"
#include "game/bingo/LevelCtrl.h"
#include "game/economy/AdCtrl.h"
#include "game/economy/CurrencyTicket.h"
#include "game/economy/UserCtrl.h"
#include "game/features/SettingView.h"
#include "game/features/ViewBinding.h"
#include "sdk/core/MoxSDKHelper.h"
#include "sdk/core/platform/NativePlatform.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace {

// Runs the main screen: the player picks one of three card counts, pays tickets and starts a
// level, or opens a side screen. OnAwake collects handles to the child objects and wires the
// buttons, and OnStart draws the first state. mode_ is the shared state behind the toggles, the
// cost label, the card animation and the level started. A press on play locks input, takes the
// tickets and plays the deduct animation; OnDeductDone then unlocks and starts the level.
Mox::SDK::NativePlatform& Native() { return Mox::SDK::NativePlatform::Instance(); }

// Files the click under this view's page name, so a handler supplies only the element's title.
void Trace(const char* title) { Native().TraceElementClick(MainView::kPage, title); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Setup
// ---------------------------------------------------------------------------------------------

void MainView::ReadProperties(engine::PropertyReader& props) {
  props.Read("spSelect", toggleInfo.spSelect);
  props.Read("spNormal", toggleInfo.spNormal);
  props.Read("colorSelect", toggleInfo.colorSelect);
  props.Read("colorNormal", toggleInfo.colorNormal);
}

void MainView::OnAwake() {
  // The page name serves for both arguments of the exposure record.
  Native().TracePageExposure(kPage, kPage);
  for (int i = 0; i < 3; ++i) BindToggle(i);
  // Each part found is kept as a handle, and a part not found leaves its handle empty. Later code
  // therefore tests Get() before each use, and the screen keeps working without that part.
  if (auto* l = engine::RequireComponent<engine::Label>(this, "Play/BtnPlay/Cost/LblCost")) lblCost = l->GetHandleAs<engine::Label>();
  if (auto* a = engine::RequireComponent<engine::Armature>(this, "Play/Cards")) armature = a->GetHandleAs<engine::Armature>();
  if (auto* t = engine::RequireComponent<CurrencyTicket>(this, "Top/Ticket")) ticket = t->GetHandleAs<CurrencyTicket>();
  if (auto* b = engine::RequireComponent<Mox::ButtonAnimated>(this, "Play/BtnPlay"))
    btnPlay = b->GetHandleAs<Mox::ButtonAnimated>();

  BindClick(this, "Play/BtnPlay", &MainView::OnClickPlayaGame);
  BindClick(this, "Top/Cash", &MainView::OnClickCash);
  BindClick(this, "Left/BtnSignin", &MainView::OnClickSignin);
  BindClick(this, "Left/BtnTask", &MainView::OnClickTask);
  BindClick(this, "Left/BtnShop", &MainView::OnClickShop);
  BindClick(this, "Left/BtnOnlineBox", &MainView::OnClickOnlineBox);
  BindClick(this, "Right/BtnSetting", &MainView::OnClickSetting);
  BindClick(this, "Right/BtnSlot", &MainView::OnClickLuckySlot);
  BindClick(this, "Right/BtnCashOut", &MainView::OnClickCashOut);
  BindClick(this, "Right/BtnGuide", &MainView::OnClickGuide);
  BindClick(this, "FlyBox", &MainView::OnClickFlyBox);
}

void MainView::BindToggle(int index) {
  engine::SceneObject* toggle = engine::RequireChild(this, fmt::format("Play/Choice/Toggle{}", index));
  if (!toggle) return;
  // Stored before a button is looked for, so RefreshCheck still draws a toggle that cannot be
  // clicked.
  toggles[static_cast<size_t>(index)] = toggle->GetHandle();
  // The listener holds a handle instead of this, so a click that arrives after the view is gone
  // does nothing.
  engine::Handle<MainView> self = GetHandleAs<MainView>();
  auto call = [self, index] {
    if (MainView* v = self.Get()) v->OnChangeCheck(index);
  };
  // A toggle may carry either kind of button. The plain one is tried first, and an object with
  // neither is reported.
  if (auto* button = toggle->GetComponent<engine::Button>())
    button->onClick.AddListener(call);
  else if (auto* animated = toggle->GetComponent<Mox::ButtonAnimated>())
    animated->onClick.AddListener(call);
  else
    engine::ReportMissingComponent(Owner(), toggle->Name(), typeid(engine::Button));
}

void MainView::OnStart() {
  RefreshCheck();
  PlayCardIdle();
  // The daily sign-in check joins here once the sign-in calendar is part of the game.
}

// ---------------------------------------------------------------------------------------------
// The card-count choice
// ---------------------------------------------------------------------------------------------

void MainView::RefreshCheck() {
  // All three toggles are redrawn, not just the two that changed, so the same code serves the
  // first display and each later choice.
  for (int i = 0; i < 3; ++i) {
    engine::SceneObject* toggle = toggles[static_cast<size_t>(i)].Get();
    if (!toggle) continue;
    const bool selected = i == ToInt(mode_);
    if (auto* image = toggle->GetComponent<engine::Image>()) {
      image->SetSprite(selected ? toggleInfo.spSelect : toggleInfo.spNormal);
      (void)image->SetNativeSize();
    }
    engine::SceneObject* text = toggle->Find("Text");
    if (!text) continue;
    if (auto* label = text->GetComponent<engine::Label>()) {
      // Without a language manager the label falls back to the bare card count.
      label->SetText(Mox::LanguageManager::HasInstance()
                         ? Mox::LanguageManager::Instance().GetFormatText(kChoiceTextId, {cardCount[static_cast<size_t>(i)]})
                         : fmt::format("{}", cardCount[static_cast<size_t>(i)]));
      label->color = selected ? toggleInfo.colorSelect : toggleInfo.colorNormal;
    }
    for (auto* outline : text->GetComponents<engine::Outline>()) outline->SetEnabled(selected);
  }
  // Shows the card count, while OnClickPlayaGame charges Constant::TicketCostOf(mode_). Keep the
  // two in step, or the price shown will differ from the price paid.
  if (auto* cost = lblCost.Get()) cost->SetText(std::to_string(cardCount[static_cast<size_t>(ToInt(mode_))]));
}

void MainView::PlayCardIdle() {
  // The animation name comes from the card count, not the toggle index: a count of 2 plays
  // "2_idle".
  if (auto* a = armature.Get()) a->Play(fmt::format("{}_idle", cardCount[static_cast<size_t>(ToInt(mode_))]), -1);
}

void MainView::OnChangeCheck(int index) {
  // toggles and cardCount are indexed with this value, so anything outside 0 to 2 is turned away
  // before mode_ can take it.
  if (index < 0 || index > 2) {
    engine::Log::Errorf("MainView: no card-count choice {}", index);
    return;
  }
  // Pressing the current choice again does nothing; there is no transition from a count to itself.
  if (index == ToInt(mode_)) return;
  // Built before mode_ changes because it needs the old count: going from 1 card to 2 gives
  // "1to2".
  const std::string transition = fmt::format("{}to{}", cardCount[static_cast<size_t>(ToInt(mode_))],
                                             cardCount[static_cast<size_t>(index)]);
  mode_ = static_cast<LevelMode>(index);
  RefreshCheck();
  Mox::SoundManager::Instance().PlaySound(kClickSound);

  engine::Armature* a = armature.Get();
  if (!a) return;
  // A second choice can come before the first transition ends. Dropping the earlier listener keeps
  // one registered at a time, so one completion starts the idle animation once. An id of 0 means
  // none is registered.
  if (cardAnimationDelegate_ != 0) a->RemoveEventListener(engine::Armature::kComplete, cardAnimationDelegate_);
  engine::Handle<MainView> self = GetHandleAs<MainView>();
  cardAnimationDelegate_ = a->AddEventListener(engine::Armature::kComplete,
                                               [self](const std::string& type, const engine::Armature::EventData&) {
                                                 if (MainView* v = self.Get()) v->OnAnimationEventHandler(type);
                                               });
  // Started only after the listener is in place, so the completion of this transition cannot be
  // missed.
  a->Play(transition, 1);
}

void MainView::OnAnimationEventHandler(const std::string& type) {
  if (type != engine::Armature::kComplete) return;
  // The listener removes itself before the idle animation starts; otherwise a completion reported
  // by that animation would call this handler again.
  if (auto* a = armature.Get(); a && cardAnimationDelegate_ != 0)
    a->RemoveEventListener(engine::Armature::kComplete, cardAnimationDelegate_);
  cardAnimationDelegate_ = 0;
  PlayCardIdle();
}

// ---------------------------------------------------------------------------------------------
// Starting a level
// ---------------------------------------------------------------------------------------------

void MainView::OnClickPlayaGame() {
  // Without this guard a second press would take the tickets twice for one start.
  if (starting_) return;  // the deduct animation of the last press is still playing
  Trace("主界面_PLAY");
  // Both controllers are checked before anything is taken, so a failure here costs the player no
  // tickets.
  UserCtrl* user = UserCtrl::Get();
  auto* level = Mox::Ctrls::_C<LevelCtrl>();
  if (!user || !level) {
    engine::Log::Error("MainView: the controllers are not made; no level starts");
    return;
  }
  const int cost = Constant::TicketCostOf(mode_);
  // Too few tickets leads to the shop. This returns before the lock below, so the play button
  // stays usable afterwards.
  if (user->model().ticket() < cost) {
    Mox::UIManager::Instance().Show<Mox::BaseUI>("ShopView");
    return;
  }
  // From here input is locked in three places: this flag, the raycaster and the button.
  // OnDeductDone releases all three, so each path added below must end by calling it.
  starting_ = true;
  EnableGraphicRaycaster(false);
  if (auto* b = btnPlay.Get()) b->interactable = false;
  // The tickets are taken before the animation, which only shows the payment. The change event
  // also lets UserCtrl begin a recovery countdown if the count is now below the cap.
  user->model().SetTicket(user->model().ticket() - cost);

  engine::Handle<MainView> self = GetHandleAs<MainView>();
  auto done = [self] {
    if (MainView* v = self.Get()) v->OnDeductDone();
  };
  LevelModel& model = level->model();
  // Counted before the report is built, so the event includes this start: with 4 earlier starts it
  // sends 5.
  model.SetStartTimes(model.startTimes() + 1);
  nlohmann::ordered_json param;
  param["LevelStart_number"] = model.startTimes();
  param["LevelComplete_number"] = model.finishTimes();
  Native().ReportEvent("level", param);
  // Without the ticket widget there is no animation to wait for, so the callback runs at once;
  // skipping it would leave the screen locked.
  if (auto* t = ticket.Get())
    t->PlayDeduct(cost, done);
  else
    done();
}

void MainView::OnDeductDone() {
  // The lock is released before the level is requested, so the screen is usable again whatever
  // PlayGame returns.
  starting_ = false;
  EnableGraphicRaycaster(true);
  if (auto* b = btnPlay.Get()) b->interactable = true;
  if (auto* level = Mox::Ctrls::_C<LevelCtrl>()) (void)level->PlayGame(mode_);
}

// ---------------------------------------------------------------------------------------------
// Side screens
// ---------------------------------------------------------------------------------------------

void MainView::OnClickSetting() {
  // The interstitial is requested from the callback, and only when a view was delivered, so a
  // settings screen that fails to open brings no ad.
  Mox::UIManager::Instance().Show<SettingView>("SettingView", [](SettingView* view) {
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

// The press is only recorded; no screen opens.
void MainView::OnClickCash() { Trace("主界面_现金"); }

// This handler and the three after it open their screen without recording a click.
void MainView::OnClickGuide() { Mox::UIManager::Instance().Show<Mox::BaseUI>("GuideView"); }

void MainView::OnClickSignin() { Mox::UIManager::Instance().Show<Mox::BaseUI>("SigninView"); }

// The online box button opens the lucky card view, not a screen named after the button.
void MainView::OnClickOnlineBox() { Mox::UIManager::Instance().Show<Mox::BaseUI>("LuckCardView"); }

void MainView::OnClickFlyBox() { Mox::UIManager::Instance().Show<Mox::BaseUI>("FlyBoxRewardView"); }
