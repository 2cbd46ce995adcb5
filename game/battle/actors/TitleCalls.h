#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/ParticleSystem.h"
#include "game/battle/actors/ActorEffects.h"
#include "game/battle/actors/ExplosionTypes.h"
#include "game/battle/board/Title.h"
#include "game/core/Consts.h"
#include "game/core/ObjectPooler.h"

#include <algorithm>

namespace game {

// The controller operations the actors call that the controller's header
// does not declare yet (the stage clear, the enemy list clean-up and the
// explosion). Each call goes to the controller's own operation as soon as
// it is declared there; until then the same steps run here on the
// controller's public fields.
class TitleCalls {
public:
    TitleCalls() = delete;

    template <class T = Title>
    static void FlushEnemyList(T& title) {
        if constexpr (requires { title.FlushEnemyList(); }) {
            title.FlushEnemyList();
        } else {
            std::erase_if(title.EnemyList, [](const engine::Handle<engine::GameObject>& entry) {
                return !entry || entry->IsDestroying();
            });
        }
    }

    template <class T = Title>
    static void NoSmallEnemiesLeft(T& title) {
        if constexpr (requires { title.NoSmallEnemiesLeft(); }) {
            title.NoSmallEnemiesLeft();
        } else {
            ++title.CurrentStage;
            engine::Prefs::SetInt(Consts::Key_CurrentStage, title.CurrentStage);
            title.StartNextStage();
        }
    }

    template <class T = Title>
    static engine::GameObject* AddExplosion(T& title, engine::Transform& tf, ExplosionTypes type) {
        if constexpr (requires { title.AddExplosion(tf, type); }) {
            return title.AddExplosion(tf, type);
        } else {
            const engine::Template* original = ExplosionTemplate(title, type);
            ObjectPooler* pool = title.Pool.Get();
            engine::GameObject* obj = pool && original ? pool->GetPooledObject(original, tf, 1.0f) : nullptr;
            if (!obj) return nullptr;
            obj->transform.localScale = {0.3f, 0.3f, 0.3f};
            if (auto* particles = obj->GetComponent<engine::ParticleSystem>()) particles->Play();
            ActorEffects::PlayOwnSound(*obj);
            obj->transform.SetPosition(tf.Position());
            return obj;
        }
    }

    // The controller's template field of an explosion type.
    template <class T = Title>
    static const engine::Template* ExplosionTemplate(const T& title, ExplosionTypes type) {
        switch (type) {
            case ExplosionTypes::FireBall: return title.FireBallExplosion;
            case ExplosionTypes::Particle: return title.ParticleExplosion;
            case ExplosionTypes::Rocket: return title.RocketExplosion;
            case ExplosionTypes::Ground: return title.GroundExplosion;
        }
        return nullptr;
    }
};

}  // namespace game
