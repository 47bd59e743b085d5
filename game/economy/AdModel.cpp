// The advertising model: its record key and the first-launch flag.
#include "game/economy/AdModel.h"

#include "engine/core/Log.h"

AdModel::AdModel() : BaseModel(Mox::ModelAttribute("AdModel")) {}

void AdModel::SetIsFirstInterstitial(bool value) {
  data->isFirst = value;
  engine::Log::Debugf(">>>>>>>>>>>>>>>>>>>>>{}", value ? "True" : "False");
  Save();
}
