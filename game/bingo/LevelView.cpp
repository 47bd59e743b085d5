// LevelView: cards, the ball row, the reward bar, the speed button and the bingo lines.
#include "game/bingo/LevelView.h"

#include "engine/anim/Armature.h"
#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/templates/ChildLookup.h"
#include "engine/templates/Templates.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Outline.h"
#include "framework/audio/SoundManager.h"
#include "framework/events/EventManager.h"
#include "framework/localisation/LanguageManager.h"
#include "framework/registry/Ctrls.h"
#include "framework/ui/UIManager.h"
#include "game/bingo/CalledBoard.h"
#include "game/bingo/CardPanel.h"
#include "game/bingo/LevelCtrl.h"
#include "game/common/Constant.h"
#include "game/common/EventID.h"
#include "game/common/config/ConfigManager.h"
#include "game/economy/FlyItem.h"
#include "sdk/core/platform/NativePlatform.h"

#include <fmt/format.h>

#include <memory>

namespace {
constexpr const char* kReadyGoSound = "Audio/Sound/ReadyGo";
constexpr const char* kAddSound = "Audio/Sound/add";
constexpr const char* kAdd2Sound = "Audio/Sound/add2";
// The order follows the number of the level mode. OnAwake fills cardContainer_ in this order, and
// CreateCards and ObtainRandomReward index it with ToInt(levelMode), so a reordered entry would
// show the wrong layout.
constexpr const char* kModeSlots[3] = {"Cards/One", "Cards/Two", "Cards/Four"};
}  // namespace

// ---------------------------------------------------------------------------------------------
// Names and looks
// ---------------------------------------------------------------------------------------------
std::string LevelView::SpeedText(SpeedType next) { return fmt::format("{}X", ToInt(next) + 1); }

// Takes the speed the button offers next, not the one in force. The table is static, so the
// returned reference stays valid after the call, and a value outside 0 to 2 gets the first look.
const SpeedMenu& LevelView::SpeedLook(SpeedType next) {
  static const SpeedMenu looks[3] = {
      {"Atlas/LevelUI#btn_speed_low", {0.10f, 0.45f, 0.10f, 1}},
      {"Atlas/LevelUI#btn_speed_mid", {0.60f, 0.30f, 0.00f, 1}},
      {"Atlas/LevelUI#btn_speed_high", {0.55f, 0.05f, 0.10f, 1}},
  };
  const int i = ToInt(next);
  return looks[i >= 0 && i < 3 ? i : 0];
}

// Builds the sprite name from a kind and a suffix. Star with 3 marked cells gives
// "Ic_loadr_star01" and with 2 gives "Ic_loadr_star02"; Cash in audit mode uses "d" as its kind.
// The threshold is a literal here, so changing Constant::RandomRewardStar does not move it.
std::string LevelView::RewardIconSprite(RandomRewardType type, int rewardStar, bool auditMode) {
  const char* kind = "cash";
  switch (type) {
    case RandomRewardType::Cash:
      kind = auditMode ? "d" : "cash";
      break;
    case RandomRewardType::Coin:
      kind = "coin";
      break;
    case RandomRewardType::Star:
      kind = "star";
      break;
    case RandomRewardType::ScratchCard:
      kind = "ccard";
      break;
  }
  return fmt::format("Atlas/CommonUI#Ic_loadr_{}{}", kind, rewardStar >= 3 ? "01" : "02");
}

std::string LevelView::BallSoundPath(const std::string& language, int number) {
  // Languages without a voice of their own hear the English call.
  std::string path = fmt::format("Audio/Sound/{}/{}", language, number);
  // The lookup tries both audio extensions, but the returned path carries none. The fallback voice
  // itself is not looked up, so its path is returned even when no such file exists.
  if (language != kFallbackVoice && !engine::Assets::Resolve(path, {".ogg", ".wav"}))
    path = fmt::format("Audio/Sound/{}/{}", kFallbackVoice, number);
  return path;
}

// ---------------------------------------------------------------------------------------------
// Opening and closing
// ---------------------------------------------------------------------------------------------
void LevelView::OnAwake() {
  // OnAwake stores handles instead of pointers. A child that is missing now or destroyed later
  // then reads as null, and the methods below test for that before they use it.
  for (size_t i = 0; i < 3; ++i)
    if (auto* o = engine::RequireChild(this, kModeSlots[i])) cardContainer_[i] = o->GetHandle();
  if (auto* l = engine::RequireComponent<engine::Label>(this, "Top/Speed/Label")) {
    lblSpeed_ = l->GetHandleAs<engine::Label>();
    // The outline is fetched with a plain GetComponent because the label may go without one;
    // RefreshSpeed then just leaves the colour out.
    if (auto* o = l->Owner()->GetComponent<engine::Outline>()) speedOutline_ = o->GetHandleAs<engine::Outline>();
  }
  if (auto* i = engine::RequireComponent<engine::Image>(this, "Top/Speed"))
    speedButton_ = i->GetHandleAs<engine::Image>();
  if (auto* o = engine::RequireChild(this, "BallRow")) ballContainer_ = o->GetHandle();
  if (auto* o = engine::RequireChild(this, "BallRow/Placeholder")) phBall_ = o->GetHandle();
  if (auto* o = engine::RequireChild(this, "BallRow/Current")) ballHolder_ = o->GetHandle();
  if (auto* i = engine::RequireComponent<engine::Image>(this, "BallRow/Current/Countdown"))
    ballCountdown_ = i->GetHandleAs<engine::Image>();
  // Collects Pos0, Pos1 and so on up to the first gap: with Pos0, Pos1 and Pos3 in the scene, two
  // places are found. The size of ballPos_ later decides how many older balls stay in the row.
  if (auto* row = ballContainer_.Get())
    for (int i = 0;; ++i) {
      engine::SceneObject* pos = row->Find(fmt::format("Pos{}", i));
      if (!pos) break;
      ballPos_.push_back(pos->GetHandle());
    }
  if (auto* l = engine::RequireComponent<engine::Label>(this, "Top/BallCount/Label"))
    lblBallCount_ = l->GetHandleAs<engine::Label>();
  if (auto* i = engine::RequireComponent<engine::Image>(this, "RewardBar/Fill"))
    barReward_ = i->GetHandleAs<engine::Image>();
  if (auto* i = engine::RequireComponent<engine::Image>(this, "RewardBar/Icon"))
    rewardIcon_ = i->GetHandleAs<engine::Image>();
  if (auto* a = engine::RequireComponent<engine::Armature>(this, "ReadyGo")) {
    readygo_ = a->Owner()->GetHandle();
    readygoArmature_ = a->GetHandleAs<engine::Armature>();
    a->Owner()->SetActive(false);
  }
  if (auto* o = engine::RequireChild(this, "CardEnter")) cardEnter_ = o->GetHandle();
  // Hidden until OnReadyGoComplete, so the count does not show during the ready-go animation. The
  // label below it was already resolved above.
  if (auto* o = engine::RequireChild(this, "Top/BallCount")) {
    barCountdown_ = o->GetHandle();
    o->SetActive(false);
  }
  engine::Handle<LevelView> self = GetHandleAs<LevelView>();
  // The inner lambda copies the handle and the member pointer, because it outlives this method. A
  // click that arrives after the view is gone finds a null handle and does nothing.
  auto bind = [&](const char* path, void (LevelView::*handler)()) {
    if (auto* b = engine::RequireComponent<engine::Button>(this, path))
      Listen(b->onClick, [self, handler] {
        if (auto* v = self.Get()) (v->*handler)();
      });
  };
  bind("Top/Exit", &LevelView::OnClickExitGame);
  bind("Top/Speed", &LevelView::OnClickChangeSpeed);
  bind("BallRow", &LevelView::OnClickBallRow);
  if (auto* board = engine::RequireComponent<CalledBoard>(this, "CalledBoard")) {
    calledBoard_ = board->GetHandleAs<CalledBoard>();
    board->Owner()->SetActive(false);
  }
  if (auto* h = ballHolder_.Get()) h->SetActive(false);

  // Emptied first, so that waking a second time would not leave two registrations and handle each
  // event twice.
  listeners_.Clear();
  using Mox::EventManager;
  listeners_ += EventManager::addEventListener(EventID::EVENT_BALL_COUNTDOWN, this, &LevelView::OnEventBallCountdown);
  listeners_ += EventManager::addEventListener(EventID::EVENT_RANDOM_BALL, this, &LevelView::OnEventRandomBall);
  listeners_ += EventManager::addEventListener(EventID::EVENT_REFRESH_RANDOM_REWARD, this,
                                               &LevelView::OnEventRefreshRandomReward);
  listeners_ += EventManager::addEventListener(EventID::EVENT_BINGO, this, &LevelView::OnEventBingo);

  // No event announces the starting state, so the view reads it from the model here. The level
  // must therefore be built by InitLevel before the view wakes.
  CreateCards();
  if (auto* bar = barReward_.Get()) bar->SetFillAmount(0);
  RefreshRewardIcon();
  RefreshSpeed();
  RefreshBalls();
}

// Looked up anew at each use and possibly null, which is why the callers test it.
LevelCtrl* LevelView::ctrl() { return Mox::Ctrls::Get<LevelCtrl>(); }

// Shows the container of the current mode and puts one panel into each of its slots. The index in
// cards_ equals the slot index and the card's position in the model, and reward drops and bingo
// lines are addressed by that position.
void LevelView::CreateCards() {
  if (!ctrl()) {
    engine::Log::Error("LevelView: no level controller; no cards are shown");
    return;
  }
  LevelModel& model = ctrl()->model();
  const int mode = ToInt(model.levelMode);
  // A mode outside 0 to 2 gives no container. The loop below then matches none of the three and
  // hides them all before the method returns.
  engine::SceneObject* container = mode >= 0 && mode < 3 ? cardContainer_[static_cast<size_t>(mode)].Get() : nullptr;
  for (size_t i = 0; i < 3; ++i)
    if (auto* c = cardContainer_[i].Get()) c->SetActive(static_cast<int>(i) == mode);
  if (!container) return;
  if (container->ChildCount() != static_cast<int>(model.cards.size()))
    engine::Log::Errorf("LevelView: mode {} has {} card slots for {} cards", mode, container->ChildCount(),
                        model.cards.size());
  // After a mismatch the smaller number counts: four slots and two cards give two panels, so
  // neither list is read past its end.
  const int count = std::min(container->ChildCount(), static_cast<int>(model.cards.size()));
  for (int k = 0; k < count; ++k) {
    engine::SceneObject* card = engine::Templates::Instantiate(kCardTemplate, container->Child(k));
    // Stops here instead of going on to the next slot. Skipping one card would shift the later
    // panels in cards_, and their drops and lines would land on the wrong card.
    if (!card) return;
    card->Transform().scale = {1, 1};
    card->Transform().anchoredPosition = {0, 0};
    auto* panel = card->GetComponent<CardPanel>();
    if (!panel) {
      engine::Log::Errorf("LevelView: the card template '{}' has no CardPanel", kCardTemplate);
      card->Destroy();
      return;
    }
    // The pointer leads into the model's card vector, which InitLevel clears and refills, so it
    // holds for this level only.
    panel->InitCard(&model.cards[static_cast<size_t>(k)]);
    cards_.push_back(panel->GetHandleAs<CardPanel>());
  }
}

// Plays the ready-go animation and lets its end start the ball draw. Without an armature the end
// is called directly, so that the level still starts.
void LevelView::OnStart() {
  if (ctrl()) ctrl()->cardEnter = cardEnter_;
  Mox::SoundManager::Instance().PlaySound(kReadyGoSound);
  engine::Armature* armature = readygoArmature_.Get();
  if (!armature) {
    OnReadyGoComplete();
    return;
  }
  readygo_.Get()->SetActive(true);
  engine::Handle<LevelView> self = GetHandleAs<LevelView>();
  // The listener is added before Play, so even an immediate completion reaches it. The returned
  // delegate is kept in a member so that OnReadyGoComplete can reset it.
  cardAnimationDelegate_ =
      armature->AddEventListener(engine::Armature::kComplete, [self](const std::string&, const auto&) {
        if (auto* v = self.Get()) v->OnReadyGoComplete();
      });
  armature->Play(kReadyGoAnimation, 1);
}

void LevelView::OnReadyGoComplete() {
  cardAnimationDelegate_.Reset();
  if (auto* r = readygo_.Get()) r->SetActive(false);
  if (auto* b = barCountdown_.Get()) b->SetActive(true);
  if (ctrl()) ctrl()->StartRandomBall();
}

void LevelView::Unsubscribe() { listeners_.Clear(); }

void LevelView::OnClose() { Unsubscribe(); }

void LevelView::OnDestroy() {
  Unsubscribe();
  // The controller's cardEnter is emptied only while it still equals this view's own. If another
  // view has set its own in the meantime, that one stays.
  if (ctrl() && ctrl()->cardEnter.Get() == cardEnter_.Get()) ctrl()->cardEnter = {};
  Mox::BaseUI::OnDestroy();
}

// Panels that are gone are left out, so after a loss an index in the result need not be the card's
// position; cards_ keeps the gaps.
std::vector<CardPanel*> LevelView::Cards() const {
  std::vector<CardPanel*> out;
  for (const auto& c : cards_)
    if (auto* p = c.Get()) out.push_back(p);
  return out;
}

// ---------------------------------------------------------------------------------------------
// Speed and ball count
// ---------------------------------------------------------------------------------------------
void LevelView::OnClickExitGame() { Mox::UIManager::Instance().Show("ExitLevelView"); }

void LevelView::OnClickBallRow() {
  CalledBoard* board = calledBoard_.Get();
  if (!board || !ctrl()) return;
  // Passes the model's whole draw history, so the board is current on opening. While it stays
  // open, OnEventRandomBall refreshes it with each ball.
  board->Open(ConfigManager::Instance().cardConfig().Ranges(), ctrl()->model().matchs);
}

// An open board comes first, so going back closes the board before it offers to leave the level.
std::string LevelView::BackButtonPath() const {
  if (const CalledBoard* board = calledBoard_.Get(); board && board->IsOpen()) return "CalledBoard/Panel/BtnClose";
  return "Top/Exit";
}

void LevelView::OnClickChangeSpeed() {
  // The controller has to move on first, because RefreshSpeed reads nextSpeed from it.
  if (ctrl()) ctrl()->CheckNextSpeed();
  RefreshSpeed();
}

void LevelView::RefreshSpeed() {
  const SpeedType next = ctrl() ? ctrl()->nextSpeed : SpeedType::Low;
  const SpeedMenu& look = SpeedLook(next);
  // The text is the speed's number plus one, so a speed numbered 1 reads "2X".
  if (auto* l = lblSpeed_.Get()) l->SetText(SpeedText(next));
  if (auto* o = speedOutline_.Get()) o->effectColor = look.color;
  if (auto* b = speedButton_.Get()) b->sprite = look.sprite;
}

void LevelView::RefreshBalls() {
  if (!ctrl()) return;
  const int left = ctrl()->model().ballAmount;
  engine::Label* label = lblBallCount_.Get();
  if (!label) return;
  label->SetText(fmt::format("{}", left));
  // Later balls meet the limit too, and each would add another endless blink on the same label;
  // the flag lets one start. A cycle takes a second, half to red and half back to white, and the
  // link ties the loop to the label's object.
  if (left <= kWarnBalls && !isPlayTips_) {
    isPlayTips_ = true;
    engine::Sequence::Create()
        .Append(engine::Tween::ToColor(label, {1, 0, 0, 1}, 0.5f))
        .Append(engine::Tween::ToColor(label, engine::Color::White(), 0.5f))
        .SetLoops(-1)
        .SetLink(label->Owner());
  }
}

// ---------------------------------------------------------------------------------------------
// Balls
// ---------------------------------------------------------------------------------------------
void LevelView::OnEventRandomBall(const DrawnBall& drawn) {
  // Kept as a copy because CreateBall may run only after the previous ball's move, when the
  // event's reference is no longer valid. The model has already updated matchs and ballAmount
  // before it sends the event, so the refreshes below include this ball.
  drawn_ = drawn;
  RefreshBalls();
  if (CalledBoard* board = calledBoard_.Get(); board && board->IsOpen() && ctrl())
    board->Refresh(ctrl()->model().matchs);
  engine::SceneObject* previous = currentBall_.Get();
  // The first ball has nothing to move out of the way and appears at once. Later ones wait for the
  // previous ball's move to end.
  if (!previous) {
    CreateBall();
    CheckCardShowTips();
    return;
  }
  if (auto* h = ballHolder_.Get()) h->SetActive(false);
  // Inserted at the front, so that balls_[a] belongs at ballPos_[a], with the most recent of the
  // older balls at 0.
  balls_.insert(balls_.begin(), currentBall_);
  currentBall_ = {};
  engine::Handle<LevelView> self = GetHandleAs<LevelView>();
  if (ballPos_.empty()) {
    previous->Destroy();
    balls_.erase(balls_.begin());
    CreateBall();
    CheckCardShowTips();
  } else {
    engine::Handle<engine::SceneObject> pos0 = ballPos_[0];
    engine::Handle<engine::SceneObject> moving = previous->GetHandle();
    const float x = pos0.Get() ? pos0.Get()->Transform().anchoredPosition.x : 0;
    // The tween changes x alone, so the callback also sets the full position and the scale.
    // Handles are captured because the ball, the place or the view may be gone by then. The new
    // ball is created here, after the old one has cleared its spot.
    engine::Tween::MoveX(previous, x, kBallMoveSeconds).SetEase(engine::Ease::Linear).OnKill([self, pos0, moving] {
      if (auto* b = moving.Get(); b && pos0.Get()) {
        b->Transform().scale = {1, 1};
        b->Transform().anchoredPosition = pos0.Get()->Transform().anchoredPosition;
      }
      if (auto* v = self.Get()) {
        v->CreateBall();
        v->CheckCardShowTips();
      }
    });
  }
  // Older balls move one place on; those past the last place go.
  for (size_t a = 1; a < balls_.size();) {
    engine::SceneObject* ball = balls_[a].Get();
    // Index 0 has its own tween above, so this loop starts at 1. With four places and five balls,
    // indexes 1 to 3 move and index 4 is destroyed. After an erase the index stays, because the
    // next ball has slid into it.
    if (a < ballPos_.size()) {
      if (ball && ballPos_[a].Get())
        engine::Tween::Move(ball, ballPos_[a].Get()->Transform().anchoredPosition, kBallMoveSeconds);
      ++a;
    } else {
      if (ball) ball->Destroy();
      balls_.erase(balls_.begin() + static_cast<long>(a));
    }
  }
}

// Builds the ball from drawn_ inside the holder, pops it up there and then hands it over to the
// row. It serves both the first ball and the delayed creation after a move.
void LevelView::CreateBall() {
  if (!ctrl()) return;
  engine::SceneObject* holder = ballHolder_.Get();
  if (!holder || holder->ChildCount() == 0) return;
  holder->SetActive(true);
  if (auto* c = ballCountdown_.Get()) c->SetFillAmount(1);
  engine::SceneObject* ball = engine::Templates::Instantiate(kBallTemplate, holder->Child(0));
  if (!ball) return;
  ball->Transform().scale = {1, 1};
  ball->Transform().anchoredPosition = {0, 0};
  if (auto* b = ball->GetComponent<Ball>()) b->InitBall(drawn_.type, drawn_.number);
  ball->SetName(fmt::format("Ball_{}", drawn_.number));
  // From now on the next draw finds this ball as the previous one and moves it along the row.
  currentBall_ = ball->GetHandle();
  Mox::SoundManager::Instance().PlaySound(
      BallSoundPath(Mox::LanguageManager::Instance().languageType(), drawn_.number));
  // Starts from nothing, so that the pop grows the holder to 1.2 and then settles it at 1.
  holder->Transform().scale = {0, 0};
  engine::Handle<engine::SceneObject> ballRef = ball->GetHandle();
  engine::Handle<engine::SceneObject> row = ballContainer_;
  engine::Handle<engine::SceneObject> ph = phBall_;
  engine::Sequence::Create()
      .Append(engine::Tween::Scale(holder, {1.2f, 1.2f}, kBallPopSeconds))
      .Append(engine::Tween::Scale(holder, {1, 1}, kBallSettleSeconds))
      .AppendCallback([ballRef, row, ph] {
        engine::SceneObject* b = ballRef.Get();
        engine::SceneObject* r = row.Get();
        engine::SceneObject* p = ph.Get();
        if (!b || !r || !p) return;
        // The ball leaves the holder because the next draw hides the holder, and the ball must
        // stay visible while it slides along. Scale and position follow the change of parent,
        // since they are copied from a placeholder that sits in the row.
        b->SetParent(r);
        b->Transform().scale = p->Transform().scale;
        b->Transform().anchoredPosition = p->Transform().anchoredPosition;
        // The row's child count already includes the ball, so this is the last place but one: with
        // 8 children it gets index 6 and one child stays behind it. The lower bound covers a row
        // that holds the ball alone.
        b->SetSiblingIndex(std::max(0, r->ChildCount() - 2));
      })
      .SetLink(holder);
}

void LevelView::CheckCardShowTips() {
  if (!ctrl()) return;
  const int number = drawn_.number;
  for (const auto& c : cards_)
    if (auto* p = c.Get()) p->CheckTips(number);
}

void LevelView::OnEventBallCountdown(const std::optional<double>& left) {
  // An event without a value leaves the ring as it is. A value is used directly as the fill amount
  // and is not divided by the draw interval here.
  if (!left) return;
  if (auto* c = ballCountdown_.Get()) c->SetFillAmount(static_cast<float>(*left));
}

// ---------------------------------------------------------------------------------------------
// The reward bar
// ---------------------------------------------------------------------------------------------
void LevelView::RefreshRewardIcon() {
  if (!ctrl()) return;
  engine::Image* icon = rewardIcon_.Get();
  if (!icon) return;
  const LevelModel& m = ctrl()->model();
  icon->sprite = RewardIconSprite(m.rewardType, m.rewardStar, ctrl()->IsAuditMode());
  // Follows the sprite change, because the size is taken from the sprite now set.
  icon->SetNativeSize();
}

void LevelView::OnEventRefreshRandomReward(const std::optional<RewardDrop>& dropped) {
  if (!ctrl()) return;
  // Read at once, because AddRandomRewardProgress sends the drop before it clears rewardStar and
  // advances rewardType. A full bar therefore still gives the dropped type and a target of 1 here,
  // while the icon refreshed after the tween already shows the next reward.
  const RandomRewardType type = ctrl()->model().rewardType;
  std::shared_ptr<const RewardDrop> drop;
  // The payload belongs to the sender and the tween ends later, so the drop is copied and shared
  // with the callback. A null pointer means plain progress: the bar fills but nothing is handed
  // out.
  if (dropped) drop = std::make_shared<const RewardDrop>(*dropped);
  engine::Image* bar = barReward_.Get();
  if (!bar) return;
  const float target = static_cast<float>(ctrl()->model().rewardStar) / static_cast<float>(Constant::RandomRewardStar);
  engine::Handle<LevelView> self = GetHandleAs<LevelView>();
  engine::Tween::Fill(
      bar, [bar] { return bar->GetFillAmount(); }, [bar](float v) { bar->SetFillAmount(v); }, target, kBarSeconds)
      .OnComplete([self, drop, type] {
        LevelView* v = self.Get();
        if (!v) return;
        v->RefreshRewardIcon();
        Mox::SoundManager::Instance().PlaySound(kAdd2Sound);
        if (drop) v->ObtainRandomReward(*drop, type);
      });
}

// Empties the bar and sends one flight per dropped cell to its card. The model marked the cells
// when it made the drop; the panels show them as the flights land.
void LevelView::ObtainRandomReward(const RewardDrop& drop, RandomRewardType type) {
  Mox::SoundManager::Instance().PlaySound(kAddSound);
  engine::Image* bar = barReward_.Get();
  if (bar) bar->SetFillAmount(0);
  RefreshRewardIcon();
  engine::Vec3 scale{1, 1, 1};
  if (ctrl()) {
    const int mode = ToInt(ctrl()->model().levelMode);
    if (auto* c = cardContainer_[static_cast<size_t>(mode)].Get(); c && c->ChildCount() > 0) {
      // The first slot stands for the whole container, so that effects match the size of the
      // cards. In four-card mode they shrink further: a slot scale of 0.5 gives 0.4.
      const engine::Vec2 s = c->Child(0)->Transform().scale;
      scale = {s.x, s.y, 1};
    }
    if (ctrl()->model().levelMode == LevelMode::CardByFour) {
      scale.x *= 0.8f;
      scale.y *= 0.8f;
    }
  }
  FlyItem* fly = FlyItem::Instance();
  // Shared by the flights of all cards in this drop, so the landing sound plays once, for
  // whichever arrives first.
  auto firstArrival = std::make_shared<bool>(true);
  engine::Handle<engine::SceneObject> root = Owner()->GetHandle();
  // The cells are looked up again when a flight lands: the level may have moved on by then.
  const int level = ctrl() ? ctrl()->model().levelSerial() : -1;
  // The same k names the drop's list, the panel and the model's card. A finished card has an empty
  // list in the drop and gets no flights.
  for (size_t k = 0; k < drop.size() && k < cards_.size(); ++k) {
    CardPanel* panel = cards_[k].Get();
    if (!panel) continue;
    for (const int32_t number : drop[k]) {
      Cell* cell = panel->FindCell(number);
      if (!cell) {
        engine::Log::Errorf("LevelView: card {} has no cell {} of a reward drop", k, number);
        continue;
      }
      engine::Handle<Cell> cellRef = cell->GetHandleAs<Cell>();
      // Captures the number and the level serial instead of a CellData pointer, since a new level
      // rebuilds the cards. A flight begun at serial 7 that lands at serial 8 leaves the new
      // level's cells alone.
      auto land = [firstArrival, cellRef, k, number, level, root, scale] {
        if (*firstArrival) {
          *firstArrival = false;
          Mox::SoundManager::Instance().PlaySound(kAddSound);
        }
        Cell* c = cellRef.Get();
        LevelCtrl* levelCtrl = ctrl();
        if (!c || !levelCtrl || levelCtrl->model().levelSerial() != level || k >= levelCtrl->model().cards.size())
          return;
        // Fetched on landing, so the cell shows its state at that moment, including changes made
        // during the flight.
        CellData* cellData = levelCtrl->model().cards[k].FindCell(number);
        if (!cellData) return;
        c->RefreshCell(cellData);
        if (FlyItem* f = FlyItem::Instance()) f->PlayRandomEffect(root.Get(), c->Owner(), scale, nullptr);
      };
      // Without a FlyItem the landing runs immediately, so the cells still show their rewards.
      // Without an icon the flight starts from the view itself.
      if (fly)
        fly->FlyCellReward(type, Owner(), rewardIcon_.Get() ? rewardIcon_.Get()->Owner() : Owner(), cell->Owner(),
                           land);
      else
        land();
    }
  }
  if (bar)
    engine::Tween::Fill(
        bar, [bar] { return bar->GetFillAmount(); }, [bar](float v) { bar->SetFillAmount(v); }, 0, kBarResetSeconds)
        .SetDelay(kBarResetDelay);
}

// ---------------------------------------------------------------------------------------------
// Bingo
// ---------------------------------------------------------------------------------------------
void LevelView::OnEventBingo(const BingoLines& bingo) {
  const BingoLines* lines = &bingo;
  // One vibration per event, when the first card has lit all its lines.
  auto vibrated = std::make_shared<bool>(false);
  // The flag is held by a shared pointer because the panels may call this after the method has
  // returned, and copies of the lambda must see the same flag.
  auto vibrate = [vibrated] {
    if (*vibrated) return;
    *vibrated = true;
    Mox::SDK::NativePlatform::Instance().Vibrate(kVibrateMs);
  };
  for (const auto& [position, cardLines] : *lines) {
    if (position < 0 || position >= static_cast<int>(cards_.size()) || !cards_[static_cast<size_t>(position)].Get()) {
      engine::Log::Errorf("LevelView: a bingo on card {}, which this view does not show", position);
      // No panel will play these lines, so the controller is told at once that the animation is
      // over. It pauses the draw for new lines and would otherwise wait for this card.
      if (ctrl()) ctrl()->BingoAnimtionFinsh();
      continue;
    }
    cards_[static_cast<size_t>(position)].Get()->playBindo(cardLines, vibrate);
  }
}
