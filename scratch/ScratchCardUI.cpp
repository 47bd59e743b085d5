// The scratch-card view's panels, card dressing, finish, payment and card change.
#include "scratch/ScratchCardUI.h"

#include "engine/anim/Armature.h"
#include "engine/anim/ParticleEmitter.h"
#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/templates/ChildLookup.h"
#include "engine/templates/PropertyReader.h"
#include "engine/templates/Templates.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/ButtonBinding.h"
#include "scratch/MoxScratchCardModel.h"
#include "scratch/ScratchCardHost.h"
#include "scratch/ScratchCardManager.h"
#include "sdk/core/MoxSDKHelper.h"
#include "sdk/core/MoxSDKUtils.h"
#include "sdk/core/MoxUserModel.h"
#include "sdk/infra/MoxUnitFormat.h"
#include "sdk/infra/SDKAudioManager.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Mox::SDK {

namespace {

MoxScratchCardModel& Model() { return MoxScratchCardModel::Instance(); }

// Does nothing for an empty handle or a destroyed node, so callers can pass any part of the view
// without testing it.
void Show(const engine::Handle<engine::SceneObject>& node, bool active) {
  if (engine::SceneObject* o = node.Get()) o->SetActive(active);
}

// Cash with its decimals: the money of the SDK language when a pay configuration applies,
// else the plain amount.
std::string CashText(engine::Money cash) {
  std::string text = MoxUnitFormat::ToCash(cash, true);
  return text.empty() ? cash.Text() : text;
}

// A cash amount as the count of cents a counter counts through (clamped to the int range).
int CountUnits(engine::Money amount) {
  // Clamped as a 64-bit value before the cast, so a large amount becomes the largest int instead
  // of wrapping, and a negative one becomes 0.
  return static_cast<int>(std::clamp<int64_t>(amount.units(), 0, std::numeric_limits<int>::max()));
}

const engine::Color kGoldColor{251 / 255.f, 255 / 255.f, 23 / 255.f, 1};
const engine::Color kUsdColor{114 / 255.f, 220 / 255.f, 10 / 255.f, 1};

// The finished card's look copied onto its copy (sprites, colours, texts, what is shown).
void CopyLook(const engine::SceneObject* from, engine::SceneObject* to) {
  if (!from || !to) return;
  to->SetActive(from->ActiveSelf());
  if (auto* a = from->GetComponent<engine::Image>())
    if (auto* b = to->GetComponent<engine::Image>()) {
      b->sprite = a->sprite;
      b->color = a->color;
    }
  if (auto* a = from->GetComponent<engine::Label>())
    if (auto* b = to->GetComponent<engine::Label>()) {
      b->SetText(a->GetText());
      b->color = a->color;
    }
  // Children are paired by position, not by name, up to the shorter of the two lists. Both trees
  // therefore need the same child order, which they get by coming from the same template.
  for (int i = 0; i < from->ChildCount() && i < to->ChildCount(); ++i) CopyLook(from->Child(i), to->Child(i));
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Set-up
// ---------------------------------------------------------------------------------------------

void ScratchCardUI::ReadProperties(engine::PropertyReader& props) {
  if (const auto* themes = props.Raw("BgIcons")) {
    if (!themes->is_array()) {
      props.Error("BgIcons must be a list of {Bg, BgIcon}");
    } else {
      // An authored list replaces the present themes as a whole instead of adding to them.
      BgIcons.clear();
      for (const auto& t : *themes) {
        BgIconsClass theme;
        if (t.is_object() && t.contains("Bg") && t["Bg"].is_string()) theme.Bg = t["Bg"].get<std::string>();
        if (t.is_object() && t.contains("BgIcon") && t["BgIcon"].is_array())
          for (const auto& icon : t["BgIcon"])
            if (icon.is_string()) theme.BgIcon.push_back(icon.get<std::string>());
        // An incomplete theme is reported but still added, so the positions in BgIcons match the
        // authored list.
        if (theme.Bg.empty() || theme.BgIcon.empty()) props.Error("a BgIcons theme needs Bg and BgIcon");
        BgIcons.push_back(std::move(theme));
      }
    }
  }
  props.Read("BigUSDSprite", BigUSDSprite);
  props.Read("SmallUSDSprite", SmallUSDSprite);
  props.Read("BigGoldSprite", BigGoldSprite);
  props.Read("SmallGoldSprite", SmallGoldSprite);
  props.Read("USDIconSprite", USDIconSprite);
  props.Read("GoldIconSprite", GoldIconSprite);
  props.Read("preFireworks", preFireworks);
}

void ScratchCardUI::Awake() {
  // These paths are the contract with the view's template: renaming a node there means changing it
  // here.
  gameNode_ = engine::RequireChildHandle(this, "Game");
  videoNode_ = engine::RequireChildHandle(this, "Video");
  playGameNode_ = engine::RequireChildHandle(this, "PlayGame");
  pnlLock_ = engine::RequireChildHandle(this, "Lock");
  cardNode_ = engine::RequireChildHandle(this, "Game/Card");
  imgBg_ = engine::RequirePart<engine::Image>(this, "Game/Card/Bg");
  tipIconImage_ = engine::RequirePart<engine::Image>(this, "Game/Card/Tip");
  rewardIconImage_ = engine::RequirePart<engine::Image>(this, "Game/Card/Header/Icon");
  rewardValueText_ = engine::RequirePart<engine::Label>(this, "Game/Card/Header/Value");
  // Node names count from 1 and the vectors from 0: cell 1 is at index 0. That is why later code
  // looks up cell - 1.
  for (int i = 1; i <= kCells; ++i) {
    itemBgNodes_.push_back(engine::RequireChildHandle(this, fmt::format("Game/Card/Lights/{}", i)));
    itemImages_.push_back(engine::RequirePart<engine::Image>(this, fmt::format("Game/Card/Icons/{}", i)));
  }
  settlementGoldNode_ = engine::RequireChildHandle(this, "Settlement");
  goldArmature_ = engine::RequirePart<engine::Armature>(this, "Settlement/Gold");
  usdArmature_ = engine::RequirePart<engine::Armature>(this, "Settlement/USD");
  settlementRewardNode_ = engine::RequireChildHandle(this, "Reward");
  rewardBlackImage_ = engine::RequirePart<engine::Image>(this, "Reward/Black");
  rewardParent_ = engine::RequireChildHandle(this, "Reward/Content");
  rewardImage_ = engine::RequirePart<engine::Image>(this, "Reward/Content/Icon");
  rewardText_ = engine::RequirePart<engine::Label>(this, "Reward/Content/Value");
  rewardGoldText_ = engine::RequirePart<engine::Label>(this, "Top/Gold/Value");
  rewardUSDText_ = engine::RequirePart<engine::Label>(this, "Top/USD/Value");
  cutScreen_ = engine::RequireChildHandle(this, "Cut");
  greenPs_ = engine::RequirePart<engine::ParticleEmitter>(this, "Bursts/Green");
  yellowPs_ = engine::RequirePart<engine::ParticleEmitter>(this, "Bursts/Yellow");

  engine::BindButtonClick(this, "Video/BtnUnlock", &ScratchCardUI::OnUnlock);
}

void ScratchCardUI::OnEnable() {
  // Before Init the counters haven't been set up, and Init fills them itself.
  if (!inited_) return;
  // Hidden in the middle of a finished card's show: the prize is paid already, so the show is
  // dropped and the next card starts fresh.
  if (busy_) {
    // Normally cleared at the end of ChangeCard; without this the next finished card would be
    // ignored by OnCompleteCallback.
    busy_ = false;
    Show(settlementRewardNode_, false);
    Show(cutScreen_, false);
    if (ScratchCardManager* m = Manager()) {
      m->Reset();
      // Reset turns scratching off, so it has to be allowed again here, as no card change follows
      // to do it.
      m->StartScratch();
    }
  }
  // Reads the balances from the model, so a prize whose count-up was cut short shows in full.
  SetMoney(MoxUserModel::Instance().coin(), MoxUserModel::Instance().cash());
}

ScratchCardManager* ScratchCardUI::Manager() const { return GetComponent<ScratchCardManager>(); }

void ScratchCardUI::Init() {
  // A second run would connect the completion event twice.
  if (inited_) return;
  inited_ = true;
  // The callback holds a handle and not this, so it does nothing once the UI is gone.
  engine::Handle<ScratchCardUI> self = GetHandleAs<ScratchCardUI>();
  if (ScratchCardManager* m = Manager(); m && m->Progress())
    connections_ += m->Progress()->OnCompleted.Connect([self](float p) {
      if (ScratchCardUI* ui = self.Get()) ui->OnCompleteCallback(p);
    });
  // Both armatures share this parent: whichever celebration completes hides the whole Settlement
  // node.
  engine::Handle<engine::SceneObject> holder = settlementGoldNode_;
  for (auto* armature : {goldArmature_.Get(), usdArmature_.Get()})
    if (armature)
      connections_ +=
          armature->AddEventListener("complete", [holder](const std::string&, const engine::Armature::EventData&) {
            if (engine::SceneObject* o = holder.Get()) o->SetActive(false);
          });
  // Seeds the count that picks the card's theme; from here on each finished card adds one.
  curCount_ = Model().todayTimes();
  SetMoney(MoxUserModel::Instance().coin(), MoxUserModel::Instance().cash());
}

void ScratchCardUI::SetMoney(double gold, engine::Money usd) {
  // Negative amounts show as 0 and coins are rounded, so 12.6 becomes 13. The values kept here are
  // where Payment later starts counting from.
  shownGold_ = std::max(0.0, std::round(gold));
  shownUsd_ = std::max(engine::Money(), usd);
  ShowGold(rewardGoldText_.Get(), shownGold_);
  ShowCash(rewardUSDText_.Get(), shownUsd_);
}

void ScratchCardUI::ShowGold(engine::Label* label, double value) {
  if (label) label->SetText(MoxUnitFormat::ToCoin(value, ""));
}

void ScratchCardUI::ShowCash(engine::Label* label, engine::Money value) {
  if (label) label->SetText(CashText(value));
}

// ---------------------------------------------------------------------------------------------
// Panels and dressing
// ---------------------------------------------------------------------------------------------

ScratchCardUI::Panel ScratchCardUI::CurrentPanel() const {
  // Looks at each node's own active flag, so the answer stays the same while the whole view is
  // hidden.
  auto on = [](const engine::Handle<engine::SceneObject>& n) { return n.Get() && n.Get()->ActiveSelf(); };
  if (on(pnlLock_)) return Panel::Lock;
  if (on(playGameNode_)) return Panel::PlayGame;
  if (on(videoNode_)) return Panel::Video;
  if (on(gameNode_)) return Panel::Game;
  return Panel::None;
}

void ScratchCardUI::CheckStartGame() {
  MoxScratchCardModel& model = Model();
  const int cards = model.cardAmount();
  const bool video = model.IsNeedWatchVideo();
  const bool can = model.CanPlay();
  // The four conditions exclude each other, so one panel shows at a time. With play allowed, two
  // cards left and a video due, for example, just Video is shown; with no cards left, it is
  // PlayGame.
  Show(playGameNode_, cards <= 0 && can);
  Show(gameNode_, can && cards > 0 && !video);
  Show(videoNode_, can && cards > 0 && video);
  Show(pnlLock_, !can);
  Show(settlementGoldNode_, false);
  SetBackground();
  // Drops the last card's prize first, so the other panels don't keep a stale one.
  rewardModel_.reset();
  if (can && cards > 0 && !video) {
    rewardModel_ = model.GetReward();
    // Reached just for the Game panel; a card behind the Video panel gets its prize in OnUnlock.
    if (rewardModel_) Dress(*rewardModel_);
  }
}

const std::string& ScratchCardUI::CurrentBg() const {
  // A static empty string gives the returned reference something lasting to refer to when there is
  // no image.
  static const std::string none;
  const engine::Image* bg = imgBg_.Get();
  return bg ? bg->sprite : none;
}

void ScratchCardUI::SetBackground() {
  if (BgIcons.empty()) return;
  // Themes take turns: with three of them, counts 0, 1, 2, 3 and 4 pick themes 0, 1, 2, 0 and 1.
  // Dress uses the same formula, so the filler icons match the background.
  const BgIconsClass& theme = BgIcons[static_cast<size_t>(curCount_ % static_cast<int>(BgIcons.size()))];
  if (engine::Image* bg = imgBg_.Get()) bg->sprite = theme.Bg;
}

// The mix of big and small icons tells the level. k is the order in which the winning cells were
// drawn: First gives three big ones, Second two big and one small, Third one big and two small.
std::string ScratchCardUI::PrizeIcon(const PlayerRewardModel& m, int k) const {
  const bool gold = m.rewardType == ScratchCardRewardType::Gold;
  const std::string& big = gold ? BigGoldSprite : BigUSDSprite;
  const std::string& small = gold ? SmallGoldSprite : SmallUSDSprite;
  switch (m.rewardLevel) {
    case RewardLevel::First:
      return big;
    case RewardLevel::Second:
      return k < 2 ? big : small;
    case RewardLevel::Third:
      return k < 1 ? big : small;
  }
  // Reached just for a level outside the three enumerators.
  return big;
}

void ScratchCardUI::Dress(const PlayerRewardModel& m) {
  needFirework_ = m.rewardLevel == RewardLevel::First || m.rewardLevel == RewardLevel::Third;
  const bool goldCard = m.scratchCardType == ScratchCardRewardType::Gold;
  const bool goldPrize = m.rewardType == ScratchCardRewardType::Gold;
  if (engine::Image* tip = tipIconImage_.Get()) tip->sprite = goldCard ? BigGoldSprite : BigUSDSprite;
  if (engine::Image* icon = rewardIconImage_.Get()) icon->sprite = goldCard ? GoldIconSprite : USDIconSprite;
  // At most one of the two celebrations is on, and a Third prize has neither. OnCompleteCallback
  // reads these flags to choose the armature to play.
  goldCelebration_ = m.rewardLevel != RewardLevel::Third && goldPrize;
  usdCelebration_ = m.rewardLevel != RewardLevel::Third && !goldPrize;
  if (engine::Armature* a = goldArmature_.Get()) a->Owner()->SetActive(goldCelebration_);
  if (engine::Armature* a = usdArmature_.Get()) a->Owner()->SetActive(usdCelebration_);
  if (engine::Image* img = rewardImage_.Get()) img->sprite = goldPrize ? GoldIconSprite : USDIconSprite;
  if (engine::Label* t = rewardText_.Get()) t->color = goldPrize ? kGoldColor : kUsdColor;
  // The headline follows the card kind's theme, the prize its own kind.
  if (engine::Label* v = rewardValueText_.Get())
    v->SetText(goldCard ? MoxUnitFormat::ToCoin(static_cast<double>(m.maxReward.WholeTruncated()), "")
                        : CashText(m.maxReward));
  if (engine::Label* t = rewardText_.Get())
    t->SetText(goldPrize ? MoxUnitFormat::ToCoin(static_cast<double>(m.rewardValue.WholeTruncated()), "")
                         : CashText(m.rewardValue));
  // Nothing is won yet; OnCompleteCallback sets these from what the model really paid.
  gold_ = 0;
  usd_ = engine::Money();

  // Winning cells: three drawn from all cells.
  for (auto& light : itemBgNodes_) Show(light, false);
  winning_.clear();
  std::vector<int> cells;
  for (int i = 1; i <= kCells; ++i) cells.push_back(i);
  ScratchCardHost& host = ScratchCardHost::Get();
  for (int k = 0; k < 3 && !cells.empty(); ++k) {
    // The clamp keeps the index valid whatever the host returns, such as -1.
    const int at = std::clamp(host.RandomIndex(static_cast<int>(cells.size())), 0, static_cast<int>(cells.size()) - 1);
    const int cell = cells[static_cast<size_t>(at)];
    // Taking the drawn cell out prevents a second draw of it and leaves the cells that need
    // fillers. If index 1 is drawn twice from 1, 2, 3, 4, the winners are cells 2 and 3.
    cells.erase(cells.begin() + at);
    if (engine::Image* img = itemImages_[static_cast<size_t>(cell - 1)].Get()) img->sprite = PrizeIcon(m, k);
    // Kept so that the lights behind these same cells can be switched on at the finish.
    winning_.push_back(cell);
  }
  // The rest: the theme's filler icons, each at most twice.
  if (BgIcons.empty()) return;
  const BgIconsClass& theme = BgIcons[static_cast<size_t>(curCount_ % static_cast<int>(BgIcons.size()))];
  std::vector<std::string> pool = theme.BgIcon;
  // The list goes in twice and each draw removes one entry, which is what limits the repeats: two
  // filler icons make a pool of four.
  pool.insert(pool.end(), theme.BgIcon.begin(), theme.BgIcon.end());
  for (int cell : cells) {
    // If the pool runs out first, the remaining cells keep the sprites they had.
    if (pool.empty()) break;
    const int at = std::clamp(host.RandomIndex(static_cast<int>(pool.size())), 0, static_cast<int>(pool.size()) - 1);
    if (engine::Image* img = itemImages_[static_cast<size_t>(cell - 1)].Get())
      img->sprite = pool[static_cast<size_t>(at)];
    pool.erase(pool.begin() + at);
  }
}

std::string ScratchCardUI::CellSprite(int cell) const {
  // Cells count from 1, so 0 and numbers past the last cell give an empty name instead of reading
  // outside the vector.
  if (cell < 1 || cell > static_cast<int>(itemImages_.size())) return {};
  const engine::Image* img = itemImages_[static_cast<size_t>(cell - 1)].Get();
  return img ? img->sprite : std::string();
}

// ---------------------------------------------------------------------------------------------
// Video unlock
// ---------------------------------------------------------------------------------------------

void ScratchCardUI::OnUnlock() {
  // Further clicks are ignored while a video request is open, so one request is reported and
  // answered at a time.
  if (videoAsk_.Waiting()) return;
  engine::Handle<ScratchCardUI> self = GetHandleAs<ScratchCardUI>();
  ScratchCardManager::ScratchCardEvent(0, 1, 0);
  (void)videoAsk_.Ask(kVideoScene, [self] {
    ScratchCardUI* ui = self.Get();
    if (!ui) return;
    // The unlock is recorded in the model before the reward is asked for. The panels are then
    // switched directly, without another CheckStartGame.
    Model().Unlock();
    Show(ui->gameNode_, true);
    Show(ui->videoNode_, false);
    ui->rewardModel_ = Model().GetReward();
    if (ui->rewardModel_) ui->Dress(*ui->rewardModel_);
    // Success is reported from the callback, while the request itself was reported before asking.
    ScratchCardManager::ScratchCardEvent(0, 0, 1);
  });
}

// ---------------------------------------------------------------------------------------------
// A finished card
// ---------------------------------------------------------------------------------------------

void ScratchCardUI::Sound(const char* name) {
  lastSound_ = name;
  if (SDKAudioManager* audio = SDKAudioManager::Instance()) audio->SoundPlay(name);
}

void ScratchCardUI::OnCompleteCallback(float) {
  // Guards the whole chain from here through Celebrate, Payment and ChangeCard, which clears busy_
  // at its end. A second completion in between would pay and count another card.
  if (busy_) return;
  busy_ = true;
  // Moves on to the next theme; the finished card keeps its look until CheckStartGame dresses the
  // new one.
  curCount_ += 1;
  // The prize is paid now; the counters only show it afterwards.
  const std::optional<PlayerRewardModel> paid = Model().CompleteCard();
  // At most one of the two amounts is set below. If the model returns nothing, both stay zero, and
  // the later steps skip the icon flights and the counting.
  gold_ = 0;
  usd_ = engine::Money();
  if (paid && paid->rewardType == ScratchCardRewardType::Gold)
    gold_ = static_cast<double>(paid->rewardValue.WholeTruncated());
  else if (paid)
    usd_ = paid->rewardValue;

  for (int cell : winning_) Show(itemBgNodes_[static_cast<size_t>(cell - 1)], true);
  Show(settlementGoldNode_, true);
  if (goldCelebration_)
    if (engine::Armature* a = goldArmature_.Get()) a->Play("begin", 1);
  if (usdCelebration_)
    if (engine::Armature* a = usdArmature_.Get()) a->Play("begin", 1);

  fireworks_ = 0;
  // Without a paid prize the finish is treated as Second: the win sound and no fireworks.
  const RewardLevel level = paid ? paid->rewardLevel : RewardLevel::Second;
  if (level == RewardLevel::Third) {
    PlayFirework(0);
    Sound("add");
  } else if (level == RewardLevel::Second) {
    Sound("win");
  } else {
    PlayFirework(0);
    // A First prize gets a second firework a quarter of a second after the first.
    PlayFirework(0.25f);
    const bool goldPrize = paid && paid->rewardType == ScratchCardRewardType::Gold;
    if (engine::ParticleEmitter* ps = (goldPrize ? yellowPs_ : greenPs_).Get()) ps->Play();
    Sound("victory");
  }
  // Started after the amounts are set, since the routine reads gold_ and usd_ to choose its
  // effects.
  StartRoutine(Celebrate());
  ScratchCardManager::ScratchCardEvent(1, 0, 0);
}

void ScratchCardUI::PlayFirework(float delay) {
  ++fireworks_;
  StartRoutine(Firework(delay));
}

engine::Routine ScratchCardUI::Firework(float delay) {
  if (delay > 0) co_await engine::WaitSeconds(delay);
  engine::SceneObject* fw = engine::Templates::Instantiate(preFireworks, Owner());
  if (!fw) co_return;
  fw->Transform().anchoredPosition = {0, 50};
  fw->Transform().scale = {1, 1};
  // The firework may be destroyed during the waits below, so it is looked up through the handle
  // after each of them.
  engine::Handle<engine::SceneObject> handle = fw->GetHandle();
  co_await engine::EndOfFrame();
  if (engine::SceneObject* o = handle.Get()) {
    std::vector<engine::ParticleEmitter*> emitters;
    o->GetComponentsInChildren<engine::ParticleEmitter>(emitters);
    for (auto* e : emitters) e->Play();
  }
  co_await engine::WaitSeconds(3);
  if (engine::SceneObject* o = handle.Get()) o->Destroy();
}

engine::Routine ScratchCardUI::Celebrate() {
  Show(settlementRewardNode_, true);
  // The backdrop starts clear and the content at zero size, so the tweens below bring both in from
  // nothing.
  if (engine::Image* black = rewardBlackImage_.Get()) black->SetAlpha(0);
  if (engine::SceneObject* content = rewardParent_.Get()) {
    content->Transform().scale = {0, 0};
    engine::Tween::Scale(content, 1.f, 0.5f);
  }
  if (engine::Image* black = rewardBlackImage_.Get()) engine::Tween::Fade(black, 0.7f, 0.5f);
  // The tweens take 0.5 s, so the prize stands at full size for about 0.3 s before it is hidden.
  co_await engine::WaitSeconds(0.8);
  // Hides the prize just as the icons burst out from the view's centre, as if it had turned into
  // them.
  if (engine::SceneObject* content = rewardParent_.Get()) content->Transform().scale = {0, 0};
  if (ScratchCardManager* m = Manager()) {
    const engine::Vec2 centre = Owner()->WorldCenter();
    if (gold_ > 0)
      m->PlaysGoldEffect(centre);
    else if (usd_ > engine::Money())
      m->PlaysUsdEffect(centre);
  }
  // Awaited rather than started on its own, so the card change can't begin before the payment show
  // is over.
  co_await Payment();
}

engine::Routine ScratchCardUI::Payment() {
  engine::Log::Info("货币滚动动效...");
  co_await engine::WaitSeconds(0.5);
  // The balances were paid when the card was finished; the counters catch up with them.
  engine::Handle<ScratchCardUI> self = GetHandleAs<ScratchCardUI>();
  if (gold_ > 0) {
    const double from = shownGold_, to = std::max(0.0, std::round(MoxUserModel::Instance().coin()));
    // Takes the final value at once, while the label is still counting, so the next count starts
    // from the true balance.
    shownGold_ = to;
    MoxSDKUtils::IncreaseAnim(
        static_cast<float>(from), static_cast<float>(to),
        [self](float v) {
          // The animation yields fractions; rounding keeps the coins whole on the label.
          if (ScratchCardUI* ui = self.Get()) ui->ShowGold(ui->rewardGoldText_.Get(), std::round(v));
        },
        0.5f);
    gold_ = 0;
  }
  if (usd_ > engine::Money()) {
    const engine::Money from = shownUsd_, to = std::max(engine::Money(), MoxUserModel::Instance().cash());
    shownUsd_ = to;
    // Cash is counted as whole cents, so 12.34 runs as 1234 and each step turns back into an exact
    // amount for the label.
    MoxSDKUtils::IncreaseAnim(
        CountUnits(from), CountUnits(to),
        [self](int cents) {
          if (ScratchCardUI* ui = self.Get()) ui->ShowCash(ui->rewardUSDText_.Get(), engine::Money::Units(cents));
        },
        0.5f);
    usd_ = engine::Money();
  }
  // Longer than the 0.5 s count, so the final numbers stay in view briefly before the panel
  // closes.
  co_await engine::WaitSeconds(0.7);
  Show(settlementRewardNode_, false);
  co_await ChangeCard();
}

void ScratchCardUI::MakeGhost(engine::SceneObject* cut) {
  engine::SceneObject* card = cardNode_.Get();
  if (!cut || !card) return;
  while (cut->ChildCount() > 0) {
    engine::SceneObject* old = cut->Child(0);
    // Detaching lowers the child count right away, so the loop ends without depending on when
    // Destroy takes effect.
    old->SetParent(nullptr);
    old->Destroy();
  }
  // A copy of the finished card made from the view's own template, dressed as it was.
  const std::string source = engine::Templates::SourceOf(Owner());
  const std::optional<nlohmann::ordered_json> doc = engine::Assets::LoadJson(source);
  if (!doc) return;
  // Points into doc, which therefore has to live until the copy has been made.
  const nlohmann::ordered_json* node = &*doc;
  for (const char* name : {"Game", "Card"}) {
    const nlohmann::ordered_json* next = nullptr;
    if (node->contains("children"))
      for (const auto& child : (*node)["children"])
        if (child.value("name", "") == name) next = &child;
    // If the template has no such node there is no copy, and the card change goes on without one.
    if (!next) return;
    node = next;
  }
  engine::SceneObject* ghost = engine::Templates::InstantiateJson(*node, cut, source);
  if (!ghost) return;
  CopyLook(card, ghost);
  // Comes after CopyLook, which also copied the card's active flag.
  ghost->SetActive(true);
  // The template brings its own cover along; hiding it leaves the icons of the finished card in
  // view.
  if (engine::SceneObject* cover = ghost->Find("Cover")) cover->SetActive(false);
  ghost->Transform().anchoredPosition = card->Transform().anchoredPosition;
}

engine::Routine ScratchCardUI::ChangeCard() {
  engine::SceneObject* cut = cutScreen_.Get();
  // Has to come before CheckStartGame, which dresses the real card with the next prize; made
  // later, the copy would show the new card.
  MakeGhost(cut);
  CheckStartGame();
  // The fresh cover is put on beneath the copy, and scratching stays off until the copy has left.
  if (ScratchCardManager* m = Manager()) m->Reset();
  if (cut) {
    cut->Transform().anchoredPosition = {0, 0};
    cut->Transform().rotation = 0;
    cut->SetActive(true);
  }
  co_await engine::WaitSeconds(0.2);
  Sound("changecard");
  co_await engine::WaitSeconds(0.2);
  // Looked up again, as the view may have changed during the waits.
  if (engine::SceneObject* c = cutScreen_.Get()) {
    engine::Tween::Rotate(c, 25, 0.3f);
    engine::Tween::Move(c, {-800, 2400}, 0.8f);
  }
  // Lasts as long as the move, so the copy has finished its way out before the new card can be
  // scratched.
  co_await engine::WaitSeconds(0.8);
  if (ScratchCardManager* m = Manager()) m->StartScratch();
  if (engine::SceneObject* c = cutScreen_.Get()) {
    // Puts the layer back in place and hides it, ready for the next change; the old copy stays
    // inside until MakeGhost removes it.
    c->Transform().anchoredPosition = {0, 0};
    c->Transform().rotation = 0;
    c->SetActive(false);
  }
  // From here on another finished card is accepted.
  busy_ = false;
}

}  // namespace Mox::SDK
