#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Recycler.h"
#include "engine/core/Sprite.h"
#include "engine/core/Vec2.h"
#include "engine/core/Vec3.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace engine {

// A small CPU particle emitter. Particles live in world space: once emitted
// they keep moving where they were thrown even if the emitter moves. Time is
// game time. Each system runs on its own: Play on a parent does not play the
// systems of its children unless asked (`withChildren`).
class ParticleSystem : public Behaviour {
public:
    // A value drawn uniformly between min and max for each particle.
    struct Range {
        float min = 0.0f;
        float max = 0.0f;
        constexpr Range() = default;
        constexpr Range(float value) : min(value), max(value) {}  // NOLINT: a constant reads as a plain number
        constexpr Range(float lo, float hi) : min(lo), max(hi) {}
    };

    struct Particle {
        Vec3 position;
        Vec2 velocity;      // world units per second
        float age = 0.0f;
        float lifetime = 1.0f;
        float size = 0.1f;  // diameter at birth, world units
        float rotation = 0.0f;
        float angularVelocity = 0.0f;
        Color color;        // current colour, updated as it ages
        float sizeFactor = 1.0f;

        float NormalizedAge() const { return lifetime > 0.0f ? age / lifetime : 1.0f; }
    };

    // From the recycler: a copy made mid-battle takes room for its first
    // burst without going to the heap.
    using ParticleList = std::vector<Particle, RecyclingAllocator<Particle>>;

    ParticleSystem() = default;

    // One emission cycle, seconds; with `loop` the cycle repeats until Stop.
    float duration = 1.0f;
    bool loop = true;
    bool playOnAwake = true;

    Range startLifetime{1.0f};  // seconds
    Range startSpeed{2.0f};     // world units per second
    Range startSize{0.2f};      // diameter, world units
    Range startRotation{0.0f};  // degrees
    Range angularVelocity{0.0f};  // degrees per second
    Color startColor = Color::White();
    // Colour at the end of a particle's life; unset fades the start colour out.
    std::optional<Color> endColor;
    // Size at the end of a particle's life, as a factor of its start size.
    float endSizeFactor = 1.0f;
    // Velocity lost per second, as a fraction (0: none, 2: quick stop).
    float damping = 0.0f;

    float rateOverTime = 10.0f;  // particles per second while emitting
    int burstCount = 0;          // particles at the start of every cycle
    int maxParticles = 500;

    // Where particles start and which way they fly: within `radius` of the
    // emitter, in directions spread `spreadAngle` degrees around `direction`
    // (degrees, counter-clockwise from +x, turned with the object). 360 is a
    // full circle.
    float radius = 0.0f;
    float direction = 90.0f;
    float spreadAngle = 360.0f;

    // nullptr draws a soft round dot.
    const Sprite* sprite = nullptr;
    bool additive = false;
    int sortingOrder = 0;

    // Playback time within the current cycle, seconds.
    float time = 0.0f;

    void Play(bool withChildren = false);
    // Stops emitting; particles already out live on. Playback time goes to 0.
    void Stop(bool withChildren = false);
    // Removes every particle at once.
    void Clear(bool withChildren = false);
    // Emits `count` particles now, whether playing or not.
    void Emit(int count);
    // Playing from Play until Stop, or until a one-shot cycle ends and its
    // last particle is gone.
    bool IsPlaying() const { return _playing; }
    int ParticleCount() const { return static_cast<int>(_particles.size()); }
    // Colour and size factor are brought up to date here, as the last
    // Simulate left them, when someone looks: a headless game never does.
    const ParticleList& Particles() const {
        if (_agedLooks > 0) ApplyAgedLooks();
        return _particles;
    }

    // Advances by `dt` seconds; Update calls it with the frame time.
    void Simulate(float dt);

    void OnEnable() override;
    void Update() override;

private:
    template <class F>
    void ForEach(bool withChildren, F&& f);
    void EmitOne(Vec3 origin, float baseAngle, float scale);
    // The colour a particle ends its life with.
    Color EndColor() const { return endColor.value_or(startColor.WithAlpha(0.0f)); }
    static void ApplyLook(Particle& p, Color start, Color end, float endSize) {
        const float t = std::clamp(p.NormalizedAge(), 0.0f, 1.0f);
        p.color = Color::Lerp(start, end, t);
        p.sizeFactor = 1.0f + (endSize - 1.0f) * t;
    }

    void ApplyAgedLooks() const;

    mutable ParticleList _particles;
    // The first this many particles were aged by the last Simulate and
    // still wait for the look it would have given them, taken from these
    // (so a look changed since does not reach them, as it would not have).
    mutable size_t _agedLooks = 0;
    Color _agedStart;
    Color _agedEnd;
    float _agedEndSizeFactor = 1.0f;
    bool _playing = false;
    bool _emitting = false;
    bool _burstPending = false;
    bool _autoPlayPending = false;
    float _emitDebt = 0.0f;
};

}  // namespace engine
