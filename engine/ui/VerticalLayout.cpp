/*
 * Places children by walking a top edge down the parent's rectangle, in coordinates measured from
 * its centre. LayoutNow and PreferredHeight share the same child filter and height rule, so a
 * fitted height matches the stack.
 */
#include "engine/ui/VerticalLayout.h"

#include "engine/core/GameObject.h"

#include <cmath>
#include <vector>

namespace engine {

namespace {

std::vector<Transform*> LaidOutChildren(const Transform& parent) {
    std::vector<Transform*> out;
    for (Transform* child : parent.Children()) {
        // Inactive or dying children take neither height nor spacing, so they leave no gap.
        if (child->gameObject->ActiveSelf() && !child->gameObject->IsDestroying()) out.push_back(child);
    }
    return out;
}

float HeightOf(const Transform& t) { return t.size.y * std::abs(t.localScale.y); }

}  // namespace

float VerticalLayout::PreferredHeight() const {
    const std::vector<Transform*> children = LaidOutChildren(*transform);
    float height = padding.top + padding.bottom;
    for (const Transform* child : children) height += HeightOf(*child);
    if (children.size() > 1) height += spacing * static_cast<float>(children.size() - 1);
    return height;
}

void VerticalLayout::LayoutNow() {
    // Must come first, since the starting edge below is taken from this height.
    if (fitHeight) transform->size.y = PreferredHeight();
    float top = transform->size.y * 0.5f - padding.top;
    const float centreX = (padding.left - padding.right) * 0.5f;
    for (Transform* child : LaidOutChildren(*transform)) {
        const float h = HeightOf(*child);
        child->localPosition.x = centreX;
        // Height 100 and top padding 10 start the edge at 40; a child 20 high is centred at 30.
        child->localPosition.y = top - h * 0.5f;
        top -= h + spacing;
    }
}

void VerticalLayout::OnEnable() { LayoutNow(); }

void VerticalLayout::Update() { LayoutNow(); }

}  // namespace engine
