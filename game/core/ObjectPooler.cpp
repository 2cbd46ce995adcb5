#include "game/core/ObjectPooler.h"

#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/core/Tween.h"

#include <algorithm>
#include <bit>
#include <string>
#include <string_view>

namespace game {

namespace {

// Whether `name` holds `templateName` directly followed by "(Clone)", found
// without building the joined text: the pool is asked for effects many
// times a second.
bool NamesCopyOf(std::string_view name, std::string_view templateName) {
    constexpr std::string_view clone = "(Clone)";
    for (size_t at = name.find(templateName); at != std::string_view::npos; at = name.find(templateName, at + 1)) {
        if (name.substr(at + templateName.size()).starts_with(clone)) return true;
    }
    return false;
}

}  // namespace

// Tells the pool when its copy sleeps, wakes or goes. Sleeping is heard
// whenever the copy stops being active in the hierarchy; a copy asleep by
// itself under a sleeping pool keeps its mark, as it may be free.
class PooledCopy : public engine::Behaviour {
public:
    engine::Handle<ObjectPooler> pool;
    size_t row = 0;
    size_t index = 0;

    void OnEnable() override { Tell(false); }
    void OnDisable() override { Tell(true); }
    void OnDestroy() override { Tell(false); }

private:
    void Tell(bool free) {
        if (ObjectPooler* p = pool.Get()) p->MarkFree(row, index, free);
    }
};

void ObjectPooler::FreeCopies::Set(size_t i) {
    const size_t w = i / 64;
    if (w >= _words.size()) {
        _words.resize(w + 1, 0);
        _nonEmpty.resize(w / 64 + 1, 0);
    }
    _words[w] |= uint64_t{1} << (i % 64);
    _nonEmpty[w / 64] |= uint64_t{1} << (w % 64);
}

void ObjectPooler::FreeCopies::Clear(size_t i) {
    const size_t w = i / 64;
    if (w >= _words.size()) return;
    _words[w] &= ~(uint64_t{1} << (i % 64));
    if (_words[w] == 0) _nonEmpty[w / 64] &= ~(uint64_t{1} << (w % 64));
}

size_t ObjectPooler::FreeCopies::Next(size_t from) const {
    size_t w = from / 64;
    if (w >= _words.size()) return npos;
    if (const uint64_t here = _words[w] & (~uint64_t{0} << (from % 64))) return w * 64 + std::countr_zero(here);
    // The words after: found through the summary, 64 words at a time.
    ++w;
    for (size_t s = w / 64; s < _nonEmpty.size(); ++s) {
        uint64_t summary = _nonEmpty[s];
        if (s == w / 64) summary &= (w % 64 == 0) ? ~uint64_t{0} : (~uint64_t{0} << (w % 64));
        if (summary) {
            const size_t word = s * 64 + std::countr_zero(summary);
            return word * 64 + std::countr_zero(_words[word]);
        }
    }
    return npos;
}

void ObjectPooler::MarkFree(size_t row, size_t index, bool free) {
    if (row >= _free.size()) return;
    if (free) {
        _free[row].Set(index);
    } else {
        _free[row].Clear(index);
    }
}

ObjectPooler::ParticleControl ObjectPooler::Particles = {
    [](engine::GameObject& o) { return o.GetComponent<engine::ParticleSystem>() != nullptr; },
    [](engine::GameObject& o) {
        auto* particles = o.GetComponent<engine::ParticleSystem>();
        if (particles->IsPlaying()) particles->Stop(true);
        particles->time = 0;
        particles->Play();
    },
    [](engine::GameObject& o) { o.GetComponent<engine::ParticleSystem>()->Clear(true); },
};

void ObjectPooler::Awake() {
    Instance = this;
    pooledObjectsList.clear();
    pooledObjects = nullptr;
    positions.clear();
    _free.clear();
    _releases.clear();
    for (int i = 0; i < static_cast<int>(itemsToPool.size()); ++i) ObjectPoolItemToPooledObject(i);
}

bool ObjectPooler::IsRow(int index) const {
    return index >= 0 && static_cast<size_t>(index) < itemsToPool.size() &&
           static_cast<size_t>(index) < pooledObjectsList.size() && static_cast<size_t>(index) < positions.size();
}

engine::GameObject* ObjectPooler::MakeCopy(const engine::Template& objectToPool, size_t row, size_t index) {
    engine::GameObject* copy = engine::Instantiate(objectToPool);
    copy->SetActive(false);
    copy->transform.SetParent(&gameObject->transform);
    auto* marker = copy->AddComponent<PooledCopy>();
    marker->pool = this;
    marker->row = row;
    marker->index = index;
    MarkFree(row, index, true);
    return copy;
}

void ObjectPooler::ObjectPoolItemToPooledObject(int index) {
    // Rows are filled once each, in row order, so list i stays row i's.
    if (index < 0 || static_cast<size_t>(index) >= itemsToPool.size() ||
        static_cast<size_t>(index) != pooledObjectsList.size()) {
        engine::Log::Error("pool: row {} cannot be filled ({} rows, {} filled)", index, itemsToPool.size(),
                           pooledObjectsList.size());
        return;
    }
    const ObjectPoolItem& item = itemsToPool[static_cast<size_t>(index)];
    const auto row = static_cast<size_t>(index);
    _free.resize(row + 1);
    _releases.resize(row + 1);
    CopyList copies;
    if (item.objectToPool) {
        for (int i = 0; i < item.amountToPool; ++i) {
            copies.emplace_back(MakeCopy(*item.objectToPool, row, copies.size()));
        }
    } else {
        // Kept as an empty row so the rows still line up; it is never matched.
        engine::Log::Error("pool: row {} has no template", index);
    }
    pooledObjectsList.push_back(std::move(copies));
    pooledObjects = &pooledObjectsList.back();
    positions.push_back(0);
}

int ObjectPooler::AddObject(const engine::Template* objectToPool, int amount, bool expand) {
    const int index = static_cast<int>(itemsToPool.size());
    itemsToPool.emplace_back(objectToPool, amount, expand);
    ObjectPoolItemToPooledObject(index);
    return index;
}

ObjectPooler::CopyList& ObjectPooler::GetAllPooledObjects(int index) {
    return pooledObjectsList.at(static_cast<size_t>(index));
}

engine::GameObject* ObjectPooler::GetPooledObject(const engine::Template* objectToPool, const engine::Transform& tf,
                                                  float disableTime) {
    if (!objectToPool) {
        engine::Log::Error("pool: asked for a copy of no template");
        return nullptr;
    }
    // Copies carry their template's name followed by "(Clone)". A row is
    // known by the name of its first copy that still exists.
    int found = -1;
    for (size_t row = 0; row < pooledObjectsList.size() && found < 0; ++row) {
        for (const auto& copy : pooledObjectsList[row]) {
            if (!copy) continue;
            if (NamesCopyOf(copy->name, objectToPool->Name())) found = static_cast<int>(row);
            break;
        }
    }
    if (found < 0) found = AddObject(objectToPool, 1, true);
    return GetPooledObject(found, tf, disableTime);
}

engine::GameObject* ObjectPooler::GetPooledObject(const engine::Template* objectToPool, const engine::Transform* tf,
                                                  float disableTime) {
    if (!tf) {
        engine::Log::Error("pool: asked for a copy at no transform");
        return nullptr;
    }
    return GetPooledObject(objectToPool, *tf, disableTime);
}

engine::GameObject* ObjectPooler::GetPooledObject(int index, const engine::Transform* tf, float disableTime) {
    if (!tf) {
        engine::Log::Error("pool: asked for a copy at no transform");
        return nullptr;
    }
    return GetPooledObject(index, *tf, disableTime);
}

engine::GameObject* ObjectPooler::GetPooledObject(int index, const engine::Transform& tf, float disableTime) {
    if (!IsRow(index)) {
        engine::Log::Error("pool: row {} does not exist", index);
        return nullptr;
    }
    const auto row = static_cast<size_t>(index);
    CopyList& copies = pooledObjectsList[row];
    const int count = static_cast<int>(copies.size());

    // The first free copy from the stored start up to the end, no
    // wrapping: copies before the start wait for a later request.
    engine::GameObject* chosen = nullptr;
    size_t chosenIndex = 0;
    FreeCopies& free = _free[row];
    for (size_t i = free.Next(static_cast<size_t>(std::max(positions[row], 0))); i < copies.size();
         i = free.Next(i + 1)) {
        engine::GameObject* copy = copies[i].Get();
        // A copy destroyed by someone else is never handed out again.
        if (!copy) {
            free.Clear(i);
            continue;
        }
        if (copy->ActiveSelf()) {
            // Awake after all; unmarked unless its pool sleeps, when waking
            // again will not be heard.
            if (copy->ActiveInHierarchy()) free.Clear(i);
            continue;
        }
        chosen = copy;
        chosenIndex = i;
        positions[row] = (static_cast<int>(i) == count - 1) ? 0 : static_cast<int>(i);
        break;
    }
    const ObjectPoolItem& item = itemsToPool[row];
    if (!chosen && item.shouldExpand && item.objectToPool) {
        chosenIndex = copies.size();
        chosen = MakeCopy(*item.objectToPool, row, chosenIndex);
        copies.emplace_back(chosen);
    }
    if (!chosen) return nullptr;

    chosen->transform.SetPosition(tf.Position());
    chosen->transform.SetRotation(tf.Rotation());
    chosen->SetActive(true);
    RestartParticles(*chosen);

    // The copy goes back to sleep after disableTime of game time, even when
    // that is 0 (then at the next tween update).
    auto& releases = _releases[row];
    if (releases.size() < copies.size()) releases.resize(copies.size());
    releases[chosenIndex].Kill();
    // Tied to the copy, so the plain pointer is never used after it is gone
    // (and fits the callback without an allocation).
    releases[chosenIndex] = engine::Tween::DelayedCall(disableTime, [chosen] { Release(chosen); }).SetTarget(chosen);

    // Applied to the scale the copy has now, so it compounds over reuses;
    // callers that need a definite size set it after the hand-out.
    chosen->transform.localScale *= HandOutScale;
    return chosen;
}

void ObjectPooler::RestartParticles(engine::GameObject& copy) {
    if (!Particles.Has || !Particles.Restart || !Particles.Has(copy)) return;
    Particles.Restart(copy);
    // Only direct children, and only when the copy itself has particles.
    for (engine::Transform* child : copy.transform.Children()) {
        if (Particles.Has(*child->gameObject)) Particles.Restart(*child->gameObject);
    }
}

void ObjectPooler::Release(const engine::Handle<engine::GameObject>& copy) {
    engine::GameObject* object = copy.Get();
    if (!object) return;
    if (Particles.Has && Particles.Clear && Particles.Has(*object)) Particles.Clear(*object);
    object->SetActive(false);
}

}  // namespace game
