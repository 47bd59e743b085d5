// The Ad model: its record key.
#include "game/economy/AdModel.h"

AdModel::AdModel() : BaseModel(Mox::ModelAttribute("AdModel")) {}
