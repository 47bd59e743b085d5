// The Signin model: its record key.
#include "game/features/SigninModel.h"

SigninModel::SigninModel() : BaseModel(Mox::ModelAttribute("SigninModel")) {}
