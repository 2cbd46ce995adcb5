/*
 * Defines the constructor that fills a wave row in one call.
 */
#include "game/battle/actors/EnemyInfo.h"

namespace game {

EnemyInfo::EnemyInfo(EnemyTypes et, int hp, int att, float speed) : EnemyType(et), HP(hp), ATT(att), Speed(speed) {}

}  // namespace game
