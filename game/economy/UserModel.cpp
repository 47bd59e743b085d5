// The User model: its record key.
#include "game/economy/UserModel.h"

UserModel::UserModel() : BaseModel(Mox::ModelAttribute("UserModel")) {}
