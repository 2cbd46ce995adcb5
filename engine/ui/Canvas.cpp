#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace {
// Every canvas alive, in creation order; the list is tiny (one per scene).
std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> canvases;
    return canvases;
}
}  // namespace

Canvas::Canvas() { Registry().push_back(this); }

Canvas::~Canvas() { std::erase(Registry(), this); }

Canvas* Canvas::Main() {
    for (Canvas* c : Registry()) {
        if (c->gameObject && !c->IsDestroying() && !c->gameObject->IsDestroying() && c->IsActiveAndEnabled()) return c;
    }
    return nullptr;
}

}  // namespace engine
