/*
 * Builds a pool row made at run time.
 */
#include "game/core/ObjectPoolItem.h"

#include <algorithm>

namespace game {

// An amount of 1, 0 or less becomes 2, while 5 stays 5.
ObjectPoolItem::ObjectPoolItem(const engine::Template* objectToPool_, int amountToPool_, bool shouldExpand_)
    : objectToPool(objectToPool_), amountToPool(std::max(amountToPool_, 2)), shouldExpand(shouldExpand_) {}

}  // namespace game
