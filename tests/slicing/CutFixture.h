#pragma once
// A bare engine with real runner bodies (skeleton, skinned fill, cut mask) under lane carriers,
// blades with a CutterTrigger and a Cutter, and a log catcher. The blades' cuts run through the
// real pipeline: the request, the plane cut inline or on the cutting threads, the application.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/RunnerBody.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/data/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Layers.h"
#include "platform/scene/SkinnedMeshRenderer.h"
#include "runner/PersScript.h"
#include "slicing/Cutter.h"
#include "slicing/CutterTarget.h"
#include "slicing/CutterTrigger.h"
#include "slicing/MaskCutterController.h"

namespace holdrun::testing {

inline Cutter& CutterOf(CutterTrigger& t) {
    return *t.gameObject()->GetComponent<Cutter>();
}

// Asks for cuts from inside a frame, as a blade's contact does.
struct Requester : ComponentOf<Requester> {
    struct Ask {
        Handle<CutterTrigger> blade;
        Handle<PersScript> runner;
    };
    std::vector<Ask> asks;
    int64_t frame = -1;
    void Update() override {
        if (asks.empty()) return;
        frame = Time::frameCount();
        for (Ask& a : asks)
            if (CutterTrigger* t = a.blade.Get(); t && a.runner) {
                a.runner->alreadyCuttedBy.emplace_back(t);
                CutterOf(*t).Cut(*a.runner->cutterTarget, t, t->transform()->position(),
                                 -t->transform()->up(), a.runner.Get(), nullptr, t->gameObject()->GetName());
            }
        asks.clear();
    }
};

class CutFixture : public ::testing::Test {
  protected:
    static constexpr float kStep = 1.0f / 60.0f;

    void SetUp() override {
        Log::ResetOnce();
        Log::SetMinLevel(ELogLevel::Debug);
        Log::SetSink([this](ELogLevel, std::string_view line) { lines.emplace_back(line); });
        CutWorker::UseThreads = false;
    }
    void TearDown() override {
        Log::SetSink(nullptr);
        Log::SetMinLevel(ELogLevel::Error);
        CutWorker::UseThreads = false;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Tick(kStep);
    }

    // A runner in lane slot `lane` (its carrier's place among the lanes), standing at `position`.
    PersScript* Runner(int lane = 1, const glm::vec3& position = {0.0f, 0.0f, 0.0f}) {
        PersScript* pers = nullptr;
        {
            Engine::BuildScope build;
            if (!lanes) lanes = engine.CreateGameObject("Lanes");
            while (lanes->transform()->childCount() <= lane)
                engine.CreateGameObject("Carrier " + std::to_string(lanes->transform()->childCount()),
                                        lanes->transform());
            Transform* carrier = lanes->transform()->GetChild(lane);
            carrier->SetPosition(position);
            GameObject* body = engine.CreateGameObject("Pers " + std::to_string(lane), carrier);
            pers = body->AddComponent<PersScript>();
            RunnerBody::Build(*body, RunnerBody::LaneColor(lane), RunnerBody::LaneCutColor(lane));
        }
        pers->ForcedAwake();          // as its first frame would: the skeleton, the target, the mask
        pers->finishDistance = 1e6f;  // no finish line in a bare engine
        return pers;
    }

    // A level blade across the body at `height`, its cut plane facing down. Its volume reacts to
    // nothing unless `mayCut` is set again: the tests touch it by hand.
    CutterTrigger* Blade(float height, EObstacleCuttingType type = EObstacleCuttingType::Horizontal,
                         const glm::vec3& at = {0.0f, 0.0f, 0.0f}) {
        Engine::BuildScope build;
        GameObject* go = engine.CreateGameObject("Blade " + std::to_string(blades++));
        go->SetLayer(Layers::kBlade);
        go->transform()->SetPosition(at + glm::vec3(0.0f, height, 0.0f));
        auto* box = go->AddComponent<BoxCollider>();
        box->isTrigger = true;
        box->size = {2.0f, 0.1f, 2.0f};
        auto* trigger = go->AddComponent<CutterTrigger>();
        trigger->CuttingType = type;
        trigger->mayCut = false;
        go->AddComponent<Cutter>();
        return trigger;
    }

    static Collider& Detector(PersScript& p) {
        for (Transform* child : p.transform()->GetChildren())
            if (child->gameObject()->CompareTag("Cucumber"))
                return *child->gameObject()->GetComponent<Collider>();
        ADD_FAILURE() << "no body collider";
        return *p.gameObject()->GetComponentInChildren<Collider>(true);
    }

    Requester& Asker() {
        if (!asker) asker = engine.CreateGameObject("Asker")->AddComponent<Requester>();
        return *asker;
    }
    // A blade's cut of `runner`, asked from inside the next frame.
    void Ask(CutterTrigger& blade, PersScript& runner) { Asker().asks.push_back({&blade, &runner}); }

    // The runner now under the carrier of `original` (the copy once a cut has replaced it).
    static PersScript* Current(const RunnerRef& runner) { return runner.Get(); }

    size_t LinesWith(std::string_view text) const {
        size_t n = 0;
        for (const std::string& l : lines) n += l.find(text) != std::string::npos;
        return n;
    }

    Engine engine;
    GameObject* lanes = nullptr;
    int blades = 0;
    std::vector<std::string> lines;
    Requester* asker = nullptr;
};

}  // namespace holdrun::testing
