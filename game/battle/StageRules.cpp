/*
 * Reads the preferences on each call, so nothing here goes stale.
 */
#include "game/battle/StageRules.h"

#include "engine/prefs/Prefs.h"
#include "game/core/Consts.h"

namespace game {

int StageRules::Saved() { return engine::Prefs::GetInt(Consts::Key_CurrentStage, 0); }

}  // namespace game
