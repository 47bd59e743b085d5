// The Level model: its record key.
#include "game/bingo/LevelModel.h"

LevelModel::LevelModel() : BaseModel(Mox::ModelAttribute("LevelModel")) {}
