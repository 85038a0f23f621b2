// Engine: creating, activating, re-parenting, finding and destroying objects.

#include <algorithm>
#include <cassert>

#include "platform/core/engine.h"
#include "platform/core/scene_loader.h"
#include "platform/core/template_library.h"

namespace kestrel {

// Creates, wires up, re-parents, finds and destroys the engine's objects. objects_ owns them,
// while scene root lists, children lists and the tag index hold plain pointers that must be
// cleared before an object is freed. Objects made while a Construction is open stay hidden from
// searches until it finishes, then go live together and run their hooks. Destruction has three
// steps: a request marks the subtree and queues a handle, tearDown runs the hooks and retires the
// members, and freeRetired clears the lists and releases the memory. Scene changes and templates
// go through these same paths.
GameObject& Engine::createObject(std::string name, Transform* parent) {
    auto owned = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& object = *owned;
    object.slot_ = objects_.size();
    objects_.push_back(std::move(owned));
    registerObject(object, parent);
    return object;
}

// Links a new object either under its parent, inheriting that parent's scene and active state, or
// into the root list of a scene. While buildTarget_ is set, parentless objects go to that scene,
// so a scene under construction fills up without touching the active one.
void Engine::registerObject(GameObject& object, Transform* parent) {
    if (parent) {
        object.transform_.parent_ = parent;
        parent->children_.push_back(&object.transform_);
        object.scene_ = parent->gameObject().scene_;
        object.activeInHierarchy_ = parent->gameObject().activeInHierarchy_;
    } else {
        object.scene_ = buildTarget_ ? buildTarget_ : activeScene_.get();
        object.scene_->roots_.push_back(&object);
    }
    // An open construction collects the object and leaves awake_ off, which hides it from
    // forEachObject and the tag searches. Without one, the object counts as awake at once.
    if (construction_) {
        construction_->objects_.push_back(&object);
    } else {
        object.awake_ = true;
    }
}

void Engine::registerComponent(Component& component) {
    componentIndex_.add(component);
}

// The serial is the key under which relist adds and removes the behaviour, so it must stay the
// same for as long as the behaviour sits in a hook list.
void Engine::registerBehaviour(Behaviour& behaviour) {
    behaviour.serial_ = nextBehaviourSerial_++;
}

// Brings the hook lists in line with a bit mask, one bit per hook, touching just the bits that
// differ. With 0b0101 listed and 0b0110 wanted, changed is 0b0011: hook 0 is removed, hook 1 is
// added and hook 2 stays where it is.
void Engine::relist(Behaviour& behaviour, uint8_t wanted) {
    const uint8_t changed = wanted ^ behaviour.hooksListed_;
    behaviour.hooksListed_ = wanted;
    for (uint8_t hook = 0; hook < frame_hook::kCount; ++hook) {
        if (!(changed & (1u << hook))) continue;
        if (wanted & (1u << hook))
            hookLists_[hook].add(behaviour, behaviour.serial_);
        else
            hookLists_[hook].remove(behaviour.serial_);
    }
}

void Engine::queueStart(Behaviour& behaviour) {
    behaviour.startQueued_ = true;
    pendingStarts_.emplace_back(behaviour);
}

// ---- construction -------------------------------------------------------------------------

Engine::Construction::Construction(Engine& engine) : engine_(engine), outer_(engine.construction_) {
    // Constructions form a stack: the engine points at the innermost one, and outer_ leads back to
    // the one it interrupted.
    engine.construction_ = this;
}

// Leaving the scope without finish or cancel finishes the construction, hooks included. A failed
// build therefore has to call cancel explicitly.
Engine::Construction::~Construction() {
    if (open_) finish();
}

void Engine::Construction::finish() {
    if (!open_) return;
    // Closed and unhooked from the engine before any hook runs, so the destructor's later check
    // does nothing, and objects that a hook creates don't join the list being worked through here.
    open_ = false;
    engine_.construction_ = outer_;
    if (outer_) {  // a nested construction wakes with the outer one
        outer_->objects_.insert(outer_->objects_.end(), objects_.begin(), objects_.end());
        return;
    }
    // Hooks can destroy objects of this very batch. The loops below go through references that are
    // resolved again on each use, so an object that is gone is skipped rather than reached through
    // a stale pointer.
    std::vector<Ref<GameObject>> made(objects_.begin(), objects_.end());
    for (GameObject* object : objects_)
        object->awake_ = true;
    // Every other component of the active objects joins its world before the first hook runs,
    // so a create hook sees the whole scene's colliders and sources.
    for (Ref<GameObject>& ref : made)
        if (GameObject* object = ref.get();
            object && object->activeInHierarchy_ && !object->destroyRequested_)
            object->refreshComponentsLive();
    // Creation order is parents first, so each object wakes after its parent; an object an
    // earlier hook already woke (by showing it) refreshes idempotently.
    for (Ref<GameObject>& ref : made)
        if (GameObject* object = ref.get();
            object && object->activeInHierarchy_ && !object->destroyRequested_)
            object->runActivationHooks(true);
}

// Drops what was built so far. The outer construction is restored first, and the objects are freed
// only after the last tearDown, because the loops still read the raw pointers in objects_. A
// parent reached after its child is no problem: the child has already detached itself.
void Engine::Construction::cancel() {
    if (!open_) return;
    open_ = false;
    engine_.construction_ = outer_;
    // Nothing ran on these objects, so they go without hooks, children before parents.
    for (auto it = objects_.rbegin(); it != objects_.rend(); ++it) {
        GameObject* object = *it;
        object->destroyRequested_ = true;
        for (auto& component : object->components_)
            component->destroyRequested_ = true;
    }
    for (auto it = objects_.rbegin(); it != objects_.rend(); ++it)
        engine_.tearDown(**it);
    engine_.freeRetired();
    objects_.clear();
}

// ---- hierarchy ----------------------------------------------------------------------------

void Transform::setParent(Transform* parent, bool keepWorld) {
    // Moves a node, with its subtree, to another parent or to the root level. The node sits either
    // in its parent's children or in its scene's roots, so it leaves the one list before it enters
    // the other.
    if (parent == parent_) return;
    assert((!parent || !parent->isChildOf(*this)) && "can't parent a node under its own child");
    // The world placement has to be read while the old parent is still linked, since it depends on
    // the whole chain above the node.
    Vector3 worldPosition = position();
    Quaternion worldRotation = rotation();
    Vector3 worldScale = lossyScale();
    GameObject& object = gameObject();
    Engine& engine = object.engine();
    if (parent_)
        detachFromParent();
    else
        engine.removeFromRoots(object);
    if (parent) {
        parent_ = parent;
        parent->children_.push_back(this);
        object.scene_ = parent->gameObject().scene_;
    } else {
        object.scene_->roots_.push_back(&object);
    }
    markMoved();  // a new parent is a new world placement, even when keepWorld holds it still
    if (keepWorld) {
        setPosition(worldPosition);
        setRotation(worldRotation);
        Vector3 parentScale = parent_ ? parent_->lossyScale() : Vector3(1);
        // Local scale is world scale divided by the new parent's: a world scale of 6 under a
        // parent of scale 2 becomes 3. On an axis where the parent's scale is 0 no quotient
        // exists, so the world value is used as it is.
        auto divide = [](float v, float s) { return s == 0 ? v : v / s; };
        setLocalScale({divide(worldScale.x, parentScale.x), divide(worldScale.y, parentScale.y),
                       divide(worldScale.z, parentScale.z)});
    }
    // The new parent may be inactive where the old one was not, or the reverse. A root has nothing
    // above it, so it counts as being under an active parent.
    object.propagateActive(parent_ ? parent_->gameObject().activeInHierarchy() : true);
}

void Engine::removeFromRoots(GameObject& object) {
    if (!object.scene_) return;
    auto& roots = object.scene_->roots_;
    roots.erase(std::remove(roots.begin(), roots.end(), &object), roots.end());
}

// Parents come before their children: A with children B and D, where B has child C, gives A, B, C,
// D. Callers walk the result backwards when children must go first. It is a snapshot, so later
// changes to the hierarchy don't affect it.
std::vector<GameObject*> Engine::subtreeOf(GameObject& root) const {
    std::vector<GameObject*> order;  // depth-first pre-order
    auto visit = [&order](auto& self, GameObject& object) -> void {
        order.push_back(&object);
        for (Transform* child : object.transform_.children_)
            self(self, child->gameObject());
    };
    visit(visit, root);
    return order;
}

void Engine::keepAcrossLoads(GameObject& root) {
    if (root.transform_.parent_) {
        log_.warning("keep-across-loads works on root objects only; \"" + root.name() +
                     "\" has a parent");
        return;
    }
    if (root.keepAcrossLoads_) return;
    // Must come before the scene_ change below, because removeFromRoots uses scene_ to pick the
    // list to search.
    removeFromRoots(root);
    for (GameObject* object : subtreeOf(root))
        object->scene_ = persistentScene_.get();
    persistentScene_->roots_.push_back(&root);
    root.keepAcrossLoads_ = true;
}

// Expects the object to carry its new tag already and takes the old one as an argument. Untagged
// objects are kept out of the index on both sides. Erasing preserves order, so each list runs in
// the order in which objects received the tag.
void Engine::tagChanged(GameObject& object, const std::string& oldTag) {
    if (oldTag != "Untagged") {
        auto& tagged = tagIndex_[oldTag];
        tagged.erase(std::remove(tagged.begin(), tagged.end(), &object), tagged.end());
    }
    if (object.tag_ != "Untagged") tagIndex_[object.tag_].push_back(&object);
}

void Engine::stopSequencesOf(GameObject& object) {
    sequences_.stopAllOn(object);
}

// ---- templates ----------------------------------------------------------------------------

GameObject* Engine::instantiate(std::string_view templateName, Vector3 position,
                                Quaternion rotation, Transform* parent) {
    Status status = Status::success();
    std::shared_ptr<const SceneData> data = templates_->get(templateName, status);
    if (!data) {
        log_.error(status.message());
        return nullptr;
    }
    // Opened before the build so that the new objects are collected rather than awake one by one,
    // and so that a failed build can be cancelled without running hooks.
    Construction construction(*this);
    std::vector<GameObject*> roots;
    if (Status built = buildObjects(*data, *this, parent, roots); !built || roots.empty()) {
        construction.cancel();
        log_.error(built ? "template \"" + std::string(templateName) + "\" has no object"
                         : built.message());
        return nullptr;
    }
    GameObject* root = roots.front();
    // Placed before finish, so create and enable hooks already see the final position. Only the
    // first root is placed and returned. If another construction is open, finish just hands the
    // objects over, and their hooks wait for the outer one.
    root->transform().setPosition(position);
    root->transform().setRotation(rotation);
    construction.finish();  // create and enable hooks run before instantiate returns
    return root;
}

// ---- destroying ---------------------------------------------------------------------------

void Engine::destroy(GameObject& object, float delaySeconds) {
    // A delay of zero or less marks the object right away. Even then it is not freed here; that
    // happens in purgeDestroyed.
    if (delaySeconds > 0)
        scheduler_.destroyLater(object, delaySeconds);
    else
        markForDestroy(object);
}

// Marks the whole subtree but queues only the top object, since tearDown collects the members
// again. The early return keeps an object from being queued twice.
void Engine::markForDestroy(GameObject& object) {
    if (object.destroyRequested_) return;
    for (GameObject* member : subtreeOf(object)) {
        member->destroyRequested_ = true;
        for (auto& component : member->components_) {
            component->destroyRequested_ = true;
            if (auto* behaviour = asBehaviour(*component)) behaviour->refreshDispatch();
        }
    }
    pendingDestroys_.push_back(object.handle());
}

// Same two steps as for an object: mark now, free in purgeDestroyed. The flag is set before
// refreshDispatch so that the behaviour's hook listing is worked out with the request in view.
void Engine::destroy(Component& component) {
    assert(!dynamic_cast<Transform*>(&component) &&
           "a node can't be destroyed: destroy its object");
    if (component.destroyRequested_) return;
    component.destroyRequested_ = true;
    if (auto* behaviour = asBehaviour(component)) behaviour->refreshDispatch();
    pendingDestroys_.push_back(component.handle());
}

void Engine::purgeDestroyed() {
    while (!pendingDestroys_.empty()) {
        // The queue is moved out because hooks run during the batch may request further destroys.
        // Those land in the emptied queue and are handled by the next round, until a round adds
        // nothing.
        std::vector<Handle> batch = std::move(pendingDestroys_);
        pendingDestroys_.clear();
        for (Handle handle : batch) {
            // An object may have been torn down with its parent earlier in the batch, which
            // released its handle. A null target fails both casts and is skipped.
            Object* target = HandleTable::resolve(handle);
            if (auto* object = dynamic_cast<GameObject*>(target))
                tearDown(*object);
            else if (auto* component = dynamic_cast<Component*>(target))
                destroyComponentNow(*component);
        }
        freeRetired();
    }
}

// Ends the life of a subtree but leaves its memory in place, so a caller must follow up with
// freeRetired. Retired roots return at once, which lets cancel pass in each object of a subtree in
// turn.
void Engine::tearDown(GameObject& root) {
    if (root.retired_) return;
    std::vector<GameObject*> members = subtreeOf(root);
    for (GameObject* member : members) {
        member->destroyRequested_ = true;
        for (auto& component : member->components_)
            component->destroyRequested_ = true;
    }
    // Disable hooks (and components leaving their worlds) child before parent, then destroy
    // hooks parent before child.
    for (auto it = members.rbegin(); it != members.rend(); ++it) {
        sequences_.stopAllOn(**it);
        for (auto& component : (*it)->components_)
            if (auto* behaviour = asBehaviour(*component)) behaviour->refreshEnabledState();
        (*it)->refreshComponentsLive();
    }
    for (GameObject* member : members)
        for (auto& component : member->components_)
            if (auto* behaviour = asBehaviour(*component)) {
                // Delayed calls and sequences are stopped before the destroy hook. A behaviour
                // that was never created gets no destroy hook, which is what keeps a cancelled
                // construction silent.
                scheduler_.cancel(*behaviour);
                sequences_.stopAllOf(*behaviour);
                if (behaviour->created_) behaviour->onDestroy();
            }
    // A root leaves its scene's list in freeRetired, with the rest of the batch; until then finds
    // skip it (awake_ off) and references to it read as none.
    root.transform_.detachFromParent();
    // Handles are released only after all the hooks, so during them members can still reach one
    // another through references. Children are retired first and so are also freed first.
    for (auto it = members.rbegin(); it != members.rend(); ++it) {
        GameObject& member = **it;
        member.retired_ = true;
        member.awake_ = false;
        member.releaseHandle();
        member.transform_.releaseHandle();
        for (auto& component : member.components_) {
            componentIndex_.remove(*component);
            component->releaseHandle();
            if (auto* behaviour = asBehaviour(*component))
                behaviour->refreshDispatch();  // out of every hook list before it is freed
        }
        retiredObjects_.push_back(&member);
    }
}

// Works on everything retired since the last call. Lists are cleared before the objects are freed,
// because the filter reads retired_ through the pointers in them.
void Engine::freeRetired() {
    if (retiredObjects_.empty()) return;
    std::vector<GameObject*> retired = std::move(retiredObjects_);
    retiredObjects_.clear();
    auto isRetired = [](const GameObject* object) { return object->retired_; };
    // One pass over each list a member was in, however many members there are.
    std::vector<std::vector<GameObject*>*> lists;
    auto addList = [&](std::vector<GameObject*>& list) {
        // Members often share a list. A hundred objects with the same tag add it once, so it is
        // scanned once instead of a hundred times.
        if (std::find(lists.begin(), lists.end(), &list) == lists.end()) lists.push_back(&list);
    };
    for (GameObject* member : retired) {
        if (!member->transform_.parent_ && member->scene_) addList(member->scene_->roots_);
        if (member->tag_ != "Untagged") addList(tagIndex_[member->tag_]);
    }
    // An object can be destroyed while its construction is still open. Its pointer must leave that
    // list, or finish would later write to freed memory.
    if (construction_) addList(construction_->objects_);
    for (std::vector<GameObject*>* list : lists)
        std::erase_if(*list, isRetired);
    for (GameObject* member : retired) {
        // Constant-time removal: the last object takes over the freed slot. With five objects and
        // slot 1 to free, the one from slot 4 moves to 1 and has its slot_ corrected before the
        // pop. The slot is read anew for each member, because an earlier removal may have moved
        // it.
        size_t slot = member->slot_;
        std::swap(objects_[slot], objects_.back());
        objects_[slot]->slot_ = slot;
        objects_.pop_back();  // frees the object, its node and components
    }
}

// Expects destroyRequested_ to be set already, as destroy does. The erase at the end frees the
// component, so the owner is fetched up front and the indexes and lists are left before that
// point.
void Engine::destroyComponentNow(Component& component) {
    GameObject& owner = component.gameObject();
    if (auto* behaviour = asBehaviour(component)) {
        behaviour->refreshEnabledState();
        sequences_.stopAllOf(*behaviour);
        scheduler_.cancel(*behaviour);
        if (behaviour->created_) behaviour->onDestroy();
        behaviour->refreshDispatch();  // out of every hook list before it is freed
    } else {
        component.refreshLive();
    }
    componentIndex_.remove(component);
    auto& components = owner.components_;
    components.erase(std::find_if(components.begin(), components.end(),
                                  [&](auto& owned) { return owned.get() == &component; }));
}

// ---- finding ------------------------------------------------------------------------------

static bool findable(const GameObject& object) {
    return object.activeInHierarchy();
}

// Splits off the first name and leaves the rest to the node's own lookup: "/A/B/C" requires a root
// named A and then searches it for "B/C". With a path, the walk also enters inactive objects, but
// the object finally returned must be active in the hierarchy.
GameObject* Engine::find(std::string_view nameOrPath) const {
    bool mustBeRoot = !nameOrPath.empty() && nameOrPath.front() == '/';
    if (mustBeRoot) nameOrPath.remove_prefix(1);
    size_t slash = nameOrPath.find('/');
    std::string_view first = nameOrPath.substr(0, slash);
    std::string_view rest =
        slash == std::string_view::npos ? std::string_view() : nameOrPath.substr(slash + 1);
    GameObject* found = nullptr;
    forEachObject(
        [&](GameObject& object) {
            // The walk can't be stopped early, so once a match is found the remaining visits
            // return immediately. The first match in walk order wins.
            if (found || object.name() != first) return;
            if (mustBeRoot && object.transform().parent()) return;
            Transform* node = rest.empty() ? &object.transform() : object.transform().find(rest);
            if (node && findable(node->gameObject())) found = &node->gameObject();
        },
        !rest.empty());
    return found;
}

std::vector<GameObject*> Engine::findAllWithTag(std::string_view tag) const {
    assert(!tag.empty() && "find by tag needs a tag");
    std::vector<GameObject*> found;
    // Most objects are untagged, so the index leaves them out and only they cost a full walk.
    if (tag == "Untagged") {
        forEachObject(
            [&](GameObject& o) {
                if (o.tag() == tag) found.push_back(&o);
            },
            false);
        return found;
    }
    auto tagged = tagIndex_.find(std::string(tag));
    if (tagged == tagIndex_.end()) return found;
    // The index also holds objects that are inactive or still under construction, so both are
    // filtered here. Results follow the order of tagging, not the hierarchy.
    for (GameObject* object : tagged->second)
        if (findable(*object) && object->awake_) found.push_back(object);
    return found;
}

GameObject* Engine::findWithTag(std::string_view tag) const {
    assert(!tag.empty() && "find by tag needs a tag");
    if (tag == "Untagged") {
        std::vector<GameObject*> all = findAllWithTag(tag);
        return all.empty() ? nullptr : all.front();
    }
    // The first findable one of the index, without building a list.
    auto tagged = tagIndex_.find(std::string(tag));
    if (tagged == tagIndex_.end()) return nullptr;
    // Same order and same filter as findAllWithTag, so the result is the first element of that
    // list.
    for (GameObject* object : tagged->second)
        if (findable(*object) && object->awake_) return object;
    return nullptr;
}

// Visits parents before children, the active scene before the persistent one. An object that is
// skipped takes its whole subtree with it.
void Engine::forEachObject(const std::function<void(GameObject&)>& visit,
                           bool includeInactive) const {
    auto walk = [&](auto& self, GameObject& object) -> void {
        if (!object.awake_) return;  // a scene still being built is not there yet
        if (!includeInactive && !object.activeInHierarchy()) return;
        visit(object);
        const auto& children = object.transform().children();
        // Indexed, with the size read again each time, because a visitor may add children and a
        // growing vector would invalidate iterators. The root loop below does the same.
        for (size_t i = 0; i < children.size(); ++i)
            self(self, children[i]->gameObject());
    };
    for (Scene* scene : {activeScene_.get(), persistentScene_.get()}) {
        const auto& roots = scene->roots();
        for (size_t i = 0; i < roots.size(); ++i)
            walk(walk, *roots[i]);
    }
}

}  // namespace kestrel
