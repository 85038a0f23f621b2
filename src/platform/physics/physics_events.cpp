// Contact and trigger events: after each step the touching pairs are read from Bullet's contact
// manifolds, compared with the previous step's, and copied out as enter, stay and exit events;
// only then are the hooks called, so a hook may change the world freely.

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world_impl.h"
#include "platform/physics/rigidbody.h"

namespace kestrel {

namespace {

// Bullet keeps manifold points up to about 0.02 apart; only nearer ones count as touching.
constexpr float kTouching = 0.001f;

// The first point near enough to count, or none.
const btManifoldPoint* touching(const btPersistentManifold& manifold) {
    for (int i = 0; i < manifold.getNumContacts(); ++i)
        if (manifold.getContactPoint(i).getDistance() <= kTouching)
            return &manifold.getContactPoint(i);
    return nullptr;
}

template <class Call>
void deliver(GameObject& object, Call call) {
    // Behaviours a hook adds wait for the next event; destroyed ones get nothing more.
    const auto& components = object.components();
    for (size_t i = 0, n = components.size(); i < n && i < components.size(); ++i) {
        Component& component = *components[i];
        // the class flag instead of a dynamic_cast: this runs for every contact every step
        if (!component.classInfo().isBehaviour || component.isDestroying()) continue;
        call(static_cast<Behaviour&>(component));
    }
}

}  // namespace

void PhysicsWorldImpl::forgetPairsOf(const Participant& participant) {
    std::erase_if(previousPairs, [&](const PairRecord& pair) {
        return pair.a == &participant || pair.b == &participant;
    });
}

void PhysicsWorldImpl::gatherEvents() {
    currentPairs.clear();
    for (int i = 0, n = dispatcher.getNumManifolds(); i < n; ++i) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        const btManifoldPoint* first = touching(*manifold);
        if (!first) continue;
        Participant* a = participantOf(manifold->getBody0());
        Participant* b = participantOf(manifold->getBody1());
        if (!a || !b) continue;
        // Bullet numbers the child of a compound in each point (a triangle for a mesh).
        int partA = first->m_index0, partB = first->m_index1;
        if (a->id > b->id) {
            std::swap(a, b);
            std::swap(partA, partB);
        }
        bool trigger = a->trigger || b->trigger;
        // The mover meets solid colliders without contact events.
        if (!trigger && (a->mover || b->mover)) continue;
        if (!trigger && motion(*a) != Motion::Dynamic && motion(*b) != Motion::Dynamic) continue;
        currentPairs.push_back({pairKey(a->id, b->id), a, b, manifold, trigger, partA, partB});
    }
    // Compound bodies may meet through several manifolds: they stay next to each other here.
    std::stable_sort(currentPairs.begin(), currentPairs.end(),
                     [](const PairRecord& x, const PairRecord& y) { return x.key < y.key; });

    eventCount = 0;
    auto add = [&](EventPhase phase, const PairRecord& pair, size_t first, size_t last) {
        if (eventCount == events.size()) events.emplace_back();
        PhysicsEvent& event = events[eventCount++];
        event.phase = phase;
        event.trigger = pair.trigger;
        event.colliderA = representative(*pair.a, pair.partA);
        event.colliderB = representative(*pair.b, pair.partB);
        event.bodyA = pair.a->body ? pair.a->body->rigidbody : nullptr;
        event.bodyB = pair.b->body ? pair.b->body->rigidbody : nullptr;
        auto velocityOf = [](const Participant& p, Collider* collider) {
            if (p.mover) return static_cast<CharacterController*>(collider)->velocity();
            return p.body ? p.body->velocityBeforeStep : Vector3(0, 0, 0);
        };
        event.velocityA = velocityOf(*pair.a, event.colliderA.get());
        event.velocityB = velocityOf(*pair.b, event.colliderB.get());
        event.points.clear();
        for (size_t i = first; i < last; ++i) {
            const btPersistentManifold& manifold = *currentPairs[i].manifold;
            float side = participantOf(manifold.getBody0()) == pair.a ? 1.0f : -1.0f;
            for (int p = 0; p < manifold.getNumContacts(); ++p) {
                const btManifoldPoint& point = manifold.getContactPoint(p);
                if (point.getDistance() > kTouching) continue;
                // Bullet's normal lies on body 1 and points toward body 0.
                event.points.push_back(
                    {fromBullet((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f),
                     fromBullet(point.m_normalWorldOnB * side), point.getDistance()});
            }
        }
    };
    // Triggers first, then contacts; within each, pairs in the order of their ids.
    for (bool triggers : {true, false}) {
        size_t i = 0, j = 0;
        while (i < currentPairs.size() || j < previousPairs.size()) {
            size_t runEnd = i;
            while (runEnd < currentPairs.size() && currentPairs[runEnd].key == currentPairs[i].key)
                ++runEnd;
            bool haveCurrent = i < currentPairs.size();
            bool havePrevious = j < previousPairs.size();
            if (haveCurrent && (!havePrevious || currentPairs[i].key < previousPairs[j].key)) {
                if (currentPairs[i].trigger == triggers)
                    add(EventPhase::Enter, currentPairs[i], i, runEnd);
                i = runEnd;
            } else if (haveCurrent && currentPairs[i].key == previousPairs[j].key) {
                if (currentPairs[i].trigger == triggers)
                    add(EventPhase::Stay, currentPairs[i], i, runEnd);
                i = runEnd;
                ++j;
            } else {
                if (previousPairs[j].trigger == triggers)
                    add(EventPhase::Exit, previousPairs[j], 0, 0);
                ++j;
            }
        }
    }
    previousPairs.clear();
    for (size_t i = 0; i < currentPairs.size(); ++i)
        if (i == 0 || currentPairs[i].key != currentPairs[i - 1].key)
            previousPairs.push_back(currentPairs[i]);
}

void PhysicsWorldImpl::dispatchEvents() {
    Contact contact;
    // A participant that a hook hid or destroyed gets nothing more, nor does its partner.
    auto present = [](const PhysicsEvent& event) {
        Collider* a = event.colliderA.get();
        Collider* b = event.colliderB.get();
        return a && b && a->inWorld() && b->inWorld() && !a->isDestroying() && !b->isDestroying();
    };
    for (size_t k = 0; k < eventCount; ++k) {
        PhysicsEvent& event = events[k];
        for (int side = 0; side < 2; ++side) {
            if (!present(event)) break;
            bool first = side == 0;
            Collider& self = *(first ? event.colliderA : event.colliderB).get();
            Collider& other = *(first ? event.colliderB : event.colliderA).get();
            Rigidbody* selfBody = (first ? event.bodyA : event.bodyB).get();
            Rigidbody* otherBody = (first ? event.bodyB : event.bodyA).get();
            if (event.trigger) {
                auto hook = [&](Behaviour& behaviour) {
                    if (event.phase == EventPhase::Enter)
                        behaviour.onTriggerEnter(other);
                    else if (event.phase == EventPhase::Stay)
                        behaviour.onTriggerStay(other);
                    else
                        behaviour.onTriggerExit(other);
                };
                deliver(self.gameObject(), hook);
                if (selfBody && &selfBody->gameObject() != &self.gameObject() && present(event))
                    deliver(selfBody->gameObject(), hook);
                continue;
            }
            contact.collider = &other;
            contact.rigidbody = otherBody;
            contact.transform = otherBody ? &otherBody->transform() : &other.transform();
            contact.thisCollider = &self;
            contact.points = event.points;
            if (!first)
                for (ContactPoint& point : contact.points)
                    point.normal = -point.normal;
            contact.normal = contact.points.empty() ? Vector3(0, 0, 0) : contact.points[0].normal;
            contact.relativeVelocity =
                first ? event.velocityA - event.velocityB : event.velocityB - event.velocityA;
            GameObject& receiver = selfBody ? selfBody->gameObject() : self.gameObject();
            deliver(receiver, [&](Behaviour& behaviour) {
                if (event.phase == EventPhase::Enter)
                    behaviour.onContact(contact);
                else if (event.phase == EventPhase::Stay)
                    behaviour.onContactStay(contact);
                else
                    behaviour.onContactExit(contact);
            });
        }
    }
}

}  // namespace kestrel
