/*
 * Owns the game objects and drives them: Tick runs physics, input, start and update, routines,
 * animation, late update and drawing, then applies queued destroys, a quit and a scene load.
 * Behaviours sit in one ordered list; a destroyed one leaves a null slot until FlushDestroys
 * compacts the list, so loops by index survive whatever the hooks do. The building counter holds
 * activation back until a scene or a copy is whole, and FinishBuild then wakes what is pending.
 * Dead objects pass through Bury into the graveyard before their memory is freed.
 */
#include "platform/core/Engine.h"

#include <cxxabi.h>

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <typeinfo>
#include <unordered_map>

#include "platform/core/Time.h"
#include "platform/data/Log.h"
#include "platform/device/Input.h"
#include "platform/physics/PhysicsWorld.h"

namespace holdrun {
namespace {

Engine* g_engine = nullptr;
// The routine being resumed (a stack across nested starts) and those asked to stop meanwhile.
std::vector<void*> g_running;
std::vector<void*> g_stopRequested;

constexpr float kMaxFrameDelta = 1.0f / 3.0f;  // a long hitch must not run hundreds of steps

}  // namespace

Engine::Engine() : physics(std::make_unique<PhysicsWorld>()) {
    assert(!g_engine && "one engine at a time");
    g_engine = this;
    Time::Reset();
    Input::Reset();
}

Engine::~Engine() {
    // Tear down in creation order without hooks into a half-dead world.
    for (auto& r : routines)
        if (r.handle) r.handle.destroy();
    routines.clear();
    // With the counter raised and every object marked, a destructor that calls Activate only
    // queues, and one that calls Destroy on an object is ignored.
    building = 1;
    for (auto& o : objects) o->destroyQueued = true;
    objects.clear();
    graveyard.clear();
    g_engine = nullptr;
}

Engine& Engine::Get() {
    return *g_engine;
}
bool Engine::Exists() {
    return g_engine != nullptr;
}

void Engine::RegisterScene(int buildIndex, std::string sceneName, SceneBuilder builder) {
    // A second registration under the same index replaces the first, so each index has one entry.
    std::erase_if(scenes, [&](const SceneEntry& e) { return e.buildIndex == buildIndex; });
    scenes.push_back({buildIndex, std::move(sceneName), std::move(builder)});
}

const std::string& Engine::activeSceneName() const {
    // The result is a reference, so the case without a matching scene needs a string that outlives
    // the call.
    static const std::string none;
    for (const auto& s : scenes)
        if (s.buildIndex == activeScene) return s.name;
    return none;
}

void Engine::LoadScene(int buildIndex) {
    // Only noted here: Tick loads at the end of the frame, and the last request made in a frame
    // wins.
    requestedScene = buildIndex;
}

// Nothing is loaded in the background. The returned object waits until a Tick finds
// allowSceneActivation set and no plain LoadScene request, which would go first. A new call
// replaces the load that was waiting.
std::shared_ptr<AsyncSceneLoad> Engine::LoadSceneAsync(int buildIndex) {
    asyncLoad = std::make_shared<AsyncSceneLoad>();
    asyncLoad->buildIndex = buildIndex;
    return asyncLoad;
}

void Engine::LoadSceneNow(int buildIndex) {
    auto it = std::find_if(scenes.begin(), scenes.end(),
                           [&](const SceneEntry& e) { return e.buildIndex == buildIndex; });
    // Checked before anything is unloaded, so an unknown index leaves the current scene running.
    if (it == scenes.end()) {
        Log::Error("Scene", "no scene with build index " + std::to_string(buildIndex));
        return;
    }
    UnloadScene();
    physics->Reset();  // a level's gravity, layer matrix and solver state stay with it
    activeScene = buildIndex;
    ++loadCount;
    ++building;
    SceneBuilder builder = it->builder;  // the builder may register scenes
    builder();
    --building;
    FinishBuild();
}

void Engine::UnloadScene() {
    FlushDestroys();  // what was asked to go goes with its hooks, persistent or not
    // Collected first because the hooks run by DestroyNow may create objects, which would move the
    // list being walked.
    std::vector<GameObject*> roots;
    for (const auto& o : objects)
        if (!o->transform()->parent() && !o->persistent) roots.push_back(o.get());
    for (GameObject* r : roots) DestroyNow(r);
    Bury();
    // The hooks above may have queued further destroys; they must not carry over into the next
    // scene.
    destroyQueue.clear();
    componentDestroyQueue.clear();
    graveyard.clear();
    asyncLoad.reset();
}

// Scopes nest: only the one that brings the counter back to zero wakes what was created meanwhile.
Engine::BuildScope::BuildScope() {
    ++Get().building;
}
Engine::BuildScope::~BuildScope() {
    --Get().building;
    Get().FinishBuild();
}

void Engine::FinishBuild() {
    if (building > 0) return;
    // Awake and enable in creation order, now that the builder has filled in every setting.
    for (size_t i = 0; i < pendingActivation.size(); ++i) {
        Component* c = pendingActivation[i].Get();
        // A component on an inactive object leaves the list here without having had its Awake.
        if (!c || c->destroyQueued || !c->gameObject()->activeInHierarchy()) continue;
        Activate(c);
    }
    pendingActivation.clear();
}

GameObject* Engine::CreateGameObject(std::string objectName, Transform* parent) {
    auto* go = new GameObject(std::move(objectName));
    objects.emplace_back(go);
    if (parent) go->transform()->SetParent(parent, false);
    return go;
}

namespace {

// Objects of a copied tree and their copies, so references inside the tree follow the copy.
class CloneMap {
  public:
    void Add(const Object* original, Object* copy) { map[original] = copy; }
    Object* Find(const Object* original) const {
        auto it = map.find(original);
        return it == map.end() ? nullptr : it->second;
    }

  private:
    std::unordered_map<const Object*, Object*> map;
};

struct ComponentCopy {
    const Component* original;
    Component* copy;
    std::vector<detail::CopiedHandle> copiedHandles;  // audited copies only
};

class RemapVisitor final : public FieldVisitor {
  public:
    RemapVisitor(const CloneMap& cloneMap, std::vector<const void*>* visitedOut)
        : map(cloneMap), visited(visitedOut) {}
    // An object outside the copied tree is not in the map, so a reference to it keeps its target.
    // The address is noted either way, which tells AuditCopy that the field was described.
    void VisitReference(std::string_view, HandleRef ref) override {
        if (visited) visited->push_back(ref.Address());
        if (Object* copy = map.Find(ref.Get())) ref.Set(copy);
    }

  private:
    const CloneMap& map;
    std::vector<const void*>* visited;
};

std::string TypeName(const Component& c) {
    int status = 0;
    const char* mangled = typeid(c).name();
    // The demangler allocates its result with malloc, hence free as the deleter; if it fails, the
    // raw name is used.
    std::unique_ptr<char, void (*)(void*)> plain(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                 std::free);
    return status == 0 && plain ? plain.get() : mangled;
}

// A handle the copy constructor carried over that the description did not list, still pointing
// into the original tree: the copy would act on the original.
void AuditCopy(const ComponentCopy& c, const CloneMap& map, const std::vector<const void*>& visited) {
    for (const detail::CopiedHandle& h : c.copiedHandles) {
        if (std::find(visited.begin(), visited.end(), h.address) != visited.end()) continue;
        // A handle to something outside the tree is rightly shared with the original and is no
        // error.
        if (!map.Find(h.get(h.address))) continue;
        const std::string type = TypeName(*c.copy);
        Log::Once(ELogLevel::Error, "copy-audit:" + type, "Engine",
                  "a copy of " + type + " on \"" + c.original->gameObject()->GetName() +
                      "\" keeps a reference into the original; list it in DescribeFields");
        return;
    }
}

// Copies depth first: the object, its transform values, its components, then its children. The
// component copies are not attached yet; Instantiate does that once their references have been
// remapped. Until then they are reachable only through the copies list and the map.
GameObject* CopyTree(Engine& engine, const GameObject& src, Transform* parent, CloneMap& map,
                     std::vector<ComponentCopy>& copies, bool audit) {
    GameObject* dst = engine.CreateGameObject(src.GetName(), nullptr);
    map.Add(&src, dst);
    map.Add(src.transform(), dst->transform());
    dst->SetTag(src.tag());
    dst->SetLayer(src.layer());
    Transform* dt = dst->transform();
    const Transform* st = src.transform();
    dt->SetLocalPositionAndRotation(st->localPosition(), st->localRotation());
    dt->SetLocalScale(st->localScale());
    if (parent) dt->SetParent(parent, false);
    // Starts at 1 because the new object already has its transform, whose values were copied
    // above.
    for (size_t i = 1; i < src.GetComponents().size(); ++i) {
        const Component* c = src.GetComponents()[i].get();
        ComponentCopy& entry = copies.emplace_back(ComponentCopy{c, nullptr, {}});
        // Set only around the clone call: it points into an element of copies, which the next
        // emplace_back may move.
        if (audit) detail::copiedHandles = &entry.copiedHandles;
        entry.copy = c->CloneComponent();
        detail::copiedHandles = nullptr;
        map.Add(c, entry.copy);
    }
    for (Transform* child : st->GetChildren()) CopyTree(engine, *child->gameObject(), dt, map, copies, audit);
    return dst;
}

}  // namespace

// Works in stages: copy the tree, remap references, attach components, copy the active flags, then
// wake everything. Raising the counter keeps Awake and OnEnable from running on a half-built copy.
GameObject* Engine::Instantiate(const GameObject& original, Transform* parent) {
    CloneMap map;
    std::vector<ComponentCopy> copies;
    ++building;  // the copy wakes once it is whole
    GameObject* root = CopyTree(*this, original, parent, map, copies, auditCopies);
    root->active = original.active;
    // Children keep their own active flags.
    std::vector<const void*> visited;
    // Remapping waits until the entire tree is copied, since an early component may refer to one
    // that is copied later.
    for (ComponentCopy& c : copies) {
        visited.clear();
        RemapVisitor remap(map, auditCopies ? &visited : nullptr);
        c.copy->DescribeFields(remap);
        if (auditCopies) AuditCopy(c, map, visited);
    }
    for (ComponentCopy& c : copies)
        static_cast<GameObject*>(map.Find(c.original->gameObject()))->Attach(c.copy);
    // Copy the inner active flags after attaching, so activation sees the final tree.
    std::vector<std::pair<const Transform*, Transform*>> walk{{original.transform(), root->transform()}};
    // The two trees are walked in step by child index, which relies on the copy's children
    // standing in the original's order. The root is skipped as its flag is already set.
    while (!walk.empty()) {
        auto [s, d] = walk.back();
        walk.pop_back();
        if (d != root->transform()) d->gameObject()->active = s->gameObject()->activeSelf();
        for (int i = 0; i < s->childCount(); ++i) walk.emplace_back(s->GetChild(i), d->GetChild(i));
    }
    root->RefreshHierarchyActive(true);
    --building;
    FinishBuild();
    return root;
}

GameObject* Engine::Instantiate(const GameObject& original, const glm::vec3& position,
                                const glm::quat& rotation, Transform* parent) {
    // The outer raise makes the inner Instantiate's FinishBuild return at once, so Awake and
    // OnEnable already see the final position.
    ++building;
    GameObject* go = Instantiate(original, parent);
    go->transform()->SetPositionAndRotation(position, rotation);
    --building;
    FinishBuild();
    return go;
}

void Engine::OnAttached(Component* component) {
    if (component->gameObject()->destroyed) {
        component->destroyQueued = true;  // goes with its object, no hooks
        return;
    }
    if (!component->IsBehaviour()) return;
    auto* b = static_cast<Behaviour*>(component);
    // The index must match the slot in the list, since destroying the behaviour clears that slot
    // through it. A newcomer goes last, and loops that fixed their count earlier do not reach it
    // in that pass.
    b->tickIndex = static_cast<int>(behaviours.size());
    behaviours.push_back(b);
}

// Awake runs once in a component's life, OnEnable at each activation. While something is being
// built the component is only queued, and FinishBuild calls here again.
void Engine::Activate(Component* c) {
    if (building > 0) {
        pendingActivation.emplace_back(c);
        return;
    }
    if (c->destroyQueued) return;
    if (!c->awoken) {
        // Set before the call, so that an activation from inside Awake cannot run Awake a second
        // time.
        c->awoken = true;
        c->Awake();
    }
    if (c->IsBehaviour()) {
        auto* b = static_cast<Behaviour*>(c);
        // Tested after Awake, which may itself have disabled the behaviour or deactivated its
        // object.
        if (b->enabled && b->gameObject()->activeInHierarchy()) b->OnEnable();
    }
}

// Marks the whole subtree at once, so Find and pending activations skip it, but leaves hooks and
// removal to FlushDestroys. Only the top object is queued because DestroyNow gathers the children
// again.
void Engine::Destroy(GameObject* object) {
    if (!object || object->destroyQueued) return;
    std::vector<Transform*> stack{object->transform()};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        t->gameObject()->destroyQueued = true;
        for (Transform* c : t->GetChildren()) stack.push_back(c);
    }
    destroyQueue.push_back(object);
}

void Engine::Destroy(Component* component) {
    // A transform cannot be destroyed alone; it goes with its object.
    if (!component || component->destroyQueued || component == component->transform()) return;
    component->destroyQueued = true;
    componentDestroyQueue.emplace_back(component);
}

// The hooks run before this returns, but the memory stays in the graveyard until the next
// FlushDestroys or scene unload, so an object may destroy itself from its own method.
void Engine::DestroyImmediate(GameObject* object) {
    if (!object || object->destroyed) return;
    DestroyNow(object);
    if (destroying == 0) Bury();  // else the outer destroy buries the lot together
}

// Lets a copy tick where its original did. Behaviours are paired by their order in the two trees:
// with an original at 3 and its copy at 9, the copy moves to 3 and the original to 9. A pair is
// left alone when either has no place, when the copy already comes first or when the types differ.
void Engine::TakeTickPlaces(GameObject& copy, const GameObject& original) {
    std::vector<Behaviour*> from, to;
    original.GetComponentsInChildren<Behaviour>(from, true);
    copy.GetComponentsInChildren<Behaviour>(to, true);
    for (size_t i = 0; i < from.size() && i < to.size(); ++i) {
        Behaviour* a = from[i];
        Behaviour* b = to[i];
        if (a->tickIndex < 0 || b->tickIndex < 0 || a->tickIndex > b->tickIndex) continue;
        if (typeid(*a) != typeid(*b)) continue;
        std::swap(behaviours[static_cast<size_t>(a->tickIndex)],
                  behaviours[static_cast<size_t>(b->tickIndex)]);
        std::swap(a->tickIndex, b->tickIndex);
    }
}

void Engine::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    // The mark goes on the root because UnloadScene looks at roots only, so the whole tree around
    // the object is kept.
    object->transform()->root()->gameObject()->persistent = true;
}

// Gives the first match in list order and passes over inactive objects and those already marked
// for destruction.
GameObject* Engine::Find(std::string_view objectName) const {
    for (const auto& o : objects)
        if (!o->destroyQueued && o->GetName() == objectName && o->activeInHierarchy()) return o.get();
    return nullptr;
}

void Engine::GetRootObjects(std::vector<GameObject*>& out) const {
    for (const auto& o : objects)
        if (!o->destroyQueued && !o->transform()->parent()) out.push_back(o.get());
}

// Runs the closing hooks of a whole subtree, parents before their children, and marks it
// destroyed; Bury later takes the objects out of the list. The subtree is gathered beforehand so
// that hooks which reparent objects cannot disturb the walk.
void Engine::DestroyNow(GameObject* object) {
    if (object->destroyed) return;
    std::vector<GameObject*> subtree;
    std::vector<Transform*> stack{object->transform()};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        subtree.push_back(t->gameObject());
        for (Transform* c : t->GetChildren()) stack.push_back(c);
    }
    // Read before any hook runs, since a hook could deactivate the object and so cost the rest
    // their OnDisable.
    const bool wasActive = object->activeInHierarchy();
    // While this is above zero a nested DestroyImmediate does not bury, which would retire objects
    // whose hooks are still running here.
    ++destroying;
    for (GameObject* go : subtree) {
        if (go->destroyed) continue;  // a hook above destroyed it at once
        go->destroyQueued = true;
        go->destroyed = true;
        const bool active = wasActive && go->activeInHierarchy();
        // By index: a hook may add a component here.
        for (size_t i = 0; i < go->components.size(); ++i) {
            Component* c = go->components[i].get();
            c->destroyQueued = true;
            if (c->IsBehaviour()) {
                auto* b = static_cast<Behaviour*>(c);
                StopRoutines(b);
                if (active && b->awoken && b->enabled) b->OnDisable();
                // Emptied rather than erased: an update loop further up the stack may be walking
                // this list by index.
                if (b->tickIndex >= 0) behaviours[static_cast<size_t>(b->tickIndex)] = nullptr;
                b->tickIndex = -1;
                behavioursDirty = true;
            }
            if (c->awoken) c->OnDestroy();
        }
    }
    --destroying;
    object->transform()->DetachFromParent();
    GameObject::MarkStructureChanged();
}

void Engine::Bury() {
    // Handles to the dead read as empty from here; the memory waits in the graveyard.
    for (auto& o : objects) {
        if (!o->destroyed) continue;
        for (auto& c : o->components) c->Retire();
        o->Retire();
        // Moving leaves a null behind, which the erase below removes once the loop is done.
        graveyard.push_back(std::move(o));
    }
    std::erase(objects, nullptr);
}

// Applies the frame's queued destroys, single components before whole objects. Both loops go by
// index because hooks may queue more while they run, and additions to the queue being walked are
// handled in the same pass.
void Engine::FlushDestroys() {
    for (size_t i = 0; i < componentDestroyQueue.size(); ++i) {
        Component* c = componentDestroyQueue[i].Get();
        GameObject* go = c ? c->gameObject() : nullptr;
        // If the object is going too, DestroyNow runs this component's hooks; doing it here as
        // well would run them twice.
        if (!go || go->destroyQueued) continue;
        if (c->IsBehaviour()) {
            auto* b = static_cast<Behaviour*>(c);
            StopRoutines(b);
            if (b->awoken && b->enabled && go->activeInHierarchy()) b->OnDisable();
            if (b->tickIndex >= 0) behaviours[static_cast<size_t>(b->tickIndex)] = nullptr;
            behavioursDirty = true;
        }
        if (c->awoken) c->OnDestroy();
        // This frees the component at once, without a stay in the graveyard, so nothing below may
        // touch it.
        std::erase_if(go->components, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
        GameObject::MarkStructureChanged();
    }
    componentDestroyQueue.clear();
    for (size_t i = 0; i < destroyQueue.size(); ++i)
        if (GameObject* go = destroyQueue[i].Get()) DestroyNow(go);
    destroyQueue.clear();
    Bury();
    graveyard.clear();  // nothing of the frame is on the stack any more
    if (behavioursDirty) {
        std::erase(behaviours, nullptr);
        // Compacting shifts the slots, so each index is rewritten: from A, null, B the last one
        // moves from 2 to 1.
        for (size_t i = 0; i < behaviours.size(); ++i) behaviours[i]->tickIndex = static_cast<int>(i);
        behavioursDirty = false;
    }
}

// ---- routines ----

RoutineId Engine::StartRoutine(Behaviour* owner, Routine routine) {
    // Release hands the coroutine over to the engine, which from here on has to destroy it. It is
    // listed before its first run so that it can already be found and stopped. The id is returned
    // even if the routine ends during that run.
    Routine::HandleType h = routine.Release();
    if (!h) return 0;
    const RoutineId id = nextRoutineId++;
    routines.push_back({h, owner, Handle<Behaviour>(owner), Time::frameCount(), id});
    Resume(routines.back());
    return id;
}

void Engine::Resume(RoutineEntry& entryRef) {
    // The entry may move while the routine runs (it may start routines); keep its handle.
    Routine::HandleType h = entryRef.handle;
    // An index survives the list growing, where a reference would not; entries are erased only at
    // the end of ResumeRoutines.
    const size_t index = static_cast<size_t>(&entryRef - routines.data());
    g_running.push_back(h.address());
    h.resume();
    g_running.pop_back();
    RoutineEntry& entry = routines[index];
    auto stop = std::find(g_stopRequested.begin(), g_stopRequested.end(), h.address());
    if (stop != g_stopRequested.end() || h.done()) {
        // Forgotten together with the routine, because a later coroutine may be given the same
        // address and would be stopped by mistake.
        if (stop != g_stopRequested.end()) g_stopRequested.erase(stop);
        h.destroy();
        entry.handle = {};
        return;
    }
    // Counted in physics steps or in frames, whichever ResumeRoutines will compare it with for
    // this kind of wait.
    entry.suspendFrame =
        h.promise().wait == ERoutineWait::PhysicsStep ? Time::physicsStepCount() : Time::frameCount();
}

void Engine::StopRoutines(const Behaviour* owner) {
    for (auto& r : routines)
        if (r.handle && r.owner == owner) StopEntry(r);
}

void Engine::StopRoutine(const Behaviour* owner, RoutineId id) {
    for (auto& r : routines) {
        if (r.id != id) continue;
        if (r.handle && r.owner == owner) StopEntry(r);
        return;
    }
}

bool Engine::IsRoutineRunning(const Behaviour* owner, RoutineId id) const {
    for (const auto& r : routines)
        if (r.id == id)
            return r.handle && r.owner == owner &&
                   std::find(g_stopRequested.begin(), g_stopRequested.end(), r.handle.address()) ==
                       g_stopRequested.end();
    return false;
}

void Engine::StopEntry(RoutineEntry& r) {
    // A coroutine may be destroyed only while it is suspended, so one that is running, or that
    // waits on a nested start, is just noted here and ended by Resume.
    if (std::find(g_running.begin(), g_running.end(), r.handle.address()) != g_running.end()) {
        // It is on the stack: end it when it yields (once, however often it is asked).
        if (std::find(g_stopRequested.begin(), g_stopRequested.end(), r.handle.address()) ==
            g_stopRequested.end())
            g_stopRequested.push_back(r.handle.address());
        return;
    }
    r.handle.destroy();
    // The emptied entry stays in place, as callers may be looping over the list; ResumeRoutines
    // sweeps it out.
    r.handle = {};
}

size_t Engine::routineCount() const {
    return static_cast<size_t>(
        std::count_if(routines.begin(), routines.end(), [](const RoutineEntry& r) { return r.handle; }));
}

// Serves three moments of the frame: after each physics step, after the updates and after drawing,
// each taking only its own kinds of wait. The count is fixed at the start, so routines started
// during a pass are not visited by it.
void Engine::ResumeRoutines(bool endOfFrame, bool physics) {
    const size_t n = routines.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineEntry& r = routines[i];
        if (!r.handle) continue;
        // The owner is gone, so nobody is left to stop the routine; it ends here.
        if (!r.ownerHandle) {
            r.handle.destroy();
            r.handle = {};
            continue;
        }
        auto& p = r.handle.promise();
        bool ready = false;
        if (physics) {
            ready = p.wait == ERoutineWait::PhysicsStep && Time::physicsStepCount() > r.suspendFrame;
        } else if (endOfFrame) {
            ready = p.wait == ERoutineWait::EndOfFrame;
        } else if (Time::frameCount() > r.suspendFrame) {
            switch (p.wait) {
                case ERoutineWait::NextFrame:
                case ERoutineWait::None:
                    ready = true;
                    break;
                case ERoutineWait::Seconds:
                    ready = Time::timeTicks() >= p.until;
                    break;
                case ERoutineWait::RealSeconds:
                    ready = Time::unscaledTimeTicks() >= p.until;
                    break;
                case ERoutineWait::Condition:
                    // A wait with no condition counts as met.
                    ready = !p.condition || p.condition();
                    break;
                default:
                    break;
            }
        }
        // Indexed afresh because a condition may have started routines and moved the list.
        if (ready) Resume(routines[i]);
    }
    std::erase_if(routines, [](const RoutineEntry& e) { return !e.handle; });
}

void detail::WaitAwaiter::await_suspend(Routine::HandleType h) {
    auto& p = h.promise();
    p.wait = kind;
    p.condition = std::move(condition);
    // The deadline is an absolute tick on the same clock that ResumeRoutines reads. A wait of 0
    // still lasts until the next frame, because the frame count must have moved on first.
    if (kind == ERoutineWait::Seconds) p.until = Time::timeTicks() + Time::ToTicks(amount);
    if (kind == ERoutineWait::RealSeconds) p.until = Time::unscaledTimeTicks() + Time::ToTicks(amount);
}

// Returning from here takes the coroutine to its final suspension, where Resume finds it done and
// destroys it.
void Routine::promise_type::unhandled_exception() noexcept {
    Log::Error("Routine", "a routine threw; it is stopped");
}

// ---- the frame ----

void Engine::RunPhysics() {
    const float step = Time::fixedDelta;
    const int due = Time::clock.TakeSteps(Time::fixedStep);
    for (int s = 0; s < due; ++s) {
        Time::inFixed = true;
        const size_t n = behaviours.size();
        for (size_t i = 0; i < n; ++i) {
            Behaviour* b = behaviours[i];
            if (b && b->started && b->IsActiveAndEnabled()) b->FixedUpdate();
        }
        physics->Step(step);  // contact calls come out of it
        if (onPhysicsStep) onPhysicsStep(step);
        // Raised before the routines resume, so one that began waiting during this step's
        // FixedUpdate continues right after this same step.
        ++Time::clock.physicsSteps;
        Time::inFixed = false;
        ResumeRoutines(false, true);
    }
}

// Runs every pending Start before the first Update, so an Update can rely on what the others set
// up. Both loops share one count: a behaviour created in a Start gets neither call this frame.
void Engine::RunStartAndUpdate() {
    const size_t n = behaviours.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = behaviours[i];
        if (b && !b->started && b->awoken && b->IsActiveAndEnabled()) {
            b->started = true;
            b->Start();
        }
    }
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = behaviours[i];
        if (b && b->started && b->IsActiveAndEnabled()) b->Update();
    }
}

void Engine::RunAnimation() {
    const size_t n = behaviours.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = behaviours[i];
        if (b && b->started && b->IsActiveAndEnabled()) b->AnimationUpdate();
    }
}

void Engine::RunLateUpdate() {
    const size_t n = behaviours.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = behaviours[i];
        if (b && b->started && b->IsActiveAndEnabled()) b->LateUpdate();
    }
}

void Engine::RequestQuit() {
    quitPending = true;
}

void Engine::DoQuit() {
    quitPending = false;
    // Set before the hooks; from here on Tick returns at once.
    quitting = true;
    const size_t n = behaviours.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = behaviours[i];
        // Disabled behaviours are told as well, provided they have had their Awake.
        if (b && b->awoken) b->OnApplicationQuit();
    }
    if (onApplicationQuit) onApplicationQuit();
}

void Engine::Tick(float realDeltaSeconds) {
    if (quitting) return;
    // Not finite counts as no time, and the rest is limited: with a fixed step of 0.02 s, a 5 s
    // hitch brings about 16 steps instead of 250.
    const float real =
        std::isfinite(realDeltaSeconds) ? std::clamp(realDeltaSeconds, 0.0f, kMaxFrameDelta) : 0.0f;
    Time::BeginFrame(Time::ToTicks(real));

    RunPhysics();
    Input::ApplyQueued();
    RunStartAndUpdate();
    ResumeRoutines(false, false);
    RunAnimation();
    RunLateUpdate();
    if (onDraw) onDraw();
    ResumeRoutines(true, false);
    // Destroys wait until drawing and the end-of-frame routines are over, when no hook is running
    // any more.
    FlushDestroys();
    if (quitPending) DoQuit();
    if (quitting) return;

    int load = requestedScene;
    // Cleared before loading, so a LoadScene call made by a builder or a hook during the load is
    // kept for the next Tick.
    requestedScene = -1;
    if (load < 0 && asyncLoad && asyncLoad->allowSceneActivation) {
        load = asyncLoad->buildIndex;
        // Set before the load because unloading drops the engine's reference; the caller's own
        // pointer still shows it.
        asyncLoad->isDone = true;
    }
    if (load >= 0) LoadSceneNow(load);
}

}  // namespace holdrun
