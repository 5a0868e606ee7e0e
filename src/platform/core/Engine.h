#pragma once
// Owns every object and runs the frame, always in this order:
//   physics steps (fixed step x time scale; none at time scale 0) -> input -> start + update ->
//   resumed routines -> animation -> late update -> draw -> end-of-frame routines -> destroys ->
//   a requested scene load.
// Time is driven from outside: the window passes the real frame time, the simulator and tests a
// fixed step, so the same seed and input give the same race frame for frame.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"

namespace holdrun {

class PhysicsWorld;

struct AsyncSceneLoad {
    int buildIndex = -1;
    bool allowSceneActivation = true;
    bool isDone = false;
    float progress() const { return isDone ? 1.0f : 0.9f; }
};

class Engine {
  public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    static Engine& Get();
    static bool Exists();

    // Scenes are built by code, by build index.
    using SceneBuilder = std::function<void()>;
    void RegisterScene(int buildIndex, std::string sceneName, SceneBuilder builder);
    void LoadSceneNow(int buildIndex);                               // outside a frame: start-up and tests
    void LoadScene(int buildIndex);                                  // at the end of this frame
    std::shared_ptr<AsyncSceneLoad> LoadSceneAsync(int buildIndex);  // when activation is allowed
    int activeSceneIndex() const { return activeScene; }
    const std::string& activeSceneName() const;
    int sceneLoadCount() const { return loadCount; }

    // While a scope is open, new components wait with awake and enable until it closes, so the
    // code that builds an object can fill in its settings first (as a scene load does).
    class BuildScope {
      public:
        BuildScope();
        ~BuildScope();
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;
    };

    GameObject* CreateGameObject(std::string objectName, Transform* parent = nullptr);
    // Copies an object tree with its components' state; references inside the tree follow the copy.
    GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
    GameObject* Instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                            Transform* parent = nullptr);
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    // Runs the destroy hooks now and empties every handle to the tree; its memory is freed in the
    // frame's destroy flush, so code of the tree still on the stack (a routine, a hook, an event
    // callback) never runs on freed memory.
    void DestroyImmediate(GameObject* object);
    void DontDestroyOnLoad(GameObject* object);
    // A copy that replaces its original (a body swapped for its cut copy) ticks where the original
    // ticked, so whatever it reads of others this frame is what the original would have read.
    // Behaviours are paired in tree order; the original's go to the end.
    void TakeTickPlaces(GameObject& copy, const GameObject& original);

    GameObject* Find(std::string_view objectName) const;       // active objects only
    void GetRootObjects(std::vector<GameObject*>& out) const;  // live roots, in creation order
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (const auto& o : objects) {
            if (o->destroyQueued || (!includeInactive && !o->activeInHierarchy())) continue;
            if (T* t = o->GetComponent<T>()) return t;
        }
        return nullptr;
    }

    void Tick(float realDeltaSeconds);
    void RequestQuit();  // application quit: quit hooks run at the end of the frame
    bool quitRequested() const { return quitting; }

    std::function<void()> onDraw;                   // the window's renderer
    std::function<void(float step)> onPhysicsStep;  // the physics world, after the fixed updates
    std::function<void()> onApplicationQuit;        // game-level quit hooks registered by content
    // Each copy checks that its components' descriptions list every reference the copy
    // constructor carried into the original tree (one log line per component type otherwise).
#ifdef NDEBUG
    bool auditCopies = false;
#else
    bool auditCopies = true;
#endif

    PhysicsWorld& physicsWorld() const {
        return *physics;
    }  // a fresh one for every scene
    size_t objectCount() const {
        return objects.size();
    }
    size_t routineCount() const;

    // Engine internals used by components.
    RoutineId StartRoutine(Behaviour* owner, Routine routine);
    void StopRoutines(const Behaviour* owner);
    void StopRoutine(const Behaviour* owner, RoutineId id);
    bool IsRoutineRunning(const Behaviour* owner, RoutineId id) const;
    void OnAttached(Component* component);
    void Activate(Component* component);  // awake (once) and enable, unless the scene is being built

  private:
    struct SceneEntry {
        int buildIndex;
        std::string name;
        SceneBuilder builder;
    };
    struct RoutineEntry {
        Routine::HandleType handle;
        Behaviour* owner;
        Handle<Behaviour> ownerHandle;
        int64_t suspendFrame;
        RoutineId id;
    };

    void RunPhysics();
    void RunStartAndUpdate();
    void RunLateUpdate();
    void RunAnimation();
    void ResumeRoutines(bool endOfFrame, bool physics);
    void Resume(RoutineEntry& entry);
    void StopEntry(RoutineEntry& entry);
    void FlushDestroys();
    void DestroyNow(GameObject* object);
    void Bury();
    void UnloadScene();
    void FinishBuild();
    void DoQuit();

    std::vector<SceneEntry> scenes;
    std::unique_ptr<PhysicsWorld> physics;  // outlives the objects, whose colliders leave it
    std::vector<std::unique_ptr<GameObject>> objects;
    std::vector<Behaviour*> behaviours;  // creation order; destroyed ones are nulled, then compacted
    std::vector<Handle<Component>> pendingActivation;
    std::vector<Handle<GameObject>> destroyQueue;
    std::vector<Handle<Component>> componentDestroyQueue;
    std::vector<std::unique_ptr<GameObject>> graveyard;  // destroyed, handles empty, memory not yet freed
    std::vector<RoutineEntry> routines;
    RoutineId nextRoutineId = 1;
    std::shared_ptr<AsyncSceneLoad> asyncLoad;
    int requestedScene = -1;
    int activeScene = -1;
    int loadCount = 0;
    int building = 0;
    int destroying = 0;  // destroy hooks on the stack
    bool behavioursDirty = false;
    bool quitting = false;
    bool quitPending = false;
};

}  // namespace holdrun
