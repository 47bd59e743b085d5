// The OnlineBox model: its record key.
#include "game/features/OnlineBoxModel.h"

// Answers the box's questions from a small stored record and the online tables: the stage index
// picks one countdown row, while the games played and the win counts filter the rewards before a
// random draw cuts them to one hand. Every table read goes through Tables(), and both lookups cope
// with getting null from it. The lookups change nothing in the record; progress enters it only
// through the setters and Reset.
OnlineBoxModel::OnlineBoxModel() : BaseModel(Mox::ModelAttribute("OnlineBoxModel")) {}
