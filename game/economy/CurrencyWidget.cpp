// The currency widgets' shared life: properties, the button, event subscriptions.
#include "game/economy/CurrencyWidget.h"

#include "engine/core/Log.h"
#include "engine/templates/ChildLookup.h"
#include "engine/templates/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "framework/events/EventManager.h"
#include "game/economy/UserCtrl.h"
#include "sdk/infra/LanguagesTool.h"

// Runs the steps that the currency widgets share, from reading the button path to dropping
// connections. Properties must be read before Awake, which looks up the button by that path and
// connects the tap. Start lets the subclass prepare, subscribes, and then draws the first balance.
// The handlers capture this widget, so OnDestroy releases them. A subclass that overrides
// ReadProperties or Awake has to call the base version, or its button is not set up.
void CurrencyWidgetBase::ReadProperties(engine::PropertyReader& props) { props.Read("button", buttonPath_); }

void CurrencyWidgetBase::Awake() {
  engine::Button* button = buttonPath_.empty() ? GetComponent<engine::Button>()
                                               : engine::RequireComponent<engine::Button>(this, buttonPath_);
  if (!button) return;
  button_ = button->GetHandleAs<engine::Button>();
  click_ = button->onClick.Connect([this] { OnClick(); });
}

void CurrencyWidgetBase::Start() {
  OnWidgetStart();
  ListenToChanges(changes_);
  sdkLanguage_ = Mox::SDK::LanguagesTool::Instance().changeCallback().Connect([this] { Refresh(); });
  Refresh();
}

void CurrencyWidgetBase::OnDestroy() {
  // A destroyed widget shows nothing more, though it lives until the end of the frame.
  changes_.Clear();
  sdkLanguage_.Reset();
  click_.Reset();
}

UserModel* CurrencyWidgetBase::Model() {
  if (UserCtrl* ctrl = UserCtrl::Get()) return &ctrl->model();
  // Refresh can run many times before a model exists; the flag keeps the log to one warning per
  // widget.
  if (!warnedNoModel_) {
    warnedNoModel_ = true;
    engine::Log::Warningf("{}: no user model yet; the balance is not shown", engine::Templates::SourceOf(Owner()));
  }
  return nullptr;
}

engine::Label* CurrencyWidgetBase::FindLabel(const std::string& path, const char* what) {
  if (path.empty()) {
    engine::Log::Errorf("{}: the currency widget names no {}", engine::Templates::SourceOf(Owner()), what);
    return nullptr;
  }
  return engine::RequireComponent<engine::Label>(this, path);
}
