// The cut pipeline on real bodies: the plane taken into the body's space, results applied in a
// later tick in request order, the threaded cut giving the inline cut's pieces, and every way a
// request can go wrong dropped with one line.
#include <limits>
#include <thread>

#include "CutFixture.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/MeshFilter.h"
#include "platform/scene/MeshRenderer.h"

namespace holdrun::testing {
namespace {

// Adds one helper to the shared fixture. An asked cut stays in its blade's pendingCount until a
// later tick applies it, so a test that turns threads on steps frames through Settle instead of
// relying on a fixed number of them.
class CutPipelineTest : public CutFixture {
  protected:
    // Frames until nothing is in flight on the given blades (the threads take their time).
    void Settle(std::initializer_list<CutterTrigger*> list) {
        // The count is read before a frame is stepped, so blades with nothing in flight return at
        // once and the scene does not move. The limit of 600 frames turns a cut that never comes
        // back into a failure instead of a hang.
        for (int i = 0; i < 600; ++i) {
            size_t pending = 0;
            for (CutterTrigger* b : list) pending += CutterOf(*b).pendingCount();
            if (pending == 0) return;
            Frames(1);
            // A worker needs real time, while stepped frames may run through far faster than that.
            // Without the pause the 600 frames could be used up before a thread had finished its
            // cut.
            if (CutWorker::UseThreads) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // This failure does not end the test: the caller goes on after Settle, so what it reads
        // next must be checked before use.
        ADD_FAILURE() << "cuts still in flight";
    }
};

// The mesh is returned as a shared pointer, so it stays alive even if the body is destroyed while
// the caller reads it. A body without a fill renderer gives null, which the caller asserts
// against.
std::shared_ptr<Mesh> KeptMesh(PersScript& p) {
    return p.fill_SMR ? p.fill_SMR->sharedMesh : nullptr;
}

}  // namespace

TEST_F(CutPipelineTest, TheWorldPlaneLandsOnTheBodysOwnPlane) {
    // Uniform scales and turns cannot show a wrongly carried normal. Under an uneven scale, a
    // normal turned like an ordinary direction no longer stands square to its plane, and the last
    // row is there to catch that.
    const struct {
        const char* name;
        glm::vec3 scale;
        glm::vec3 euler;
        glm::vec3 normal;
    } cases[] = {
        {"unscaled, upright", {1, 1, 1}, {0, 0, 0}, {0, -1, 0}},
        {"scale 2 and a turn", {2, 2, 2}, {0, 35, 0}, {0, -1, 0}},
        {"scale 2, leaning, a tilted blade",
         {2, 2, 2},
         {20, -50, 10},
         glm::normalize(glm::vec3(0.3f, -1, 0.2f))},
        {"uneven scale", {1.5f, 2, 0.8f}, {0, 90, 0}, glm::normalize(glm::vec3(0.5f, -1, 0))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PersScript* p = Runner(1, {3.0f, 0.5f, 7.0f});
        p->transform()->SetLocalScale(c.scale);
        p->transform()->SetLocalRotation(Euler(c.euler.x, c.euler.y, c.euler.z));
        // The cut height grows with the body: at a scale of 2 it is 2.2 above the root, the same
        // place on the body as 1.1 on an unscaled one.
        const glm::vec3 at = p->transform()->position() + glm::vec3(0.0f, 1.1f * c.scale.y, 0.0f);
        const slicing::CutterPlane plane = Cutter::LocalPlane(*p->cutterTarget, at, c.normal);
        const glm::mat4 toLocal = glm::inverse(p->fill_SMR->bakeToWorld());
        // Two directions lying in the blade's plane: for the normal (0, -1, 0), a is (0, 0, 1) and
        // b is (-1, 0, 0). Any mix of them added to the cut point stays on the plane. The cross
        // product needs a normal that is not along x, which holds for the four rows.
        const glm::vec3 a = glm::normalize(glm::cross(c.normal, glm::vec3(1, 0, 0)));
        const glm::vec3 b = glm::cross(c.normal, a);
        for (const glm::vec3& offset : {glm::vec3(0.0f), a * 0.7f, b * -0.4f, a * 0.2f + b * 0.9f}) {
            const glm::vec3 local = glm::vec3(toLocal * glm::vec4(at + offset, 1.0f));
            EXPECT_NEAR(plane.SignedDistance(local), 0.0f, 1e-4f);
        }
        // Zero distances alone would also pass for a plane turned back to front, so a point 0.1
        // along the normal must come out positive. The sign decides which piece counts as kept.
        const glm::vec3 beyond = glm::vec3(toLocal * glm::vec4(at + c.normal * 0.1f, 1.0f));
        EXPECT_GT(plane.SignedDistance(beyond), 0.0f) << "the normal keeps its side";
        engine.DestroyImmediate(p->gameObject());
    }
}

TEST_F(CutPipelineTest, TheKeptPieceOfAScaledTurnedBodyLiesOnItsSideOfTheBlade) {
    PersScript* p = Runner(1, {0.0f, 0.0f, 0.0f});
    p->transform()->SetLocalScale({2.0f, 2.0f, 2.0f});
    p->transform()->SetLocalRotation(Euler(0.0f, 40.0f, 0.0f));
    // Taken while the first body is still in place. The cut puts a copy where p was, so from then
    // on the runner is reached through Current and no longer through p.
    const RunnerRef runner(p);
    CutterTrigger* blade = Blade(1.4f * 2.0f);
    Frames(1);
    const glm::vec3 at = blade->transform()->position();
    Ask(*blade, *p);
    Frames(2);
    PersScript* copy = Current(runner);
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->bodyGeneration, 1);
    const auto mesh = KeptMesh(*copy);
    ASSERT_TRUE(mesh);
    const glm::mat4 toWorld = copy->fill_SMR->bakeToWorld();
    // The cut edge lies on the blade's plane, so the lowest vertex of a piece kept above it should
    // sit at the blade's own height. A vertex left over from the lost side would pull the minimum
    // down.
    float lowest = 1e9f;
    for (const glm::vec3& v : mesh->vertices) lowest = std::min(lowest, (toWorld * glm::vec4(v, 1.0f)).y);
    // The body moved a frame's worth of idle since its snapshot; the cut is where the blade was.
    EXPECT_NEAR(lowest, at.y, 0.05f) << "the kept piece is what lies above the blade";
}

TEST_F(CutPipelineTest, InlineResultsApplyInTheNextTickInRequestOrder) {
    PersScript* r[3] = {Runner(0, {-1.5f, 0, 0}), Runner(1, {0, 0, 0}), Runner(2, {1.5f, 0, 0})};
    const RunnerRef refs[3] = {r[0], r[1], r[2]};
    CutterTrigger* blade = Blade(1.0f);
    std::vector<std::string> order;
    Subscription s = CutterOf(*blade).OnCutted.Subscribe(
        [&](const std::vector<GameObject*>& pieces, const slicing::CutterPlane&) {
            // The listener names a runner by its carrier, two levels above the kept piece, because
            // the body in between is a fresh copy while the carrier stays the same.
            order.push_back(pieces.front()->transform()->parent()->parent()->gameObject()->GetName());
        });
    Frames(1);
    // The order 2, 0, 1 matches neither the lanes nor the order of creation, so results walked
    // lane by lane would give Carrier 0 first and fail.
    Ask(*blade, *r[2]);
    Ask(*blade, *r[0]);
    Ask(*blade, *r[1]);
    Frames(1);
    EXPECT_TRUE(order.empty()) << "nothing in the frame that asked";
    EXPECT_EQ(CutterOf(*blade).pendingCount(), 3u);
    for (const RunnerRef& p : refs) EXPECT_EQ(Current(p)->bodyGeneration, 0);
    Frames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"Carrier 2", "Carrier 0", "Carrier 1"}));
    for (const RunnerRef& p : refs) EXPECT_EQ(Current(p)->bodyGeneration, 1);
}

TEST_F(CutPipelineTest, ThreadedCutsGiveTheInlinePieces) {
    const float heights[] = {0.6f, 1.05f, 1.5f};
    for (float h : heights) {
        SCOPED_TRACE(h);
        std::shared_ptr<Mesh> kept[2];
        std::shared_ptr<Mesh> flying[2];
        for (int threaded = 0; threaded < 2; ++threaded) {
            CutWorker::UseThreads = threaded == 1;
            // The threaded run takes place 10 units further along z, with its blade moved by the
            // same amount, so the blade meets both bodies at the same spot.
            PersScript* p = Runner(1, {0, 0, 10.0f * static_cast<float>(threaded)});
            const RunnerRef runner(p);
            CutterTrigger* blade =
                Blade(h, EObstacleCuttingType::Horizontal, {0, 0, 10.0f * static_cast<float>(threaded)});
            Subscription s = CutterOf(*blade).OnCutted.Subscribe(
                [&](const std::vector<GameObject*>& pieces, const slicing::CutterPlane&) {
                    // The order of the pieces is fixed: the kept one comes first and is still
                    // skinned, the flying one second and is a plain mesh. The shared pointers held
                    // here keep both meshes for the comparison after the bodies are destroyed.
                    kept[threaded] = pieces[0]->GetComponent<SkinnedMeshRenderer>()->sharedMesh;
                    flying[threaded] = pieces[1]->GetComponent<MeshFilter>()->sharedMesh;
                });
            Ask(*blade, *p);
            Frames(1);
            Settle({blade});
            ASSERT_TRUE(kept[threaded] && flying[threaded]);
            engine.DestroyImmediate(blade->gameObject());
            if (PersScript* c = Current(runner)) engine.DestroyImmediate(c->gameObject());
        }
        // Compared without a tolerance, and in order: a threaded cut that gave the same shape with
        // its vertices or triangles listed differently would fail as well.
        EXPECT_EQ(kept[0]->vertices, kept[1]->vertices);
        EXPECT_EQ(flying[0]->vertices, flying[1]->vertices);
        EXPECT_EQ(kept[0]->boneWeights.size(), kept[1]->boneWeights.size());
        ASSERT_EQ(kept[0]->subMeshCount(), kept[1]->subMeshCount());
        for (int s = 0; s < kept[0]->subMeshCount(); ++s)
            EXPECT_EQ(kept[0]->GetIndices(s), kept[1]->GetIndices(s));
    }
    EXPECT_EQ(ThreadHandler::ThreadCount(), 0) << "the threads go with the last blade";
}

TEST_F(CutPipelineTest, AMissIsReportedOnTheMainThreadAndTheBladeMayTryAgain) {
    for (bool threaded : {false, true}) {
        SCOPED_TRACE(threaded ? "threaded" : "inline");
        CutWorker::UseThreads = threaded;
        PersScript* p = Runner(1);
        const RunnerRef runner(p);
        CutterTrigger* blade = Blade(5.0f);  // far above the head
        std::thread::id reportedOn;
        // The starting values are the opposite of what is expected. A callback that never runs
        // leaves success true and reportedOn equal to no running thread, so both checks below
        // fail.
        bool success = true;
        int failed = 0;
        Subscription s = CutterOf(*blade).OnFailed.Subscribe([&](GameObject*) { ++failed; });
        // Entered by hand, as this test calls Cut directly. The failed cut has to strike the blade
        // off the list again, or the list would still hold it at the check below.
        p->alreadyCuttedBy.emplace_back(blade);
        CutterOf(*blade).Cut(
            *p->cutterTarget, blade, blade->transform()->position(), -blade->transform()->up(), p,
            [&](bool ok, const std::vector<GameObject*>*, const slicing::CutterPlane&, const std::string&) {
                success = ok;
                reportedOn = std::this_thread::get_id();
            },
            "blade");
        Settle({blade});
        EXPECT_FALSE(success);
        EXPECT_EQ(reportedOn, std::this_thread::get_id());
        EXPECT_EQ(failed, 1);
        EXPECT_TRUE(p->alreadyCuttedBy.empty()) << "the same blade may cut on a later contact";
        EXPECT_EQ(Current(runner), p) << "the body stays";
        engine.DestroyImmediate(blade->gameObject());
        engine.DestroyImmediate(p->gameObject());
    }
}

TEST_F(CutPipelineTest, TheKeptPieceIsDrawnOnItsLanesLayerWithTheCutColourOnItsCap) {
    const int layers[] = {Layers::kRunnerLeft, Layers::kRunnerMiddle, Layers::kRunnerRight};
    PersScript* r[3] = {Runner(0, {-2, 0, 0}), Runner(1, {0, 0, 0}), Runner(2, {2, 0, 0})};
    const RunnerRef refs[3] = {r[0], r[1], r[2]};
    CutterTrigger* blade = Blade(1.0f);
    for (PersScript* p : r) Ask(*blade, *p);
    Frames(2);
    for (int lane = 0; lane < 3; ++lane) {
        SCOPED_TRACE(lane);
        PersScript* copy = Current(refs[lane]);
        ASSERT_EQ(copy->bodyGeneration, 1);
        SkinnedMeshRenderer* fill = copy->fill_SMR.Get();
        EXPECT_EQ(fill->gameObject()->layer(), layers[lane]);
        const auto& mats = fill->sharedMaterials;
        // One material per submesh is what lets the last material be read as the cap's. With a
        // count that differs, the colour checks below would look at the wrong part.
        ASSERT_EQ(static_cast<int>(mats.size()), fill->sharedMesh->subMeshCount());
        EXPECT_EQ(mats.back()->color(), RunnerBody::LaneCutColor(lane)) << "the cap in the cut colour";
        EXPECT_EQ(mats.front()->color(), RunnerBody::LaneColor(lane));
        // An empty cap submesh would still pass the colour check while leaving the cut open to
        // view.
        EXPECT_FALSE(fill->sharedMesh->GetIndices(fill->sharedMesh->subMeshCount() - 1).empty());
    }
}

TEST_F(CutPipelineTest, AResultForAGoneTargetOrAReplacedBodyIsDroppedWithOneLine) {
    const struct {
        const char* name;
        bool destroyFirst;
        const char* line;
    } cases[] = {
        {"the body destroyed before its result", true, "its target is gone"},
        {"a second blade's request against the body the first replaced", false, "was replaced"},
    };
    for (bool threaded : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (threaded ? ", threaded" : ", inline"));
            CutWorker::UseThreads = threaded;
            // The collected lines outlive a pass. Each message is expected in both the inline and
            // the threaded round, so without clearing, the second round would count two.
            lines.clear();
            PersScript* p = Runner(1);
            const RunnerRef runner(p);
            CutterTrigger* first = Blade(1.0f);
            CutterTrigger* second = Blade(0.6f);
            CutterOf(*second).multipleCutter = true;  // the body's generation alone must stop it
            Ask(*first, *p);
            // Both requests are made in the same frame against the same uncut body. The first
            // result replaces that body, and the second then arrives for a generation that is no
            // longer current.
            if (!c.destroyFirst) Ask(*second, *p);
            Frames(1);
            if (c.destroyFirst) engine.DestroyImmediate(p->gameObject());
            Settle({first, second});
            EXPECT_EQ(LinesWith(c.line), 1u);
            if (!c.destroyFirst) {
                PersScript* copy = Current(runner);
                ASSERT_NE(copy, nullptr);
                EXPECT_EQ(copy->bodyGeneration, 1) << "one copy, not a copy of a copy";
                Frames(1);
                std::vector<PersScript*> bodies;
                lanes->GetComponentsInChildren(bodies, true);
                EXPECT_EQ(bodies.size(), 1u) << "the one copy";
                engine.DestroyImmediate(copy->gameObject());
            }
            engine.DestroyImmediate(first->gameObject());
            engine.DestroyImmediate(second->gameObject());
            Frames(1);
        }
    }
}

TEST_F(CutPipelineTest, BladesGoneWithCutsInFlightLeaveNothingRunning) {
    CutWorker::UseThreads = true;
    PersScript* r[3] = {Runner(0, {-2, 0, 0}), Runner(1, {0, 0, 0}), Runner(2, {2, 0, 0})};
    const RunnerRef refs[3] = {r[0], r[1], r[2]};
    std::vector<CutterTrigger*> blades;
    for (int i = 0; i < 4; ++i) blades.push_back(Blade(0.8f + 0.2f * static_cast<float>(i)));
    for (CutterTrigger* b : blades)
        for (PersScript* p : r) Ask(*b, *p);
    Frames(1);
    EXPECT_GT(ThreadHandler::ThreadCount(), 0);
    EXPECT_LE(ThreadHandler::ThreadCount(), ThreadHandler::kMaxThreads);
    // As a scene load does: every blade goes at once, whatever the threads are doing.
    for (CutterTrigger* b : blades) engine.DestroyImmediate(b->gameObject());
    // Read straight after the last blade goes, with no frame in between: destroying the blades
    // must itself bring the threads to an end, not leave that to a later tick.
    EXPECT_EQ(ThreadHandler::ThreadCount(), 0);
    // Twelve cuts were asked for, three by each of four blades, but the drop is reported once per
    // blade, so four lines are expected.
    EXPECT_EQ(LinesWith("in flight dropped"), blades.size());
    // These frames give a stray result the chance to land, which would show as a raised body
    // generation.
    Frames(3);
    for (const RunnerRef& p : refs) EXPECT_EQ(Current(p)->bodyGeneration, 0);
}

TEST_F(CutPipelineTest, APlaneThatIsNotFiniteCutsNothing) {
    PersScript* p = Runner(1);
    const RunnerRef runner(p);
    CutterTrigger* blade = Blade(1.0f);
    bool called = false;
    bool success = true;
    // Comparisons with NaN are false, so such a plane could sort the vertices wrongly without a
    // sign of it. It has to be turned down before the cut, and still be reported through the
    // callback.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    CutterOf(*blade).Cut(
        *p->cutterTarget, blade, {0.0f, nan, 0.0f}, {0.0f, -1.0f, 0.0f}, p,
        [&](bool ok, const std::vector<GameObject*>*, const slicing::CutterPlane&, const std::string&) {
            called = true;
            success = ok;
        },
        "blade");
    Frames(2);
    EXPECT_TRUE(called);
    EXPECT_FALSE(success);
    EXPECT_EQ(LinesWith("not finite"), 1u);
    EXPECT_EQ(Current(runner), p);
}

TEST_F(CutPipelineTest, ACrawlDelayHoldsTheInjuryBack) {
    const struct {
        float delay;
        // An inline result lands in the second frame after the request, and half a second adds 30
        // more. The checks stand one frame either side: for the delayed row, unhurt after 31
        // frames and hurt after 33.
        int injuredAfterFrames;  // counted from the request
    } cases[] = {{0.0f, 2}, {0.5f, 2 + 30}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.delay);
        PersScript* p = Runner(1);
        CutterTrigger* blade = Blade(1.0f);
        CutterOf(*blade).crowlDelay = c.delay;
        Ask(*blade, *p);
        const RunnerRef runner(p);
        Frames(c.injuredAfterFrames - 1);
        EXPECT_FALSE(Current(runner)->injuredB);
        Frames(2);
        EXPECT_TRUE(Current(runner)->injuredB);
        EXPECT_TRUE(Current(runner)->crowlB);
        engine.DestroyImmediate(blade->gameObject());
        engine.DestroyImmediate(Current(runner)->gameObject());
        Frames(1);
    }
}

// The wait belongs to the body that started it: the copy a second cut makes must carry it on,
// even when that cut hurts it no further.
TEST_F(CutPipelineTest, ARunnerCutAgainWhileHurtRegrowsWhenItsFirstWaitIsOver) {
    PersScript* p = Runner(1);
    const RunnerRef runner(p);
    CutterTrigger* first = Blade(1.0f);
    CutterTrigger* second = Blade(0.6f);
    CutterOf(*second).multipleCutter = true;  // it cuts a hurt runner
    CutterOf(*second).makeCrowl = false;
    Ask(*first, *p);
    Frames(2);
    ASSERT_TRUE(Current(runner)->crowlB);
    Frames(30);
    Ask(*second, *Current(runner));
    Frames(2);
    ASSERT_EQ(Current(runner)->bodyGeneration, 2);
    // Nothing left in the body's volume to hold the regrowth back.
    engine.DestroyImmediate(first->gameObject());
    engine.DestroyImmediate(second->gameObject());
    // Counted from the first injury, 32 frames have passed by now. The first check therefore falls
    // 10 frames before the wait is over and the second 10 after it. A wait begun anew by the
    // second cut would end about 30 frames late and fail the second check.
    const int wait = static_cast<int>(Current(runner)->ReviveWaitTime() / kStep);
    Frames(wait - 32 - 10);
    EXPECT_TRUE(Current(runner)->injuredB) << "still waiting";
    Frames(20);
    EXPECT_FALSE(Current(runner)->injuredB) << "regrown on the first wait's time";
    EXPECT_FALSE(Current(runner)->crowlB);
}

TEST_F(CutPipelineTest, TheFlyingPieceTumblesAwayAndSettlesOnTheGround) {
    {
        Engine::BuildScope build;
        GameObject* ground = engine.CreateGameObject("Ground");
        ground->SetLayer(Layers::kGround);
        // The box is 0.1 thick and centred at -0.05, which puts its top at y = 0. The height
        // checks at the end of the test measure from there.
        ground->transform()->SetPosition({0.0f, -0.05f, 0.0f});
        ground->AddComponent<BoxCollider>()->size = {20.0f, 0.1f, 20.0f};
    }
    PersScript* p = Runner(1);
    CutterTrigger* blade = Blade(0.9f);
    GameObject* piece = nullptr;
    Subscription s = CutterOf(*blade).OnCutted.Subscribe(
        [&](const std::vector<GameObject*>& pieces, const slicing::CutterPlane&) {
            piece = pieces.back()->transform()->parent()->gameObject();
        });
    Ask(*blade, *p);
    Frames(2);
    ASSERT_NE(piece, nullptr);
    // The handle turns false once the piece is destroyed, so it can be asked after the clean-up,
    // when the raw pointer must no longer be used.
    const Handle<GameObject> root(piece);
    EXPECT_EQ(piece->layer(), Layers::kDebris);
    EXPECT_NE(piece->transform()->Find("Legs"), nullptr) << "the legs the crawler lost go with it";
    const float start = piece->transform()->position().y;
    float highest = start;
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        highest = std::max(highest, piece->transform()->position().y);
    }
    EXPECT_GT(highest, start + 0.1f) << "thrown up by the blade";
    Frames(180);
    ASSERT_TRUE(root) << "still lying there";
    auto* rb = piece->GetComponent<Rigidbody>();
    EXPECT_LT(glm::length(rb->velocity()), 0.05f) << "at rest";
    const Mesh& mesh = *piece->transform()->GetChild(0)->gameObject()->GetComponent<MeshFilter>()->sharedMesh;
    // The height is read at the middle of the mesh, since the root's own origin says little about
    // where a tumbled piece lies.
    const glm::vec3 centre = piece->transform()->TransformPoint(mesh.bounds.center);
    EXPECT_GT(centre.y, 0.0f) << "on the ground, not through it";
    EXPECT_LT(centre.y, 0.4f);
    // The piece has already been around for 210 frames, so stepping its full life time from here
    // runs well past its end.
    Frames(static_cast<int>(CutterOf(*blade).cuttedPartLifeTime / kStep));
    EXPECT_FALSE(root) << "cleared after its time";
}

TEST_F(CutPipelineTest, ACopiedBladeHasNoneOfItsOriginalsCutsInFlight) {
    PersScript* p = Runner(1);
    const RunnerRef runner(p);
    CutterTrigger* blade = Blade(1.0f);
    int cutted = 0;
    Subscription s = CutterOf(*blade).OnCutted.Subscribe(
        [&](const std::vector<GameObject*>&, const slicing::CutterPlane&) { ++cutted; });
    CutterOf(*blade).Cut(*p->cutterTarget, blade, blade->transform()->position(), -blade->transform()->up(),
                         p, nullptr, "blade");
    // Copied while the request is still in flight. Had the copy taken the pending cut along, one
    // request would have two owners and its result could be applied twice.
    GameObject* copy = engine.Instantiate(*blade->gameObject());
    EXPECT_EQ(copy->GetComponent<Cutter>()->pendingCount(), 0u);
    Frames(2);
    EXPECT_EQ(cutted, 1) << "the result reached the blade that asked";
    EXPECT_EQ(Current(runner)->bodyGeneration, 1);
}

}  // namespace holdrun::testing

namespace holdrun::testing {
namespace {

// Carries a runner's carrier forward at a running speed, so its loose bones swing as on a track.
struct CarrierMover : ComponentOf<CarrierMover> {
    Handle<Transform> carrier;
    float speed = 8.0f;
    void Update() override {
        // At 8 units a second and 60 frames a second this is about 0.133 a frame. The carrier is
        // moved rather than the body, so the run goes on unbroken when the cut swaps the body.
        if (Transform* c = carrier.Get())
            c->SetPosition(c->position() + glm::vec3(0.0f, 0.0f, speed * Time::deltaTime()));
    }
};

// What one frame drew of a runner's fill, in its carrier's space (the carrier moves on).
struct DrawnFill {
    int generation = 0;
    std::vector<glm::vec3> points;     // the drawn vertices, the cap's left out
    std::vector<glm::vec3> wholeBody;  // the uncut body skinned by the same bones, drawn alongside
};

// The measure runs one way, from each point to its nearest in the other set: {0, 1} against {0, 3}
// gives 0.5, the reverse gives 1. A kept piece can thus be held against a whole body without the
// lost legs counting. An empty set gives a huge value, so a check for closeness fails instead of
// passing on nothing.
float MeanNearest(const std::vector<glm::vec3>& from, const std::vector<glm::vec3>& to) {
    float sum = 0.0f;
    for (const glm::vec3& p : from) {
        float best = 1e9f;
        for (const glm::vec3& q : to) best = std::min(best, glm::distance(p, q));
        sum += best;
    }
    return from.empty() ? 1e9f : sum / static_cast<float>(from.size());
}

}  // namespace

// The kept piece goes on from the pose the body was drawn in and is drawn on its copied skeleton
// as that skeleton animates: no jump back to the clip's pose in the first frame after the cut.
TEST_F(CutPipelineTest, TheKeptPieceGoesOnFromTheDrawnPoseOnItsCopiedSkeleton) {
    PersScript* p = Runner(1);
    const RunnerRef runner(p);
    p->TouchDown();
    engine.CreateGameObject("Mover")->AddComponent<CarrierMover>()->carrier = p->carrier();
    Frames(45);  // running, the trunk and arms swinging behind the clip
    std::vector<DrawnFill> drawn;
    engine.onDraw = [&] {
        PersScript* now = Current(runner);
        SkinnedMeshRenderer* fill = now->fill_SMR.Get();
        const std::shared_ptr<Mesh> shown = fill->sharedMesh;
        // Points are compared in the carrier's space because the run alone moves the body about
        // 0.133 a frame, more than the 0.1 allowed between two frames.
        const glm::mat4 toCarrier = now->carrier()->worldToLocalMatrix() * fill->bakeToWorld();
        DrawnFill d;
        d.generation = now->bodyGeneration;
        const SkinnedMeshRenderer::Pose& pose = fill->CurrentPose();
        // Cap vertices have no counterpart on the uncut body and would count as distance from it.
        // They are marked only after a cut, since the last submesh of a whole body is ordinary
        // surface.
        std::vector<char> cap(pose.positions.size(), 0);
        if (d.generation > 0)
            for (uint32_t i : shown->GetIndices(shown->subMeshCount() - 1)) cap[i] = 1;
        // Every ninth vertex is enough for a mean and keeps the point-by-point search affordable
        // over some fifty frames.
        for (size_t i = 0; i < pose.positions.size(); i += 9)
            if (!cap[i]) d.points.push_back(glm::vec3(toCarrier * glm::vec4(pose.positions[i], 1.0f)));
        std::vector<glm::vec3> whole, normals;
        // The whole mesh is lent to the renderer just long enough to be skinned by the piece's own
        // bones, then the shown mesh is put back. Leaving it in place would change the body under
        // test.
        fill->sharedMesh = now->completeMesh;
        fill->Skin(whole, normals);
        fill->sharedMesh = shown;
        for (const glm::vec3& v : whole) d.wholeBody.push_back(glm::vec3(toCarrier * glm::vec4(v, 1.0f)));
        drawn.push_back(std::move(d));
    };
    Frames(10);
    // By now the runner has been carried some 55 frames, about 7 units, so the blade is set at the
    // carrier's present position and not at the start.
    CutterTrigger* blade = Blade(1.1f, EObstacleCuttingType::Horizontal, p->carrier()->position());
    Ask(*blade, *p);
    Frames(40);
    engine.onDraw = nullptr;
    ASSERT_EQ(Current(runner)->bodyGeneration, 1);
    ASSERT_TRUE(Current(runner)->crowlB);

    size_t first = 0;
    while (first < drawn.size() && drawn[first].generation == 0) ++first;
    // Frames from before the cut must exist, as the loop compares the first cut frame with the one
    // drawn just before it.
    ASSERT_GE(first, 5u);
    ASSERT_LT(first + 30, drawn.size());
    // Falling into the crawl moves the body some centimetres a frame; a body snapping back to
    // the clip's pose jumps a quarter of a metre.
    for (size_t k = first; k < drawn.size(); ++k) {
        SCOPED_TRACE(k - first);
        EXPECT_LT(MeanNearest(drawn[k].points, drawn[k - 1].points), 0.1f)
            << "the piece carries on from the last drawn pose";
        // Both sets come from the same bones in the same frame, so the limit is tight. It is held
        // against the mean because vertices made along the cut lie between those of the whole
        // body.
        EXPECT_LT(MeanNearest(drawn[k].points, drawn[k].wholeBody), 0.005f)
            << "the piece is drawn where its skeleton holds the body";
    }
    // And that skeleton moves: the piece goes down into the crawl.
    EXPECT_GT(MeanNearest(drawn[first + 30].points, drawn[first].points), 0.1f);
}

}  // namespace holdrun::testing
