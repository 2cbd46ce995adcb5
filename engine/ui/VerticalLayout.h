#pragma once

#include "engine/core/Behaviour.h"
#include "engine/ui/LayoutPadding.h"

namespace engine {

// Stacks the active children of its object from the top of its rectangle down,
// `spacing` apart, each centred horizontally, every frame while enabled.
// A child's height is its rectangle height times its scale.
class VerticalLayout : public Behaviour {
public:
    float spacing = 0.0f;
    LayoutPadding padding;  // top and bottom used (left/right shift the centre line)
    // Grow or shrink this object's rectangle height to the children: handy for
    // the content of a scrolling list. The centre stays put.
    bool fitHeight = false;

    void LayoutNow();
    // Height the children need, padding included.
    float PreferredHeight() const;

    void OnEnable() override;
    void Update() override;
};

}  // namespace engine
