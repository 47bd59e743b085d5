// The SDK facade.
#include "sdk/core/MoxSDKHelper.h"

#include "engine/core/Instance.h"
#include "engine/core/Log.h"
#include "engine/input/InputGuard.h"
#include "engine/prefs/PreferenceTransaction.h"
#include "sdk/core/SDKEnums.h"
#include "sdk/core/SDKModules.h"
#include "sdk/core/platform/NativePlatform.h"
#include "sdk/infra/AdAwaitView.h"
#include "sdk/infra/SDKUIManager.h"

#include <memory>
#include <optional>

namespace Mox::SDK {

namespace {
// The game's WithdrawTaskType value for one watched video.
constexpr int kWatchVideoTask = 2;
// Presses on the rating prompt are ignored this long after it opens.
constexpr double kRateUsInputGuardSeconds = 0.3;
}  // namespace

// Routes the game's calls to three singletons: NativePlatform for login, ads and the organic
// check, SDKUIManager for the views, and the SDKModules hooks for the models behind them. The
// hooks spare this code from knowing the models or the slot view; AdAwaitView is the one view type
// it names. Nothing is kept here between calls: what a request needs travels in the lambdas handed
// on. The screen openers return early for an organic user, whereas the ad calls go through without
// that test. InitModel is run from Login's success branch, before the caller hears of the success.
MoxSDKHelper& MoxSDKHelper::Instance() { return engine::InstanceSlot<MoxSDKHelper>::Get(); }

// ---------------------------------------------------------------------------------------------
// Login
// ---------------------------------------------------------------------------------------------
void MoxSDKHelper::Login(std::function<void(bool)> callback) {
  SDKUIManager::Instance().Show(MoxSdkUIType::Await);
  NativePlatform::Instance().SDKInit([this, callback = std::move(callback)](bool ok) {
    if (ok) {
      SDKUIManager::Instance().Hide(MoxSdkUIType::Await);
      InitModel();
    }
    // Comes after InitModel on success, so the caller finds the models already set up. After a
    // failure the Await view is still up, and the caller either logs in again or calls
    // EndLoginWaiting.
    if (callback) callback(ok);
  });
}

void MoxSDKHelper::EndLoginWaiting() {
  // The test makes this call harmless when the view is already gone, as it is after a successful
  // login.
  if (SDKUIManager::Instance().IsShow(MoxSdkUIType::Await)) SDKUIManager::Instance().Hide(MoxSdkUIType::Await);
}

void MoxSDKHelper::InitModel() {
  const SDKModules& m = SDKModules::Get();
  // Each successful Login runs this list again, so the hooks have to bear repeated calls;
  // MoxUserModel::Initialize, for one, leaves a running day timer alone. The monitor starts last,
  // when the models' hooks have been run.
  SDKModules::Run(m.userModelInit);
  SDKModules::Run(m.withdrawModelInit);
  SDKModules::Run(m.rateUsModelInit);
  SDKModules::Run(m.scratchCardModelInit);
  SDKModules::Run(m.slotModelInit);
  SDKModules::Run(m.monitorStart);
}

// ---------------------------------------------------------------------------------------------
// Switches
// ---------------------------------------------------------------------------------------------
bool MoxSDKHelper::isOrganic() { return NativePlatform::Instance().IsOrganic(); }

bool MoxSDKHelper::isOpenEarned() {
  auto& earned = SDKModules::Get().earnedSwitch;
  // Without a registered hook the switch counts as off.
  if (!earned) return false;
  const auto value = earned();
  // An empty value and a number other than 1 both read as off: 0 and 2 give false, just as a
  // missing configuration does.
  return value && *value == 1;
}

// ---------------------------------------------------------------------------------------------
// SDK screens
// ---------------------------------------------------------------------------------------------
void MoxSDKHelper::ShowWithdraw() {
  if (isOrganic()) return;
  // Runs before the view is shown, so whatever the hook changes is in place when the view opens.
  SDKModules::Run(SDKModules::Get().withdrawCheckReset);
  SDKUIManager::Instance().Show(MoxSdkUIType::Withdraw);
}

void MoxSDKHelper::ShowRateUs() {
  if (isOrganic()) {
    engine::Log::Info("<color=#FF0000>自然用户,跳过评分页</color>");
    return;
  }
  auto& canEvaluation = SDKModules::Get().canEvaluation;
  // A missing hook is treated like a refusal: the prompt stays closed and the same skip line is
  // logged.
  if (canEvaluation && canEvaluation())
    // The prompt opens by itself: its first presses may be meant for what lay below.
    SDKUIManager::Instance().Show(MoxSdkUIType::RateUs, nullptr, [](engine::SceneObject* view) {
      engine::InputGuard::Guard(view, kRateUsInputGuardSeconds);
    });
  else
    engine::Log::Info("<color=#FF0000>跳过评分页展示</color>");
}

void MoxSDKHelper::ShowScratchCard() {
  if (isOrganic()) return;
  SDKUIManager::Instance().Show(MoxSdkUIType::ScratchCard);
}

void MoxSDKHelper::ShowLuckySlot(std::function<void(bool)> callback) {
  // For an organic user the callback is dropped without being called, so a caller must not make
  // its progress depend on it.
  if (isOrganic()) return;
  // The slot view always gets something callable, so it never has to test for a callback.
  if (!callback) callback = [](bool) {};
  // The callback reaches the view through a hook because the slot view's type is not known here.
  SDKUIManager::Instance().Show(MoxSdkUIType::Slot, nullptr, [callback](engine::SceneObject* view) {
    if (auto& set = SDKModules::Get().setSlotCallback) set(view, callback);
  });
}

// ---------------------------------------------------------------------------------------------
// Ads
// ---------------------------------------------------------------------------------------------
void MoxSDKHelper::ShowBannerAd(const std::string& sceneName, std::function<void(const std::string&)> callback) {
  NativePlatform::Instance().ShowBannerAd(sceneName, std::move(callback));
}
void MoxSDKHelper::hideBannerAd() { NativePlatform::Instance().HideBannerAd(); }
void MoxSDKHelper::destroyBanner() { NativePlatform::Instance().DestroyBanner(); }
bool MoxSDKHelper::isBannerReady() { return NativePlatform::Instance().IsBannerReady(); }

void MoxSDKHelper::showInterstitialAd(const std::string& sceneName, std::function<void(const std::string&)> callback) {
  NativePlatform::Instance().ShowInterstitialAd(sceneName, std::move(callback));
}
bool MoxSDKHelper::isInterstitialReady() { return NativePlatform::Instance().IsInterstitialReady(); }

void MoxSDKHelper::showRewardVideoAd(const std::string& sceneName, std::function<void()> callback,
                                     std::function<void(RewardVideoEnd)> onEnd) {
  // A ready video is shown at once and reports through `end`; otherwise the request, with both
  // callbacks, is handed to the AdAwait view further down.
  if (isRewardVideoReady()) {
    // One show is answered once per ad state; the first that settles the request ends it.
    auto ended = std::make_shared<bool>(false);
    // The flag is held by a shared_ptr because std::function copies its lambda: the copies must
    // see one flag, where a bool captured by value would give each its own.
    auto end = [ended, onEnd](RewardVideoEnd how) {
      if (*ended) return;
      *ended = true;
      if (onEnd) onEnd(how);
    };
    NativePlatform::Instance().ShowRewardVideoAd(sceneName, [callback, end](const std::string& state) {
      const std::optional<AdStateType> parsed = ParseAdStateType(state);
      if (!parsed) return;  // a text that names no state
      switch (*parsed) {
        case AdStateType::AdReward: {
          {
            // The video's completion and what it pays land in one commit.
            engine::PreferenceTransaction txn;
            // The payment does not look at `ended`. If AdHidden arrives first and AdReward second,
            // onEnd hears NotRewarded, the reward is still counted and paid here, and the later
            // `end` returns without a second report.
            if (auto& count = SDKModules::Get().completionConditions) count(kWatchVideoTask);
            if (callback) callback();
          }
          // Stands outside the inner block on purpose: txn has gone out of scope by now, so onEnd
          // runs after the transaction and not within it.
          end(RewardVideoEnd::Rewarded);
          return;
        }
        case AdStateType::AdHidden:
          end(RewardVideoEnd::NotRewarded);
          return;
        case AdStateType::AdLoadFailed:
        case AdStateType::AdShownFailed:
          end(RewardVideoEnd::Failed);
          return;
        // The remaining states settle nothing; the request stays open for a later answer.
        default:
          return;
      }
    });
    return;
  }
  SDKUIManager& views = SDKUIManager::Instance();
  // A view already waiting keeps its own request (it is only re-activated), and a view that
  // could not be made waits for nothing: either way this request ends now, unanswered.
  const bool alreadyWaiting = views.GetView(MoxSdkUIType::AdAwait) != nullptr;
  views.Show(MoxSdkUIType::AdAwait, nullptr, [sceneName, callback, onEnd](engine::SceneObject* view) {
    if (auto* waiting = view ? view->GetComponent<AdAwaitView>() : nullptr) {
      // From here on the waiting view holds the request, and this method no longer reports its
      // end.
      waiting->SetParam(sceneName, callback, onEnd);
    } else {
      engine::Log::Error("MoxSDKHelper: the AdAwait view has no AdAwaitView component");
      if (onEnd) onEnd(RewardVideoEnd::NoneReady);
    }
  });
  // alreadyWaiting has to be read before Show, because afterwards GetView finds a view whether it
  // is new or old. A newly made view keeps onEnd for itself, so nothing is reported here; an old
  // view or none at all gives NoneReady at once.
  if (onEnd && (alreadyWaiting || !views.GetView(MoxSdkUIType::AdAwait))) onEnd(RewardVideoEnd::NoneReady);
}
bool MoxSDKHelper::isRewardVideoReady() { return NativePlatform::Instance().IsRewardVideoReady(); }

void MoxSDKHelper::doCommonUserInfo(std::function<void(bool, const nlohmann::ordered_json&)>) {}

}  // namespace Mox::SDK
