// Audit-mode icon swap.
#include "sdk/infra/VerifyIocn.h"

#include "engine/templates/PropertyReader.h"
#include "sdk/core/MoxSDKHelper.h"

namespace Mox::SDK {

// Reads both sprite names, then keeps a handle to the sibling image and picks its sprite by audit
// mode.
void VerifyIocn::ReadProperties(engine::PropertyReader& props) {
  props.Read("spNormal", spNormal);
  props.Read("spVerify", spVerify);
}

void VerifyIocn::Awake() {
  if (engine::Image* image = GetComponent<engine::Image>()) icon_ = image->GetHandleAs<engine::Image>();
  Apply();
}

void VerifyIocn::Apply() {
  engine::Image* image = icon_.Get();
  // Without an Image beside the component the handle stays unset and nothing changes.
  if (!image) return;
  image->sprite = MoxSDKHelper::Instance().isAuditMode() ? spVerify : spNormal;
  (void)image->SetNativeSize();
}

}  // namespace Mox::SDK
