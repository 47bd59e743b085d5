// Audit-mode hiding.
#include "sdk/infra/VerifyHidden.h"

#include "sdk/core/MoxSDKHelper.h"

namespace Mox::SDK {

// Ties the owner's active state to audit mode at both hooks, so outside audit mode the owner is
// switched on.
void VerifyHidden::Awake() { Apply(); }
void VerifyHidden::OnEnable() { Apply(); }

void VerifyHidden::Apply() {
  if (engine::SceneObject* owner = Owner()) owner->SetActive(!MoxSDKHelper::Instance().isAuditMode());
}

}  // namespace Mox::SDK
