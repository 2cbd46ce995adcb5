#pragma once

namespace engine {
class Template;
}

namespace game {

// One row of the object pool: what it copies, how many copies it makes when
// filled, and whether it may make more once they are all in use.
class ObjectPoolItem {
public:
    // For rows configured in a scene, which set the fields themselves.
    ObjectPoolItem() = default;
    // A row made at run time never has fewer than 2 copies.
    ObjectPoolItem(const engine::Template* objectToPool_, int amountToPool_, bool shouldExpand_);

    const engine::Template* objectToPool = nullptr;
    int amountToPool = 0;
    bool shouldExpand = true;
};

}  // namespace game
