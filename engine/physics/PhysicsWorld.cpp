#include "engine/physics/PhysicsWorld.h"

#include "engine/core/BitCast.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/detail/Box2DConvert.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

// Box2D 2.4 times every island of every step for its profile (b2Profile),
// which nothing here reads: seven clock reads per island, and every zombie
// standing apart from the crowd is an island of its own. These definitions
// take the place of the library's own (b2_timer.cpp): a shared libbox2d
// calls them through its symbol table, so the program's copy wins, and a
// static one (the browser's, or the desktop's compiled from Box2D's source)
// never pulls in its timer, as nothing is left undefined for it. Profile
// times read as zero; the simulation is untouched.
b2Timer::b2Timer() = default;
void b2Timer::Reset() {}
float b2Timer::GetMilliseconds() const { return 0.0f; }

namespace engine {

namespace {

PhysicsWorld* gCurrent = nullptr;

using box2d::ToBox2D;

Collider2D* ColliderOf(b2Fixture* fixture) {
    return reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer);
}

// The rigidbody owning a body; nullptr for a collider's own static body.
Rigidbody2D* OwnerOf(b2Body* body) { return reinterpret_cast<Rigidbody2D*>(body->GetUserData().pointer); }

// Box2D takes the room for its contacts from the heap 16 KB at a time, each
// time a battle first touches more pairs at once than ever before: in the
// middle of a frame's step. The room for a late battle's contacts is taken
// when the world is made instead. Box2D makes contacts only in a step, so
// blocks of their size are taken another way, as the proxy lists of chain
// fixtures on a disabled body (one that never reaches the broad phase), and
// given back at once: the world is left as it was but for its free blocks.
constexpr int ReservedContacts = 512;

void ReserveContactRoom(b2World& world, int contacts) {
    // A list of proxies as long as a contact, which Box2D rounds up to the
    // same block size (its sizes go by 32 bytes there, a proxy's size).
    constexpr int children = static_cast<int>((sizeof(b2Contact) + sizeof(b2FixtureProxy) - 1) / sizeof(b2FixtureProxy));
    b2Vec2 vertices[children + 1];
    for (int i = 0; i <= children; ++i) vertices[i].Set(static_cast<float>(i), 0.0f);
    b2ChainShape chain;
    chain.CreateChain(vertices, children + 1, vertices[0], vertices[children]);
    b2BodyDef def;
    def.enabled = false;
    b2Body* holder = world.CreateBody(&def);
    for (int i = 0; i < contacts; ++i) holder->CreateFixture(&chain, 0.0f);
    world.DestroyBody(holder);
}

// The walks below go over every body or collider of the world, and those
// (and the objects, transforms and Box2D bodies they lead to) lie all over
// the heap: at ten thousand of them nearly every one is a cache miss.
// Asking for the ones a few places further down the list while working on
// this one lets those misses overlap rather than come one after another.
// Two stages: the component itself 2 * Ahead places on, and what it points
// to Ahead places on, by when the component has arrived.
constexpr size_t Ahead = 8;

void Fetch(const void* p, int lines = 1) {
    const auto* bytes = static_cast<const char*>(p);
    for (int i = 0; i < lines; ++i) __builtin_prefetch(bytes + 64 * i);
}

// Fetches for the walk over `list` at place `i`; `deps(item)` fetches what
// an item leads to.
template <class T, class Deps>
void FetchAhead(const std::vector<T*>& list, size_t i, int lines, Deps&& deps) {
    if (i + 2 * Ahead < list.size()) Fetch(list[i + 2 * Ahead], lines);
    if (i + Ahead < list.size()) deps(*list[i + Ahead]);
}

bool TakesPart(const Behaviour& b) {
    return !b.IsDestroying() && b.gameObject && !b.gameObject->IsDestroying() && b.IsActiveAndEnabled();
}

// Moves `body` to the transform when the transform moved since `last*`.
void Follow(b2Body& body, const Transform& transform, Vec2& lastPosition, float& lastRotation) {
    const Vec2 p = transform.Position().XY();
    const float r = transform.Rotation();
    if (p == lastPosition && r == lastRotation) return;
    body.SetTransform(b2Vec2(p.x, p.y), r * box2d::DegToRad);
    lastPosition = p;
    lastRotation = r;
}

}  // namespace

struct PhysicsWorld::Impl final : b2ContactListener, b2ContactFilter {
    enum class Kind { Enter, Stay, Trigger };

    // Plain pointers: a collider that leaves the simulation while events
    // are pending clears itself from them (see Forget), so no event needs a
    // handle of its own.
    struct Event {
        Collider2D* a = nullptr;
        Collider2D* b = nullptr;
        Kind kind = Kind::Enter;
        Vec2 point{};
        Vec2 normal{};  // from a towards b
    };

    // A probe that began to overlap another collider at this step.
    struct ProbeHit {
        Collider2D* probe;
        Collider2D* other;
        Vec2 probeCentre;
        Vec2 otherCentre;
    };

    // A shape on a dynamic body, as the probes see it this step (its box
    // and circle are kept apart, in Direct).
    struct Target {
        const b2Shape* shape;
        const b2Body* body;
        Collider2D* collider;
        const Transform* transform;
        ObjectId id;
        int depth;  // of its transform below the root, for Related
        bool circle;
    };

    // The dynamic shapes' boxes sorted into a uniform grid, so every probe
    // of a large battle looks only at the cells its box covers: one pass
    // for all of them instead of one tree query each.
    struct Grid {
        std::vector<b2AABB> boxes;  // the targets' boxes, in their order
        std::vector<int> cellStart;  // targets of cell k: items[cellStart[k] .. cellStart[k + 1])
        std::vector<int> items;
        std::vector<int> cursor;
        std::vector<uint32_t> seen;  // per target: the last probe that looked at it
        struct Span {
            int x0, x1, y0, y1;
        };
        std::vector<Span> spans;  // per target: the columns and rows of its cells
        uint32_t visit = 0;
        b2Vec2 origin{0.0f, 0.0f};
        float inverseCell = 1.0f;
        int columns = 0;
        int rows = 0;

        int Column(float x) const { return std::clamp(static_cast<int>((x - origin.x) * inverseCell), 0, columns - 1); }
        int Row(float y) const { return std::clamp(static_cast<int>((y - origin.y) * inverseCell), 0, rows - 1); }

        // The grid's lists follow the crowd up and down from step to step:
        // grown by doubling, a crowd that creeps up to a new high does not
        // take new storage at every step that passes the old one.
        template <class T>
        static void Fit(std::vector<T>& list, size_t size) {
            if (size > list.capacity()) list.reserve(std::max(size, 2 * list.capacity()));
        }

        void Build() {
            columns = rows = 0;
            items.clear();
            cellStart.clear();
            if (boxes.empty()) return;
            b2AABB bounds = boxes[0];
            float extent = 0.0f;
            for (const b2AABB& box : boxes) {
                bounds.Combine(box);
                extent += std::max(box.upperBound.x - box.lowerBound.x, box.upperBound.y - box.lowerBound.y);
            }
            const auto n = static_cast<float>(boxes.size());
            const float width = bounds.upperBound.x - bounds.lowerBound.x;
            const float height = bounds.upperBound.y - bounds.lowerBound.y;
            // Cells about twice a shape across, and never many more cells
            // than shapes, however spread out they stand.
            float cell = std::max(2.0f * extent / n, 1e-3f);
            cell = std::max(cell, std::sqrt(width * height / (4.0f * n)));
            inverseCell = 1.0f / cell;
            origin = bounds.lowerBound;
            columns = std::max(1, static_cast<int>(width * inverseCell) + 1);
            rows = std::max(1, static_cast<int>(height * inverseCell) + 1);
            const auto cells = static_cast<size_t>(columns) * static_cast<size_t>(rows);
            Fit(cellStart, cells + 1);
            cellStart.assign(cells + 1, 0);
            // Each box's cells, worked out once for both passes.
            Fit(spans, boxes.size());
            spans.resize(boxes.size());
            for (size_t i = 0; i < boxes.size(); ++i) {
                const b2AABB& box = boxes[i];
                Span& span = spans[i];
                span = {Column(box.lowerBound.x), Column(box.upperBound.x), Row(box.lowerBound.y), Row(box.upperBound.y)};
                for (int y = span.y0; y <= span.y1; ++y) {
                    for (int x = span.x0; x <= span.x1; ++x) {
                        ++cellStart[static_cast<size_t>(y) * static_cast<size_t>(columns) + static_cast<size_t>(x) + 1];
                    }
                }
            }
            for (size_t k = 0; k < cells; ++k) cellStart[k + 1] += cellStart[k];
            Fit(items, static_cast<size_t>(cellStart[cells]));
            items.resize(static_cast<size_t>(cellStart[cells]));
            Fit(cursor, cells);
            cursor.assign(cellStart.begin(), cellStart.end() - 1);
            for (size_t i = 0; i < boxes.size(); ++i) {
                const Span& span = spans[i];
                for (int y = span.y0; y <= span.y1; ++y) {
                    for (int x = span.x0; x <= span.x1; ++x) {
                        items[static_cast<size_t>(cursor[static_cast<size_t>(y) * static_cast<size_t>(columns) + static_cast<size_t>(x)]++)] = static_cast<int>(i);
                    }
                }
            }
            Fit(seen, boxes.size());
            seen.assign(boxes.size(), 0);
            visit = 0;
        }

        // Calls `visitTarget(index)` once for every target whose box meets `box`.
        template <class Visit>
        void Query(const b2AABB& box, Visit&& visitTarget) {
            if (columns == 0) return;
            if (box.upperBound.x < origin.x || box.upperBound.y < origin.y) return;
            ++visit;
            for (int y = Row(box.lowerBound.y); y <= Row(box.upperBound.y); ++y) {
                const size_t rowStart = static_cast<size_t>(y) * static_cast<size_t>(columns);
                for (int x = Column(box.lowerBound.x); x <= Column(box.upperBound.x); ++x) {
                    const size_t k = rowStart + static_cast<size_t>(x);
                    for (int at = cellStart[k]; at < cellStart[k + 1]; ++at) {
                        const auto i = static_cast<size_t>(items[static_cast<size_t>(at)]);
                        if (seen[i] == visit) continue;
                        seen[i] = visit;
                        if (b2TestOverlap(box, boxes[i])) visitTarget(i);
                    }
                }
            }
        }
    };

    b2World world{b2Vec2(0.0f, 0.0f)};
    std::vector<Rigidbody2D*> bodies;
    // Per body, in the list's order: whether it is parked, so a walk that
    // has nothing to do for parked bodies does not visit them.
    std::vector<uint8_t> parkedFlags;
    std::vector<Collider2D*> colliders;
    std::vector<Collider2D*> probes;  // the colliders tested by TestProbes
    std::vector<ProbeHit> probeBegun;
    std::vector<Target> targets;  // the first targetCount of them, this step's
    size_t targetCount = 0;
    const Transform* targetRoot = nullptr;  // the root above every target, if they share one
    // Bumped whenever a body in Box2D or a shape on one comes or goes, a
    // body changes its type or such a body its place in the list (probes
    // and parked bodies are never targets): the targets gathered at a step
    // stand for the next one while neither this nor the hierarchy changed.
    uint64_t structure = 1;
    uint64_t gatheredStructure = 0;
    uint64_t gatheredHierarchy = 0;
    std::vector<size_t> candidates;  // targets whose boxes meet a probe's
    std::vector<const Transform*> probeChain;  // a probe's transform and its ancestors
    std::vector<ObjectId> metIds;              // a probe's overlaps at this step, as they are listed
    std::vector<std::pair<ObjectId, size_t>> lastTouching;  // a long list of the last step's, sorted
    // The targets' boxes and circles as plain arrays, for a pass over all
    // of them per probe, whole blocks of four.
    struct Direct {
        static constexpr size_t Block = 4;
        std::vector<float> lowerX, lowerY, upperX, upperY, centreX, centreY, radius;
        std::vector<int32_t> shape;   // all bits set for a shape other than a circle

        size_t padded = 0;  // the targets and the tail of their last block

        static size_t Padded(size_t count) { return (count + Block - 1) / Block * Block; }
        // Room for `count` targets.
        void Fit(size_t count) {
            const size_t size = Padded(count);
            if (shape.size() >= size) return;
            for (auto* list : {&lowerX, &lowerY, &upperX, &upperY, &centreX, &centreY, &radius}) list->resize(size);
            shape.resize(size);
        }
        void Set(size_t i, const b2AABB& box, b2Vec2 centre, float r, bool circle) {
            lowerX[i] = box.lowerBound.x;
            lowerY[i] = box.lowerBound.y;
            upperX[i] = box.upperBound.x;
            upperY[i] = box.upperBound.y;
            centreX[i] = centre.x;
            centreY[i] = centre.y;
            radius[i] = r;
            shape[i] = circle ? 0 : -1;
        }
        // The tail up to a whole block: circles at no place (NaN), which
        // meet nothing.
        void Pad(size_t count) {
            const float nowhere = std::numeric_limits<float>::quiet_NaN();
            b2AABB none;
            none.lowerBound.Set(nowhere, nowhere);
            none.upperBound.Set(nowhere, nowhere);
            padded = Padded(count);
            for (size_t i = count; i < padded; ++i) Set(i, none, b2Vec2(nowhere, nowhere), 0.0f, true);
        }
        b2AABB Box(size_t i) const {
            b2AABB box;
            box.lowerBound.Set(lowerX[i], lowerY[i]);
            box.upperBound.Set(upperX[i], upperY[i]);
            return box;
        }
        // The boxes of the targets (not of the padding), for the grid.
        void Boxes(std::vector<b2AABB>& boxes, size_t count) const {
            boxes.resize(count);
            for (size_t i = 0; i < count; ++i) boxes[i] = Box(i);
        }
    };
    Direct flat;
    Grid grid;
    // A solid pair touching at this step that did not begin at it, with
    // its colliders as Box2D's update left them at hand.
    struct Touch {
        b2Contact* contact;
        Collider2D* a;
        Collider2D* b;
    };
    // Reused from step to step so a running battle does not allocate.
    std::vector<b2Contact*> begun;
    // Noted while Box2D updates its contacts, in the order of its contact
    // list, so the stays need no second walk over every contact of the
    // world once the step is done.
    std::vector<Touch> lasting;
    std::vector<Event> events;
    bool delivering = false;
    // The tags colliders carry, one bit each; the last bit stands for every
    // tag past the table's end, about which nothing is kept.
    static constexpr size_t TagBits = 64;
    static constexpr uint64_t OverflowTag = uint64_t{1} << (TagBits - 1);
    std::vector<std::string> tags;

    Impl() {
        world.SetContactListener(this);
        world.SetContactFilter(this);
        // A sleeping body would not notice a static collider moved onto it by
        // game code, and zero gravity leaves little to save by sleeping.
        world.SetAllowSleeping(false);
        // Discrete collision, a rigidbody's usual default: nothing dynamic
        // here is fast enough to tunnel, and the time-of-impact pass against
        // every overlapping static collider (the girl, explosions) was a
        // fifth of a late battle's frame.
        world.SetContinuousPhysics(false);
        ReserveContactRoom(world, ReservedContacts);
    }

    // The body a collider rides on, kept both as a handle (for game code,
    // which may destroy it between steps) and as a plain pointer for the
    // physics world's own walks, which let go of a carrier as soon as it
    // takes no part.
    static void SetCarrier(Collider2D& c, Rigidbody2D* carrier) {
        c._rigidbody = carrier;
        c._carrier = carrier;
    }

    void SetParked(Rigidbody2D& rb, bool parked) {
        rb._parked = parked;
        parkedFlags[rb._index] = parked ? 1 : 0;
    }

    // Only notes the contact: game code must not run while Box2D is stepping.
    void BeginContact(b2Contact* contact) override { begun.push_back(contact); }

    // Box2D calls this for every solid contact that touches after its
    // update, right after BeginContact when the touch is new, and updates
    // every contact of the step (no body ever sleeps, and each contact has
    // a dynamic body), so these are exactly the solid touching pairs the
    // step ends with, in the order of its list.
    void PreSolve(b2Contact* contact, const b2Manifold*) override {
        if (!begun.empty() && begun.back() == contact) return;
        lasting.push_back({contact, ColliderOf(contact->GetFixtureA()), ColliderOf(contact->GetFixtureB())});
    }

    // A collider on a child of a moving object sits on a static body of its
    // own; it must not shove (or detect) the object it belongs to.
    static bool Related(const Transform& a, const Transform& b) { return a.IsChildOf(&b) || b.IsChildOf(&a); }

    bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
        if (!b2ContactFilter::ShouldCollide(fa, fb)) return false;
        return !Related(*ColliderOf(fa)->transform, *ColliderOf(fb)->transform);
    }

    // A circle's box, as b2CircleShape::ComputeAABB makes it.
    static b2AABB CircleBox(b2Vec2 centre, float radius) {
        b2AABB box;
        box.lowerBound.Set(centre.x - radius, centre.y - radius);
        box.upperBound.Set(centre.x + radius, centre.y + radius);
        return box;
    }

    // Whether no bound is infinite or NaN (x - x is 0 for every other x).
    static bool Finite(const b2AABB& box) {
        const b2Vec2 l = box.lowerBound;
        const b2Vec2 u = box.upperBound;
        return (l.x - l.x) + (l.y - l.y) + (u.x - u.x) + (u.y - u.y) == 0.0f;
    }

    // How far below the root of its tree `transform` stands, and that root.
    static int Depth(const Transform& transform, const Transform*& root) {
        int depth = 0;
        root = &transform;
        for (const Transform* t = transform.Parent(); t; t = t->Parent()) {
            ++depth;
            root = t;
        }
        return depth;
    }

    // The shapes on dynamic bodies, in the order of the bodies' list; false
    // when a box is not finite (which only the grid's query treats as it
    // always has).
    bool GatherTargets() {
        // Every shape in the world belongs to a registered collider: room
        // for all of them, written in place.
        const size_t room = colliders.size();
        if (targets.size() < room) targets.resize(room);
        Direct& d = flat;
        d.Fit(room);
        // The same shapes on the same bodies under the same hierarchy as at
        // the last step: only their places are read again, from the bodies,
        // without visiting the components and transforms they belong to.
        if (gatheredStructure == structure && gatheredHierarchy == Transform::HierarchyVersion()) {
            bool finite = true;
            for (size_t i = 0; i < targetCount; ++i) {
                if (i + Ahead < targetCount) {
                    Fetch(targets[i + Ahead].body, 2);
                    Fetch(targets[i + Ahead].shape);
                }
                const Target& t = targets[i];
                finite = PlaceTarget(i, t, t.body->GetTransform()) && finite;
            }
            d.Pad(targetCount);
            return finite;
        }
        gatheredStructure = structure;
        gatheredHierarchy = Transform::HierarchyVersion();
        size_t count = 0;
        targetRoot = nullptr;
        bool finite = true;
        for (size_t i = 0; i < bodies.size(); ++i) {
            FetchAhead(bodies, i, 2, [](const Rigidbody2D& next) {
                if (next._body) Fetch(next._body, 2);
            });
            Rigidbody2D* rb = bodies[i];
            b2Body* body = rb->_body;
            if (!body || body->GetType() != b2_dynamicBody || !body->IsEnabled()) continue;
            const b2Transform& xf = body->GetTransform();
            for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
                const b2Shape* shape = f->GetShape();
                Collider2D* collider = ColliderOf(f);
                const Transform* transform = collider->transform;
                const bool circle = shape->GetType() == b2Shape::e_circle;
                const Transform* root = nullptr;
                const int depth = Depth(*transform, root);
                // A crowd usually hangs from one object (its pool).
                if (count == 0) targetRoot = root;
                if (root != targetRoot) targetRoot = nullptr;
                assert(count < room);
                targets[count] = {shape, body, collider, transform, collider->Id(), depth, circle};
                finite = PlaceTarget(count, targets[count], xf) && finite;
                ++count;
            }
        }
        targetCount = count;
        d.Pad(count);
        return finite;
    }

    // Target `i`'s box and circle as its body `xf` places them, into the
    // flat arrays; false when the box is not finite.
    bool PlaceTarget(size_t i, const Target& t, const b2Transform& xf) {
        b2AABB box;
        b2Vec2 centre(0.0f, 0.0f);
        float radius = 0.0f;
        if (t.circle) {
            const auto* c = static_cast<const b2CircleShape*>(t.shape);
            centre = b2Mul(xf, c->m_p);
            radius = c->m_radius;
            box = CircleBox(centre, radius);
        } else {
            t.shape->ComputeAABB(&box, xf, 0);
            for (int32 child = 1; child < t.shape->GetChildCount(); ++child) {
                b2AABB more;
                t.shape->ComputeAABB(&more, xf, child);
                box.Combine(more);
            }
        }
        flat.Set(i, box, centre, radius, t.circle);
        return Finite(box);
    }

    // The turn of a probe without a body: an explosion stands at one angle
    // for its whole life, so its sine and cosine are worked out once.
    static b2Rot ProbeTurn(Collider2D& c, float angle) {
        const auto bits = BitCast<uint32_t>(angle);
        if (!c._probeTurnKnown || bits != c._probeAngle) {
            const b2Rot q(angle);
            c._probeSin = q.s;
            c._probeCos = q.c;
            c._probeAngle = bits;
            c._probeTurnKnown = true;
        }
        b2Rot q;
        q.s = c._probeSin;
        q.c = c._probeCos;
        return q;
    }

    // A battle of a few dozen shapes is tested probe by shape, box against
    // box, faster than the grid is built; larger ones go through the grid.
    static constexpr size_t DirectPairs = 4096;
    // Up to this many overlaps a probe's last ones are searched one by one.
    static constexpr size_t ShortTouching = 32;

    // Tests every probe where Box2D would test a sensor: at the start of the
    // step, against the shapes on dynamic bodies as they stand. An overlap
    // not there at the last step begins now; one that ended is forgotten, so
    // it can begin again.
    void TestProbes() {
        probeBegun.clear();
        if (probes.empty()) return;
        const bool finite = GatherTargets();
        const size_t count = targetCount;
        const bool direct = finite && probes.size() * count <= DirectPairs;
        // The flat pass writes a place for every lane of its last block.
        candidates.resize(flat.padded);
        metIds.resize(count);
        bool built = false;
        for (size_t at = 0; at < probes.size(); ++at) {
            // The whole collider (its radius is at its end), its transform
            // and the body that carries it.
            FetchAhead(probes, at, 4, [](const Collider2D& next) {
                Fetch(next.transform, 2);
                if (next._carrier) Fetch(next._carrier, 3);
            });
            Collider2D* c = probes[at];
            // Sync has just taken out every probe that takes no part.
            assert(TakesPart(*c));
            // (Sync has just taken out every probe whose carrier takes no
            // part, so the carrier is live and its handle need not be asked.)
            Rigidbody2D* carrier = c->_carrier;
            const b2Body* own = carrier ? carrier->_body : nullptr;
            if (carrier && !carrier->IsSimulated()) continue;
            const Transform& transform = *c->transform;
            b2Transform xf;
            // A parked carrier turns at every step (a spinning projectile):
            // its sine and cosine are worked out only when a shape off its
            // centre or a target other than a circle needs them.
            bool turnKnown = true;
            if (own) {
                xf = own->GetTransform();
            } else if (carrier) {
                xf.p.Set(carrier->_parkedPosition.x, carrier->_parkedPosition.y);
                xf.q.SetIdentity();
                turnKnown = false;
            } else {
                const Vec2 p = transform.Position().XY();
                xf.p.Set(p.x, p.y);
                xf.q = ProbeTurn(*c, transform.Rotation() * box2d::DegToRad);
            }
            const auto knowTurn = [&] {
                if (turnKnown) return;
                xf.q.Set(carrier->_parkedAngle);
                turnKnown = true;
            };
            b2CircleShape shape;
            c->ProbeShape(shape);
            if (shape.m_p.x != 0.0f || shape.m_p.y != 0.0f) knowTurn();
            const b2Vec2 centre = b2Mul(xf, shape.m_p);
            const b2AABB box = CircleBox(centre, shape.m_radius);
            const Transform* root = nullptr;
            const int depth = Depth(transform, root);
            // A probe in a tree of its own is related to none of the
            // targets, and its body, if any, is not a dynamic one.
            const bool apart = targetRoot != nullptr && root != targetRoot && (!own || own->GetType() != b2_dynamicBody);
            if (!apart) {
                probeChain.clear();
                for (const Transform* t = &transform; t; t = t->Parent()) probeChain.push_back(t);
            }
            // Related(transform, *target.transform), from the depths: an
            // ancestor of one stands in the other's chain at its own depth.
            const auto related = [&](const Target& target) {
                if (target.depth <= depth) return probeChain[static_cast<size_t>(depth - target.depth)] == target.transform;
                const Transform* up = target.transform;
                for (int k = target.depth - depth; k > 0; --k) up = up->Parent();
                return up == &transform;
            };
            // Whether the shapes of probe and target `i` overlap, given that
            // their boxes do.
            const auto overlaps = [&](size_t i) {
                const Target& t = targets[i];
                if (t.circle) {
                    // Two circles: their centres' distance, without Box2D's
                    // general distance algorithm (with its tolerance).
                    const b2Vec2 d = b2Vec2(flat.centreX[i], flat.centreY[i]) - centre;
                    const float reach = shape.m_radius + flat.radius[i] + 10.0f * b2_epsilon;
                    return b2Dot(d, d) < reach * reach;
                }
                knowTurn();
                for (int32 child = 0; child < t.shape->GetChildCount(); ++child) {
                    if (b2TestOverlap(&shape, 0, t.shape, child, xf, t.body->GetTransform())) return true;
                }
                return false;
            };
            Touching touch(*this, *c, {centre.x, centre.y});
            if (direct && Finite(box)) {
                size_t* found = candidates.data();
                const size_t n = MarkDirect(box, centre, shape.m_radius, found);
                for (size_t k = 0; k < n; ++k) {
                    const size_t i = found[k];
                    const Target& t = targets[i];
                    if (!apart && (t.body == own || related(t))) continue;
                    // A circle's distance is already part of the mark.
                    if (t.circle || overlaps(i)) touch.Met(i);
                }
            } else {
                if (!built) {
                    flat.Boxes(grid.boxes, count);
                    grid.Build();
                    built = true;
                }
                size_t n = 0;
                grid.Query(box, [&](size_t i) { candidates[n++] = i; });
                // In the order the shapes were listed, whatever cells they
                // were found in, so runs repeat.
                if (n > 1) std::sort(candidates.begin(), candidates.begin() + static_cast<std::ptrdiff_t>(n));
                for (size_t k = 0; k < n; ++k) {
                    const size_t i = candidates[k];
                    const Target& t = targets[i];
                    if (!apart && (t.body == own || related(t))) continue;
                    if (overlaps(i)) touch.Met(i);
                }
            }
            touch.End();
        }
    }

    // A probe's overlaps of this step, one by one in the order of the
    // targets, against the last step's, kept as the ids of the other
    // colliders in the order they were met. An id names one collider for
    // the whole run, so one found there is the same collider still
    // overlapping, and one destroyed since is simply not met again. Most
    // overlaps last many steps (an explosion covers the same crowd for its
    // whole life) and the shapes keep their order, so mostly each one
    // stands just after the one met before it.
    struct Touching {
        Impl& physics;
        Collider2D& probe;
        Vec2 centre;
        Collider2D::TouchList& last;
        ObjectId* ids;  // this step's, with room for every target
        size_t count = 0;
        size_t cursor = 0;
        bool same = true;     // so far, this step's list reads as the last one
        bool sorted = false;  // see WasTouching

        Touching(Impl& w, Collider2D& c, Vec2 at) : physics(w), probe(c), centre(at), last(c._touching), ids(w.metIds.data()) {}

        void Met(size_t i) {
            const ObjectId id = physics.targets[i].id;
            ids[count++] = id;
            if (cursor < last.size() && last[cursor] == id) {
                ++cursor;
                return;
            }
            Moved(i, id);
        }

        // Out of step with the last list: a meeting that begins now, or
        // one that lasts from further along the last list. Kept out of
        // line, so the usual case above stays small enough to inline.
        __attribute__((noinline)) void Moved(size_t i, ObjectId id) {
            same = false;
            if (physics.WasTouching(last, id, cursor, sorted)) return;
            const b2Vec2 otherCentre = physics.flat.Box(i).GetCenter();
            physics.probeBegun.push_back({&probe, physics.targets[i].collider, centre, {otherCentre.x, otherCentre.y}});
        }

        void End() {
            if (!same || count != last.size()) last.assign(ids, ids + count);
        }
    };

    // Whether `id` is in `last`; if so, `cursor` moves just past it. A long
    // list is searched in a sorted copy, made at the first search.
    bool WasTouching(const Collider2D::TouchList& last, ObjectId id, size_t& cursor, bool& sorted) {
        if (last.size() <= ShortTouching) {
            for (size_t j = 0; j < last.size(); ++j) {
                if (last[j] == id) {
                    cursor = j + 1;
                    return true;
                }
            }
            return false;
        }
        if (!sorted) {
            lastTouching.clear();
            for (size_t j = 0; j < last.size(); ++j) lastTouching.emplace_back(last[j], j);
            std::sort(lastTouching.begin(), lastTouching.end());
            sorted = true;
        }
        const auto it = std::lower_bound(lastTouching.begin(), lastTouching.end(), std::pair(id, size_t{0}));
        if (it == lastTouching.end() || it->first != id) return false;
        cursor = it->second + 1;
        return true;
    }

    // Lists in `found`, in order, the targets whose boxes meet `box`
    // (b2TestOverlap) and, for a circle, whose shape also meets the circle
    // at `centre`, in one pass over plain arrays, four targets at a time and
    // without a branch; returns how many. Each lane does the same float
    // operations as the one-target tests it stands for, so it comes to the
    // same answers.
    size_t MarkDirect(const b2AABB& box, b2Vec2 centre, float radius, size_t* found) {
        using Floats = float __attribute__((vector_size(16)));
        using Ints = int32_t __attribute__((vector_size(16)));
        static_assert(sizeof(Floats) == Direct::Block * sizeof(float));
        const auto load = [](const auto& list, size_t at) {
            using Lanes = std::conditional_t<std::is_same_v<typename std::decay_t<decltype(list)>::value_type, float>, Floats, Ints>;
            Lanes lanes;
            std::memcpy(&lanes, list.data() + at, sizeof lanes);
            return lanes;
        };
        const auto splat = [](float v) { return Floats{v, v, v, v}; };
        const Direct& d = flat;
        const Floats zero = splat(0.0f);
        const Floats upperX = splat(box.upperBound.x);
        const Floats upperY = splat(box.upperBound.y);
        const Floats lowerX = splat(box.lowerBound.x);
        const Floats lowerY = splat(box.lowerBound.y);
        const Floats centreX = splat(centre.x);
        const Floats centreY = splat(centre.y);
        const Floats ownRadius = splat(radius);
        const Floats reachExtra = splat(10.0f * b2_epsilon);
        size_t n = 0;
        for (size_t at = 0; at < d.padded; at += Direct::Block) {
            const Ints apart = (load(d.lowerX, at) - upperX > zero) | (load(d.lowerY, at) - upperY > zero) |
                               (lowerX - load(d.upperX, at) > zero) | (lowerY - load(d.upperY, at) > zero);
            const Floats dx = load(d.centreX, at) - centreX;
            const Floats dy = load(d.centreY, at) - centreY;
            const Floats reach = ownRadius + load(d.radius, at) + reachExtra;
            const Ints near = dx * dx + dy * dy < reach * reach;
            const Ints mark = ~apart & (near | load(d.shape, at)) & Ints{1, 1, 1, 1};
            int32_t lanes[Direct::Block];
            std::memcpy(lanes, &mark, sizeof lanes);
            for (size_t lane = 0; lane < Direct::Block; ++lane) {
                found[n] = at + lane;
                n += static_cast<size_t>(lanes[lane]);
            }
        }
        return n;
    }

    // Kinematic bodies that carry nothing solid are parked outside Box2D
    // (see Rigidbody2D::_parked) and moved by their velocity here, after the
    // step, as Box2D would have moved them, with its limits on a step's
    // travel.
    static void MoveParked(Rigidbody2D& rb) {
        const float dt = Time::fixedDeltaTime;
        const b2Vec2 v(rb._velocity.x, rb._velocity.y);
        const float w = rb._parkedSpin;
        if (v.x == 0.0f && v.y == 0.0f && w == 0.0f) return;
        b2Vec2 translation = dt * v;
        if (b2Dot(translation, translation) > b2_maxTranslationSquared) {
            translation *= b2_maxTranslation / translation.Length();
        }
        float rotation = dt * w;
        if (rotation * rotation > b2_maxRotationSquared) rotation *= b2_maxRotation / std::abs(rotation);
        const b2Vec2 p = b2Vec2(rb._parkedPosition.x, rb._parkedPosition.y) + translation;
        rb._parkedPosition = {p.x, p.y};
        rb._parkedAngle = rb._parkedAngle + rotation;
    }

    // Parks a body Box2D held (or takes a fresh one) with the same place and
    // motion Box2D gave it.
    void Park(Rigidbody2D& rb, Vec2 position, float angle, Vec2 velocity, float spin) {
        SetParked(rb, true);
        rb._parkedPosition = position;
        rb._parkedAngle = angle;
        rb._velocity = velocity;
        rb._parkedSpin = spin;
        rb._bodyPosition = position;
        rb._bodyAngle = angle;
    }

    // A parked body goes into Box2D: something solid rides on it now, or it
    // stopped being kinematic.
    void Unpark(Rigidbody2D& rb) {
        ++structure;
        b2BodyDef def;
        def.type = ToBox2D(rb._appliedType);
        def.position.Set(rb._parkedPosition.x, rb._parkedPosition.y);
        def.angle = rb._parkedAngle;
        def.linearVelocity.Set(rb._velocity.x, rb._velocity.y);
        def.angularVelocity = rb._parkedSpin;
        def.fixedRotation = rb._appliedFreeze;
        def.allowSleep = false;
        def.userData.pointer = reinterpret_cast<uintptr_t>(&rb);
        SetParked(rb, false);
        rb._body = world.CreateBody(&def);
        rb._bodyPosition = {rb._body->GetPosition().x, rb._body->GetPosition().y};
        rb._bodyAngle = rb._body->GetAngle();
        rb._massDirty = true;
    }

    // The parked body's share of Sync: what Box2D's body calls would do to
    // its state.
    static void SyncParked(Rigidbody2D& rb) {
        if (rb.freezeRotation != rb._appliedFreeze) {
            // As b2Body::SetFixedRotation: the spin stops either way.
            rb._parkedSpin = 0.0f;
            rb._appliedFreeze = rb.freezeRotation;
            rb._massDirty = true;
        }
        if (rb.freezeRotation) rb._parkedSpin = 0.0f;
        const Transform& t = *rb.transform;
        const Vec2 p = t.Position().XY();
        const float r = t.Rotation();
        if (p != rb._lastPosition || r != rb._lastRotation) {
            rb._parkedPosition = p;
            rb._parkedAngle = r * box2d::DegToRad;
            rb._lastPosition = p;
            rb._lastRotation = r;
        }
        rb._bodyPosition = rb._parkedPosition;
        rb._bodyAngle = rb._parkedAngle;
    }

    void CreateBody(Rigidbody2D& rb) {
        Transform& t = *rb.transform;
        const Vec2 p = t.Position().XY();
        const float r = t.Rotation();
        rb._lastPosition = p;
        rb._lastRotation = r;
        rb._appliedType = rb.bodyType;
        rb._appliedFreeze = rb.freezeRotation;
        rb._massDirty = true;
        if (rb.bodyType == Rigidbody2D::BodyType::Kinematic) {
            // Parked until something solid rides on it (see AttachFixture).
            Park(rb, p, r * box2d::DegToRad, rb._velocity, rb.freezeRotation ? 0.0f : rb._angularVelocity * box2d::DegToRad);
        } else {
            MakeBox2DBody(rb, p, r);
        }
        // Colliders standing alone on this object move onto the new body.
        for (const auto& component : rb.gameObject->Components()) {
            auto* c = Collider2D::Of(*component);
            if (c && c->_physics && (c->_ownBody || (c->_probe && !c->_carrier))) RemoveFixture(*c);
        }
    }

    void MakeBox2DBody(Rigidbody2D& rb, Vec2 p, float r) {
        ++structure;
        b2BodyDef def;
        def.type = ToBox2D(rb.bodyType);
        def.position.Set(p.x, p.y);
        def.angle = r * box2d::DegToRad;
        def.linearVelocity.Set(rb._velocity.x, rb._velocity.y);
        def.angularVelocity = rb.freezeRotation ? 0.0f : rb._angularVelocity * box2d::DegToRad;
        def.fixedRotation = rb.freezeRotation;
        def.allowSleep = false;
        def.userData.pointer = reinterpret_cast<uintptr_t>(&rb);
        rb._body = world.CreateBody(&def);
        rb._bodyPosition = {rb._body->GetPosition().x, rb._body->GetPosition().y};
        rb._bodyAngle = rb._body->GetAngle();
    }

    void DestroyBody(Rigidbody2D& rb) {
        if (rb._parked) {
            SetParked(rb, false);
            rb._angularVelocity = rb._parkedSpin * box2d::RadToDeg;
            ForgetProbesOn(rb);
            return;
        }
        ++structure;
        // Keep the motion, so GetVelocity still answers and a re-activated
        // body carries on.
        const b2Vec2& v = rb._body->GetLinearVelocity();
        rb._velocity = {v.x, v.y};
        rb._angularVelocity = rb._body->GetAngularVelocity() * box2d::RadToDeg;
        for (b2Fixture* f = rb._body->GetFixtureList(); f; f = f->GetNext()) {
            Collider2D* c = ColliderOf(f);
            c->_fixture = nullptr;
            SetCarrier(*c, nullptr);
        }
        ForgetProbesOn(rb);
        world.DestroyBody(rb._body);
        rb._body = nullptr;
    }

    void ForgetProbesOn(Rigidbody2D& rb) {
        for (const auto& component : rb.gameObject->Components()) {
            auto* c = Collider2D::Of(*component);
            // By the plain pointer: the handle of a carrier being destroyed
            // already reads empty, and its probes must go with it.
            if (c && c->_probe && c->_carrier == &rb) RemoveFixture(*c);
        }
    }

    void AttachFixture(Collider2D& c) {
        Rigidbody2D* carrier = nullptr;
        for (const auto& component : c.gameObject->Components()) {
            auto* rb = Rigidbody2D::Of(*component);
            if (rb && rb->IsSimulated()) {
                carrier = rb;
                break;
            }
        }
        b2Body* body = nullptr;
        if (carrier ? IsProbe(c, *carrier) : IsStaticProbe(c)) {
            c._probe = true;
            c._tagBit = 0;
            SetCarrier(c, carrier);
            c._probeIndex = probes.size();
            probes.push_back(&c);
            return;
        }
        ++structure;
        if (carrier) {
            if (carrier->_parked) Unpark(*carrier);
            body = carrier->_body;
            carrier->_massDirty = true;
            SetCarrier(c, carrier);
        } else {
            Transform& t = *c.transform;
            c._lastPosition = t.Position().XY();
            c._lastRotation = t.Rotation();
            b2BodyDef def;
            def.type = b2_staticBody;
            def.position.Set(c._lastPosition.x, c._lastPosition.y);
            def.angle = c._lastRotation * box2d::DegToRad;
            c._ownBody = world.CreateBody(&def);
            body = c._ownBody;
            SetCarrier(c, nullptr);
        }
        c._tagBit = 0;
        c._fixture = c.CreateFixture(*body);
    }

    // Whether `c`, carried by `carrier`, is tested by the engine instead of
    // being put into Box2D.
    static bool IsProbe(const Collider2D& c, const Rigidbody2D& carrier) {
        return c.isTrigger && carrier.bodyType == Rigidbody2D::BodyType::Kinematic && c.CanProbe();
    }
    // A trigger without a body (an explosion) is a probe standing still:
    // it too only ever meets shapes on dynamic bodies.
    static bool IsStaticProbe(const Collider2D& c) { return c.isTrigger && c.CanProbe(); }

    void RemoveFixture(Collider2D& c) {
        if (c._probe) {
            c._probe = false;
            probes[c._probeIndex] = probes.back();
            probes[c._probeIndex]->_probeIndex = c._probeIndex;
            probes.pop_back();
            c._touching.clear();
            SetCarrier(c, nullptr);
            return;
        }
        ++structure;
        if (c._ownBody) {
            world.DestroyBody(c._ownBody);
            c._ownBody = nullptr;
        } else if (c._fixture) {
            b2Body* body = c._fixture->GetBody();
            body->DestroyFixture(c._fixture);
            if (Rigidbody2D* owner = OwnerOf(body)) owner->_massDirty = true;
        }
        c._fixture = nullptr;
        SetCarrier(c, nullptr);
    }

    void ApplyMass(Rigidbody2D& rb) {
        rb._massDirty = false;
        rb._appliedMass = rb.mass;
        if (rb._body->GetType() != b2_dynamicBody) return;
        rb._body->ResetMassData();
        if (rb.mass <= 0.0f) return;
        b2MassData data;
        rb._body->GetMassData(&data);
        if (data.mass <= 0.0f) return;
        // Scale the shapes' mass and inertia together so the body still turns
        // like a disc of that mass.
        data.I *= rb.mass / data.mass;
        data.mass = rb.mass;
        rb._body->SetMassData(&data);
    }

    // Bodies and shapes follow the components; hand-moved transforms move
    // their bodies.
    static void FetchBody(const Rigidbody2D& rb) {
        Fetch(rb.gameObject);
        Fetch(rb.transform);
        if (rb._body) Fetch(rb._body, 2);
    }

    static void FetchCollider(const Collider2D& c) {
        Fetch(c.gameObject);
        if (c._fixture) Fetch(c._fixture);
        if (c._carrier) Fetch(c._carrier, 2);
    }

    void Sync() {
        for (size_t i = 0; i < bodies.size(); ++i) {
            FetchAhead(bodies, i, 3, FetchBody);
            Rigidbody2D* rb = bodies[i];
            if (!TakesPart(*rb)) {
                if (rb->IsSimulated()) DestroyBody(*rb);
                continue;
            }
            if (!rb->IsSimulated()) {
                CreateBody(*rb);
                continue;
            }
            if (rb->_parked) {
                if (rb->bodyType == Rigidbody2D::BodyType::Kinematic) {
                    SyncParked(*rb);
                    continue;
                }
                Unpark(*rb);
            }
            if (rb->bodyType != rb->_appliedType) rb->SetBodyType(rb->bodyType);
            if (rb->freezeRotation != rb->_appliedFreeze) {
                rb->_body->SetFixedRotation(rb->freezeRotation);
                rb->_appliedFreeze = rb->freezeRotation;
                rb->_massDirty = true;
            }
            // Box2D still turns a fixed-rotation body by a velocity set on it.
            if (rb->freezeRotation && rb->_body->GetAngularVelocity() != 0.0f) rb->_body->SetAngularVelocity(0.0f);
            Follow(*rb->_body, *rb->transform, rb->_lastPosition, rb->_lastRotation);
            rb->_bodyPosition = {rb->_body->GetPosition().x, rb->_body->GetPosition().y};
            rb->_bodyAngle = rb->_body->GetAngle();
        }
        for (size_t i = 0; i < colliders.size(); ++i) {
            FetchAhead(colliders, i, 3, FetchCollider);
            Collider2D* c = colliders[i];
            if (!TakesPart(*c)) {
                if (c->IsSimulated()) RemoveFixture(*c);
                continue;
            }
            // A trigger turned solid, or a body turned dynamic, goes into
            // Box2D, and the other way round.
            // (Only a trigger can be a probe, so a solid shape that is none
            // stays as it is.)
            if (c->IsSimulated() && (c->isTrigger || c->_probe)) {
                // A carrier that stopped taking part was let go of above.
                Rigidbody2D* carrier = c->_ownBody ? nullptr : c->_carrier;
                if ((carrier ? IsProbe(*c, *carrier) : IsStaticProbe(*c)) != c->_probe) RemoveFixture(*c);
            }
            if (!c->IsSimulated()) {
                AttachFixture(*c);
                continue;
            }
            if (c->_probe) continue;
            if (c->UpdateFixture(*c->_fixture)) {
                b2Body* body = c->_fixture->GetBody();
                if (Rigidbody2D* owner = OwnerOf(body)) owner->_massDirty = true;
                // Refreshes the broad-phase box of the changed shape.
                body->SetTransform(body->GetPosition(), body->GetAngle());
            }
            if (c->_ownBody) Follow(*c->_ownBody, *c->transform, c->_lastPosition, c->_lastRotation);
        }
        // Parked bodies are passed over: Box2D gives a kinematic body no
        // mass to set, and one that goes into Box2D has its mass applied
        // afresh (see Unpark).
        for (size_t i = 0; i < bodies.size(); ++i) {
            if (parkedFlags[i]) continue;
            if (i + Ahead < bodies.size() && !parkedFlags[i + Ahead]) Fetch(bodies[i + Ahead]);
            Rigidbody2D* rb = bodies[i];
            if (!rb->_body) continue;
            if (rb->_massDirty || rb->mass != rb->_appliedMass) ApplyMass(*rb);
            // A kinematic body whose last solid shape left is parked again.
            b2Body& body = *rb->_body;
            if (body.GetType() == b2_kinematicBody && body.GetFixtureList() == nullptr) {
                const b2Vec2& p = body.GetPosition();
                const b2Vec2& v = body.GetLinearVelocity();
                const float angle = body.GetAngle();
                const float spin = body.GetAngularVelocity();
                world.DestroyBody(&body);
                rb->_body = nullptr;
                Park(*rb, {p.x, p.y}, angle, {v.x, v.y}, spin);
            }
        }
    }

    // After the step: parked bodies move (see MoveParked), and moving
    // bodies write their place to their transforms, one body at a time (a
    // parked body's move reads nothing another body's write-back changes).
    void WriteBack() {
        for (size_t i = 0; i < bodies.size(); ++i) {
            FetchAhead(bodies, i, 3, [](const Rigidbody2D& next) {
                Fetch(next.transform, 2);
                if (next._body) Fetch(next._body, 2);
            });
            Rigidbody2D* rb = bodies[i];
            b2Body* body = rb->_body;
            b2Vec2 p;
            float angle = 0.0f;
            if (rb->_parked) {
                MoveParked(*rb);
                p.Set(rb->_parkedPosition.x, rb->_parkedPosition.y);
                angle = rb->_parkedAngle;
            } else {
                if (!body || body->GetType() == b2_staticBody) continue;
                p = body->GetPosition();
                angle = body->GetAngle();
            }
            if (p.x == rb->_bodyPosition.x && p.y == rb->_bodyPosition.y && angle == rb->_bodyAngle) continue;
            rb->_bodyPosition = {p.x, p.y};
            rb->_bodyAngle = angle;
            Transform& t = *rb->transform;
            t.SetPosition(Vec3(p.x, p.y, t.Position().z));
            if (!rb->freezeRotation) t.SetRotation(angle * box2d::RadToDeg);
            // What the transform reads back, so only a real move by game code
            // counts as a teleport at the next step.
            rb->_lastPosition = t.Position().XY();
            rb->_lastRotation = t.Rotation();
        }
    }

    void AddEvent(b2Contact& contact, Kind kind) {
        b2Fixture* fa = contact.GetFixtureA();
        b2Fixture* fb = contact.GetFixtureB();
        Event& e = events.emplace_back();
        e.a = ColliderOf(fa);
        e.b = ColliderOf(fb);
        e.kind = kind;
        const int points = contact.GetManifold()->pointCount;
        if (kind != Kind::Trigger && points > 0) {
            b2WorldManifold manifold;
            contact.GetWorldManifold(&manifold);
            b2Vec2 p = manifold.points[0];
            if (points > 1) p = 0.5f * (p + manifold.points[1]);
            e.point = {p.x, p.y};
            e.normal = {manifold.normal.x, manifold.normal.y};
        } else {
            // Triggers (and contacts that already parted) have no manifold:
            // fall back to the line between the shapes' centres.
            const b2Vec2 ca = fa->GetAABB(0).GetCenter();
            const b2Vec2 cb = fb->GetAABB(0).GetCenter();
            e.point = {0.5f * (ca.x + cb.x), 0.5f * (ca.y + cb.y)};
            e.normal = Vec2(cb.x - ca.x, cb.y - ca.y).Normalized();
        }
    }

    void Collect() {
        events.clear();
        // Enter in the order Box2D found the contacts, so runs repeat.
        for (b2Contact* contact : begun) {
            const bool trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
            const Behaviour::Hook hook = trigger ? Behaviour::HookTriggerEnter : Behaviour::HookCollisionEnter;
            if (!Heard(*ColliderOf(contact->GetFixtureA()), *ColliderOf(contact->GetFixtureB()), hook)) continue;
            AddEvent(*contact, trigger ? Kind::Trigger : Kind::Enter);
        }
        for (const ProbeHit& hit : probeBegun) {
            if (!Heard(*hit.probe, *hit.other, Behaviour::HookTriggerEnter)) continue;
            Event& e = events.emplace_back();
            e.a = hit.probe;
            e.b = hit.other;
            e.kind = Kind::Trigger;
            e.point = (hit.probeCentre + hit.otherCentre) * 0.5f;
            e.normal = (hit.otherCentre - hit.probeCentre).Normalized();
        }
        probeBegun.clear();
        for (size_t i = 0; i < lasting.size(); ++i) {
            if (i + Ahead < lasting.size()) {
                for (const Collider2D* c : {lasting[i + Ahead].a, lasting[i + Ahead].b}) {
                    Fetch(&c->_contactListenersChanged);
                    Fetch(&c->_tagBit);
                }
            }
            const Touch& touch = lasting[i];
            // A crowd touches itself all the time; most pairs have nobody to
            // tell. A handler added meanwhile hears the next step's stay.
            if (!Heard(*touch.a, *touch.b, Behaviour::HookCollisionStay)) continue;
            AddEvent(*touch.contact, Kind::Stay);
        }
        lasting.clear();
        begun.clear();
    }

    // Whether a behaviour on `object` overrides `hook` (its class declares
    // it) and cares about `other`.
    static bool MayHandle(const GameObject& object, Behaviour::Hook hook, const GameObject& other) {
        for (const auto& component : object.Components()) {
            if (!component->HasDefault(hook) && component->HearsContactWith(other)) return true;
        }
        return false;
    }

    uint64_t TagBitOf(const std::string& tag) {
        for (size_t i = 0; i < tags.size(); ++i) {
            if (tags[i] == tag) return uint64_t{1} << i;
        }
        if (tags.size() + 1 >= TagBits) return OverflowTag;
        tags.push_back(tag);
        return uint64_t{1} << (tags.size() - 1);
    }

    static int HookSlot(Behaviour::Hook hook) {
        return hook == Behaviour::HookCollisionEnter ? 0 : hook == Behaviour::HookCollisionStay ? 1 : 2;
    }

    // Whether a behaviour on `self`'s object hears `hook` from `other`,
    // answered from what `self` keeps when it can.
    bool Hears(Collider2D& self, Collider2D& other, Behaviour::Hook hook) {
        if (self._contactListenersChanged) {
            self._contactListenersChanged = false;
            for (int i = 0; i < 3; ++i) self._askedTags[i] = self._heardTags[i] = 0;
        }
        if (other._tagBit == 0) other._tagBit = TagBitOf(other.gameObject->tag);
        const uint64_t bit = other._tagBit;
        const int slot = HookSlot(hook);
        if (self._askedTags[slot] & bit) return (self._heardTags[slot] & bit) != 0;
        const bool heard = MayHandle(*self.gameObject, hook, *other.gameObject);
        if (bit != OverflowTag) {
            self._askedTags[slot] |= bit;
            if (heard) self._heardTags[slot] |= bit;
        }
        return heard;
    }

    // Whether either side of a contact has anyone to tell.
    bool Heard(Collider2D& a, Collider2D& b, Behaviour::Hook hook) { return Hears(a, b, hook) || Hears(b, a, hook); }

    // A collider leaving the simulation while events are pending.
    void Forget(const Collider2D& c) {
        for (Event& e : events) {
            if (e.a == &c) e.a = nullptr;
            if (e.b == &c) e.b = nullptr;
        }
    }

    static bool PairLive(const Event& e) {
        const Collider2D* a = e.a;
        const Collider2D* b = e.b;
        return a && b && a->IsSimulated() && b->IsSimulated() && TakesPart(*a) && TakesPart(*b);
    }

    // Calls every enabled behaviour on `self`'s object while the pair lasts.
    // Returns false once the pair is gone.
    // `hook` names the callback, so behaviours known not to override it
    // (sprites, bodies, the colliders themselves) are passed over.
    template <class Call>
    static bool DeliverTo(const Event& e, Collider2D& self, const Collider2D& other, Behaviour::Hook hook, Call&& call) {
        GameObject& object = *self.gameObject;
        const GameObject& otherObject = *other.gameObject;
        // Components added by a callback wait for the next contact; none are
        // removed before the frame ends.
        const size_t count = object.Components().size();
        for (size_t i = 0; i < count; ++i) {
            if (i >= object.Components().size()) break;
            Behaviour& b = *object.Components()[i];
            if (b.HasDefault(hook) || !b.HearsContactWith(otherObject)) continue;
            // Before each call, as a callback may have torn the object down.
            if (!PairLive(e)) return false;
            if (b.IsDestroying() || !b.IsActiveAndEnabled()) continue;
            call(b);
        }
        return PairLive(e);
    }

    static void Deliver(const Event& e) {
        if (!PairLive(e)) return;
        Collider2D& a = *e.a;
        Collider2D& b = *e.b;
        if (e.kind == Kind::Trigger) {
            if (!DeliverTo(e, a, b, Behaviour::HookTriggerEnter, [&b](Behaviour& x) { x.OnTriggerEnter2D(b); })) return;
            DeliverTo(e, b, a, Behaviour::HookTriggerEnter, [&a](Behaviour& x) { x.OnTriggerEnter2D(a); });
            return;
        }
        Collision2D toA;
        toA.gameObject = b.gameObject;
        toA.collider = &b;
        toA.otherCollider = &a;
        toA.rigidbody = b._rigidbody.Get();
        toA.point = e.point;
        toA.normal = -e.normal;
        Collision2D toB;
        toB.gameObject = a.gameObject;
        toB.collider = &a;
        toB.otherCollider = &b;
        toB.rigidbody = a._rigidbody.Get();
        toB.point = e.point;
        toB.normal = e.normal;
        if (e.kind == Kind::Enter) {
            if (!DeliverTo(e, a, b, Behaviour::HookCollisionEnter, [&toA](Behaviour& x) { x.OnCollisionEnter2D(toA); })) {
                return;
            }
            DeliverTo(e, b, a, Behaviour::HookCollisionEnter, [&toB](Behaviour& x) { x.OnCollisionEnter2D(toB); });
        } else {
            if (!DeliverTo(e, a, b, Behaviour::HookCollisionStay, [&toA](Behaviour& x) { x.OnCollisionStay2D(toA); })) {
                return;
            }
            DeliverTo(e, b, a, Behaviour::HookCollisionStay, [&toB](Behaviour& x) { x.OnCollisionStay2D(toB); });
        }
    }

    void DeliverAll() {
        delivering = true;
        // Callbacks cannot add events; a scene loaded from one leaves the
        // list alone (see OnSceneUnload) and its handles read as empty.
        for (size_t i = 0; i < events.size(); ++i) Deliver(events[i]);
        delivering = false;
        events.clear();
    }
};

PhysicsWorld::PhysicsWorld() : _impl(std::make_unique<Impl>()) {
    assert(gCurrent == nullptr && "one physics world at a time");
    gCurrent = this;
    // Components that woke before the simulation existed join it now.
    if (!World::HasCurrent()) return;
    for (const auto& object : World::Current().Objects()) {
        for (const auto& component : object->Components()) {
            if (auto* rb = Rigidbody2D::Of(*component)) Register(*rb);
            if (auto* c = Collider2D::Of(*component)) Register(*c);
        }
    }
}

PhysicsWorld::~PhysicsWorld() {
    if (Engine::HasCurrent()) Engine::Current().RemoveSubsystem(this);
    // Components that outlive the simulation just stop being simulated; the
    // Box2D world frees every body with it.
    for (Rigidbody2D* rb : _impl->bodies) {
        if (rb->_body) {
            const b2Vec2& v = rb->_body->GetLinearVelocity();
            rb->_velocity = {v.x, v.y};
        }
        rb->_body = nullptr;
        rb->_parked = false;
        rb->_physics = nullptr;
    }
    for (Collider2D* c : _impl->colliders) {
        c->_fixture = nullptr;
        c->_ownBody = nullptr;
        c->_probe = false;
        c->_touching.clear();
        Impl::SetCarrier(*c, nullptr);
        c->_physics = nullptr;
    }
    if (gCurrent == this) gCurrent = nullptr;
}

PhysicsWorld* PhysicsWorld::Current() { return gCurrent; }

void PhysicsWorld::OnFixedStep() {
    Impl& s = *_impl;
    s.Sync();
    s.begun.clear();
    s.lasting.clear();
    s.TestProbes();
    s.world.Step(Time::fixedDeltaTime, VelocityIterations, PositionIterations);
    s.WriteBack();
    s.Collect();
    s.DeliverAll();
}

void PhysicsWorld::OnSceneUnload() {
    // The objects going remove their own bodies as they are destroyed.
    if (!_impl->delivering) _impl->events.clear();
    _impl->begun.clear();
    _impl->lasting.clear();
    _impl->probeBegun.clear();
}

size_t PhysicsWorld::BodyCount() const { return static_cast<size_t>(_impl->world.GetBodyCount()); }

size_t PhysicsWorld::ContactCount() const { return static_cast<size_t>(_impl->world.GetContactCount()); }

size_t PhysicsWorld::TouchingCount() const {
    size_t n = 0;
    for (const b2Contact* c = _impl->world.GetContactList(); c; c = c->GetNext()) n += c->IsTouching() ? 1 : 0;
    return n;
}

void PhysicsWorld::NoteBodyChanged() { ++_impl->structure; }

void PhysicsWorld::Register(Rigidbody2D& body) {
    if (body._physics) return;
    body._physics = this;
    body._index = _impl->bodies.size();
    _impl->bodies.push_back(&body);
    _impl->parkedFlags.push_back(body._parked ? 1 : 0);
}

void PhysicsWorld::Unregister(Rigidbody2D& body) {
    if (body._physics != this) return;
    assert(!_impl->world.IsLocked());
    if (body.IsSimulated()) _impl->DestroyBody(body);
    auto& list = _impl->bodies;
    // The last body takes this one's place: the targets' order changes if
    // it is in Box2D.
    if (list.back()->_body) ++_impl->structure;
    list[body._index] = list.back();
    list[body._index]->_index = body._index;
    list.pop_back();
    _impl->parkedFlags[body._index] = _impl->parkedFlags.back();
    _impl->parkedFlags.pop_back();
    body._physics = nullptr;
}

void PhysicsWorld::Register(Collider2D& collider) {
    if (collider._physics) return;
    collider._physics = this;
    collider._index = _impl->colliders.size();
    _impl->colliders.push_back(&collider);
}

void PhysicsWorld::Unregister(Collider2D& collider) {
    if (collider._physics != this) return;
    assert(!_impl->world.IsLocked());
    if (collider.IsSimulated()) _impl->RemoveFixture(collider);
    _impl->Forget(collider);
    auto& list = _impl->colliders;
    list[collider._index] = list.back();
    list[collider._index]->_index = collider._index;
    list.pop_back();
    collider._physics = nullptr;
}

}  // namespace engine
