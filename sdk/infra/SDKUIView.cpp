// SDK view base.
#include "sdk/infra/SDKUIView.h"

#include "sdk/infra/SDKUIManager.h"

namespace Mox::SDK {

void SDKUIView::Hide() { SDKUIManager::Instance().Hide(uiType); }
void SDKUIView::Close() { SDKUIManager::Instance().Close(uiType); }

}  // namespace Mox::SDK
