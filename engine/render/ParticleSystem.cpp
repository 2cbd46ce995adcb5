#include "engine/render/ParticleSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;

// Accepts the ends in either order, and draws no random number when they are equal.
float Draw(const ParticleSystem::Range& r) {
    if (r.max == r.min) return r.min;
    return Random::Range(std::min(r.min, r.max), std::max(r.min, r.max));
}

}  // namespace

template <class F>
void ParticleSystem::ForEach(bool withChildren, F&& f) {
    f(*this);
    if (!withChildren || !gameObject) return;
    // Only descendants below this object; its own component is done above.
    std::vector<ParticleSystem*> below;
    for (Transform* child : transform->Children()) {
        child->gameObject->GetComponentsInChildren<ParticleSystem>(below, true);
    }
    for (ParticleSystem* ps : below) f(*ps);
}

void ParticleSystem::Play(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& ps) {
        ps._autoPlayPending = false;
        if (ps._playing) return;
        ps.SetUpdateIdle(false);
        if (ps.time >= ps.duration) ps.time = 0.0f;  // a finished one-shot starts over
        ps._playing = true;
        ps._emitting = true;
        ps._burstPending = true;
        ps._emitDebt = 0.0f;
    });
}

void ParticleSystem::Stop(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& ps) {
        ps._autoPlayPending = false;
        ps._playing = false;
        ps._emitting = false;
        ps._burstPending = false;
        ps._emitDebt = 0.0f;
        ps.time = 0.0f;
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& ps) {
        ps._particles.clear();
        ps._agedLooks = 0;
    });
}

void ParticleSystem::OnEnable() {
    // Decided at the first Update, so fields set right after AddComponent
    // (playOnAwake = false) still count.
    if (!_playing) {
        _autoPlayPending = true;
        SetUpdateIdle(false);
    }
}

void ParticleSystem::Update() {
    // Nothing out, nothing to emit: idle until Play, Emit or OnEnable.
    if (!_autoPlayPending && !_playing && _particles.empty()) {
        SetUpdateIdle(true);
        return;
    }
    if (_autoPlayPending) {
        _autoPlayPending = false;
        if (playOnAwake) Play();
    }
    Simulate(Time::deltaTime);
}

void ParticleSystem::Emit(int count) {
    if (count <= 0 || !transform) return;
    SetUpdateIdle(false);
    const Vec3 origin = transform->Position();
    const float baseAngle = direction + transform->Rotation();
    const float scale = std::abs(transform->LossyScale().x);
    // Room for a whole burst at once, not grown particle by particle (and
    // still doubling for a steady stream).
    const auto most = static_cast<size_t>(std::max(maxParticles, 0));
    const size_t wanted = std::min(_particles.size() + static_cast<size_t>(count), most);
    if (wanted > _particles.capacity()) _particles.reserve(std::min(std::max(wanted, 2 * _particles.capacity()), most));
    for (int i = 0; i < count && static_cast<int>(_particles.size()) < maxParticles; ++i) {
        EmitOne(origin, baseAngle, scale);
    }
}

void ParticleSystem::EmitOne(Vec3 origin, float baseAngle, float scale) {
    Particle p;
    const float spread = std::clamp(spreadAngle, 0.0f, 360.0f);
    const float angle = (baseAngle + Random::Range(-spread * 0.5f, spread * 0.5f)) * kDegToRad;
    const Vec2 dir{std::cos(angle), std::sin(angle)};
    // Uniform over the disc: sqrt keeps the centre from crowding.
    const float r = radius > 0.0f ? radius * std::sqrt(Random::Value()) * scale : 0.0f;
    p.position = origin + Vec3(dir * r);
    p.velocity = dir * (Draw(startSpeed) * scale);
    p.lifetime = std::max(Draw(startLifetime), 1e-3f);
    p.size = std::max(Draw(startSize), 0.0f) * scale;
    p.rotation = Draw(startRotation);
    p.angularVelocity = Draw(angularVelocity);
    ApplyLook(p, startColor, EndColor(), endSizeFactor);
    _particles.push_back(p);
}

void ParticleSystem::ApplyAgedLooks() const {
    for (size_t i = 0; i < _agedLooks; ++i) ApplyLook(_particles[i], _agedStart, _agedEnd, _agedEndSizeFactor);
    _agedLooks = 0;
}

void ParticleSystem::Simulate(float dt) {
    if (dt < 0.0f) dt = 0.0f;

    // Age what is already out first, so new particles start at age 0.
    if (!_particles.empty()) {
        const float keep = damping > 0.0f ? std::exp(-damping * dt) : 1.0f;
        bool anySpent = false;
        for (Particle& p : _particles) {
            p.age += dt;
            // A spent one is dropped below; where it would have moved to is never seen.
            if (p.age >= p.lifetime) {
                anySpent = true;
                continue;
            }
            p.velocity *= keep;
            p.position += Vec3(p.velocity * dt);
            p.rotation += p.angularVelocity * dt;
        }
        if (anySpent) std::erase_if(_particles, [](const Particle& p) { return p.age >= p.lifetime; });
        // Their looks follow from their ages: worked out when someone looks.
        _agedLooks = _particles.size();
        _agedStart = startColor;
        _agedEnd = EndColor();
        _agedEndSizeFactor = endSizeFactor;
    }

    if (!_playing) return;
    if (_emitting) {
        const float cycle = std::max(duration, 1e-3f);
        float remaining = dt;
        // A long frame may cross several cycles of a looping system.
        for (int guard = 0; guard < 64; ++guard) {
            if (_burstPending) {
                _burstPending = false;
                Emit(burstCount);
            }
            const float step = std::min(remaining, cycle - time);
            _emitDebt += std::max(rateOverTime, 0.0f) * step;
            if (_emitDebt >= 1.0f) {
                const int n = static_cast<int>(_emitDebt);
                _emitDebt -= static_cast<float>(n);
                Emit(n);
            }
            time += step;
            remaining -= step;
            if (time < cycle) break;
            if (!loop) {
                time = cycle;
                _emitting = false;
                break;
            }
            time = 0.0f;
            _burstPending = true;
            if (remaining <= 0.0f) break;
        }
    }
    if (!_emitting && _particles.empty()) {
        _playing = false;
    }
}

}  // namespace engine
