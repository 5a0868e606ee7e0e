// The track assembled from its parts over real frames: distances, the four frames, the shuffle,
// the sets, the seams between the parts' meshes, and a level load that builds one track.
#include <map>

#include "RaceFixture.h"
#include "camera/CameraSetter.h"
#include "camera/CameraSetterManager.h"
#include "content/RunnerRig.h"
#include "content/TrackBuilder.h"
#include "content/TrackMesh.h"
#include "platform/anim/SplineMesh.h"
#include "play/GameSeeds.h"
#include "track/PlayersParentScript.h"
#include "track/TrackParentScript.h"

namespace holdrun::testing {
namespace {

// The points run straight along +Z whatever endForward says, as that direction only sets which way
// the next part faces. Straight("B", 20, {5}, {1, 0, 0}) is 20 long on Z, yet the part after it
// runs along +X.
TrackPartData Straight(const std::string& name, float length, std::vector<float> markers = {},
                       glm::vec3 endForward = {0.0f, 0.0f, 1.0f}) {
    TrackPartData p;
    p.name = name;
    p.points = {glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, length)};
    p.endPosition = p.points.back();
    p.endForward = endForward;
    p.length = length;
    for (float d : markers) p.markers.push_back({.distance = d});
    return p;
}

// The size check guards the indexing below. An ASSERT in a helper returns from the helper alone,
// so the calling test carries on after a mismatch.
void ExpectNear(const std::vector<float>& actual, const std::vector<float>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) EXPECT_NEAR(actual[i], expected[i], 1e-3f) << "entry " << i;
}

// One headless scene: the placement manager with its water, the roster, a finish and the track.
class TrackScene {
  public:
    explicit TrackScene(const TrackData& data) {
        Engine::BuildScope scope;
        GameObject* placements = engine.CreateGameObject("Camera Setter Manager");
        manager = placements->AddComponent<CameraSetterManager>();
        water = engine.CreateGameObject("Water", placements->transform())->transform();
        manager->waterTr = water;
        roster = engine.CreateGameObject("Players Parent")->AddComponent<PlayersParentScript>();
        PlayersParentScript::playersParentScript = roster;  // as the roster's ForceStart does
        GameObject* templates = engine.CreateGameObject("Templates");
        // The finish and the sets hang under this inactive object, so they serve as sources to
        // copy and take no part in the scene themselves.
        templates->SetActive(false);
        GameObject* finish = TrackBuilder::BuildFinish(templates->transform());
        std::vector<Handle<GameObject>> sets;
        for (const TrackPartData& set : data.sets)
            sets.emplace_back(TrackBuilder::BuildPart(set, templates->transform(), "Set"));
        GameObject* root = TrackBuilder::BuildTrack(data, nullptr, finish, std::move(sets));
        for (Transform* part : root->transform()->GetChildren())
            if (auto* mesh = part->gameObject()->GetComponent<SplineMesh>())
                TrackMesh::Apply(*mesh, TrackMesh::Shape{});
        track = root->GetComponent<TrackParentScript>();
        track->cameraSetterManager = manager;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Tick(1.0f / 60.0f);
    }
    std::vector<std::string> PartNames() const {
        std::vector<std::string> names;
        for (Transform* part : track->transform()->GetChildren())
            names.push_back(part->gameObject()->GetName());
        return names;
    }
    // Distances count from the start of the whole track. Empty handles and the finish are left
    // out, as the finish has its own check through finishDistance.
    std::vector<float> MarkerDistances() const {
        std::vector<float> out;
        for (const auto& m : manager->cameraSetters)
            if (m && !m->gameObject()->CompareTag("Finish")) out.push_back(m->trueDistance);
        return out;
    }

    // Members are destroyed in reverse order, so the engine, declared first, outlives the handles
    // to its objects.
    Engine engine;
    Handle<CameraSetterManager> manager;
    Handle<Transform> water;
    Handle<PlayersParentScript> roster;
    Handle<TrackParentScript> track;
};

TrackData ThreeParts() {
    TrackData d;
    d.name = "Three";
    // The middle part ends turning right, so the final part runs along +X.
    d.parts = {Straight("A", 30, {10, 25}), Straight("B", 20, {5}, {1, 0, 0}), Straight("C", 50, {40})};
    d.parts[1].markers[0].action = "Slide";
    // Counted from the start of the final part: A and B take up 50, so the finish stands at 95 on
    // the whole track.
    d.finishDistance = 45;
    return d;
}

TEST(TrackAssemblyTest, DistancesAddUpAlongTheParts) {
    struct Case {
        const char* name;
        TrackData data;
        std::vector<float> lengths;
        std::vector<float> markers;
        float finish;
    };
    TrackData one;
    one.parts = {Straight("C", 50, {40})};
    one.finishDistance = 45;
    TrackData withSet = ThreeParts();
    // The set goes in ahead of the final part, so C starts at 60 and not 50: its marker moves from
    // 90 to 100 and the finish from 95 to 105. The set's own marker lands at 50 + 3 = 53.
    withSet.sets = {Straight("S", 10, {3})};
    const Case cases[] = {
        {"one part", one, {50}, {40}, 45},
        {"three parts", ThreeParts(), {30, 20, 50}, {10, 25, 35, 90}, 95},
        {"a set before the final part", withSet, {30, 20, 10, 50}, {10, 25, 35, 53, 100}, 105},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TrackScene scene(c.data);
        scene.Frames(4);
        const TrackParentScript& t = *scene.track;
        ASSERT_TRUE(t.trackIsReady);
        ExpectNear(t.lengths, c.lengths);
        float sum = 0.0f;
        for (float l : c.lengths) sum += l;
        EXPECT_NEAR(t.overallTrackLength, sum, 1e-3f);
        // The roster is given the length less 40: 100 becomes 60 for three parts, and 110 becomes
        // 70 with the set.
        EXPECT_NEAR(scene.roster->overallTrackLength, sum - 40.0f, 1e-3f);
        // Registered in part order and, within a part, in child order: nothing is sorted.
        ExpectNear(scene.MarkerDistances(), c.markers);
        ASSERT_TRUE(scene.manager->hasFinish);
        EXPECT_NEAR(scene.manager->finishDistance, c.finish, 1e-3f);
    }
}

TEST(TrackAssemblyTest, EachFrameRunsOneStep) {
    TrackData data = ThreeParts();
    // Offsets are given within their part and come out along the whole track: A's 4 to 8 stays as
    // it is, while C's 1 to 2 becomes 51 to 52 because C starts at 50.
    data.parts[0].offsets = {{"narrow", 4, 8, {0.3f, 0, 0}}};
    data.parts[2].offsets = {{"wide", 1, 2, {-0.3f, 0, 0}}};
    data.waterLevelY = -7.0f;
    TrackScene scene(data);
    TrackParentScript& t = *scene.track;
    Transform* final = t.transform()->GetChild(2);
    Transform* finalObstacles = final->Find("ObstaclesParent");
    Transform* finalNodes = final->Find("NodesParent");

    scene.Frames(1);  // the finish
    ASSERT_EQ(finalObstacles->childCount(), 2);
    EXPECT_EQ(finalObstacles->GetChild(0)->gameObject()->GetName(), "Marker 0");
    // Kept now because the finish has left this parent by the fourth frame, when it can no longer
    // be found here by index.
    Transform* finish = finalObstacles->GetChild(1);
    EXPECT_TRUE(finish->gameObject()->CompareTag("Finish"));
    EXPECT_TRUE(finish->Find("Stairs")->gameObject()->activeSelf()) << "not a boss level";
    EXPECT_TRUE(t.lengths.empty());

    scene.Frames(1);  // collected
    EXPECT_EQ(t.nodesParents.size(), 3u);
    EXPECT_EQ(t.splineMeshes.size(), 3u);
    EXPECT_EQ(t.lengths.size(), 3u);
    ExpectNear(t.startOffsetDistances, {4, 51});
    ExpectNear(t.endOffsetDistances, {8, 52});
    EXPECT_EQ(finalNodes->position(), glm::vec3(0.0f)) << "not chained yet";

    scene.Frames(1);  // chained: C starts where B ends, facing B's end direction
    EXPECT_LT(glm::distance(finalNodes->position(), glm::vec3(0, 0, 50)), 1e-4f);
    EXPECT_LT(glm::distance(finalNodes->forward(), glm::vec3(1, 0, 0)), 1e-4f);
    EXPECT_FALSE(t.isUpdated);
    EXPECT_FALSE(t.splineMeshes[0]->mesh()) << "meshes wait for the chained paths";

    scene.Frames(1);  // meshes, then obstacles and actions
    EXPECT_TRUE(t.isUpdated);
    EXPECT_TRUE(t.trackIsReady);
    for (const auto& mesh : t.splineMeshes) EXPECT_TRUE(mesh->mesh() && !mesh->mesh()->vertices.empty());
    EXPECT_EQ(t.actionsHolders.size(), 1u);
    ExpectNear(t.actionsDistances, {35});
    EXPECT_EQ(finalObstacles->childCount(), 0) << "every marker moved to the placement manager";
    EXPECT_FLOAT_EQ(scene.water->position().y, -7.0f);
    // C begins at (0, 0, 50), after the 30 and 20 of A and B, and runs along +X, so 45 along it is
    // (45, 0, 50).
    EXPECT_LT(glm::distance(finish->position(), glm::vec3(45, 0, 50)), 1e-3f) << "on the final part";
}

TEST(TrackAssemblyTest, ABossLevelShowsTheBossPlateAndNoStairs) {
    TrackScene scene(ThreeParts());
    // Must be set before the first frame, since that is the one that places the finish and picks
    // what it shows.
    scene.track->bossLevel = true;
    scene.Frames(1);
    Transform* finish = scene.track->transform()->GetChild(2)->Find("ObstaclesParent")->GetChild(1);
    Transform* plate = finish->Find("Finish Plate");
    EXPECT_FALSE(plate->GetChild(0)->gameObject()->activeSelf());
    EXPECT_TRUE(plate->GetChild(1)->gameObject()->activeSelf());
    EXPECT_FALSE(finish->Find("Stairs")->gameObject()->activeSelf());
}

// Only an offset that turns the marker right round is cleared: 180 degrees becomes zero and the
// marker faces along the path, while 90 and 179 are kept. The third marker is there to catch a
// comparison so loose that it takes in 179 too.
TEST(TrackAssemblyTest, AMarkerFacingExactlyBackwardLosesItsRotationOffset) {
    TrackData data;
    data.parts = {Straight("A", 30, {5, 10, 15})};
    data.parts[0].markers[0].rotationOffset = {0, 180, 0};
    data.parts[0].markers[1].rotationOffset = {0, 90, 0};
    data.parts[0].markers[2].rotationOffset = {0, 179, 0};
    data.finishDistance = 20;
    TrackScene scene(data);
    scene.Frames(4);
    const auto& m = scene.manager->cameraSetters;
    ASSERT_GE(m.size(), 3u);
    EXPECT_EQ(m[0]->splinePositioner->rotationOffset, glm::vec3(0.0f));
    EXPECT_LT(glm::distance(m[0]->transform()->forward(), glm::vec3(0, 0, 1)), 1e-4f);
    EXPECT_EQ(m[1]->splinePositioner->rotationOffset, glm::vec3(0, 90, 0));
    EXPECT_EQ(m[2]->splinePositioner->rotationOffset, glm::vec3(0, 179, 0));
}

TEST(TrackAssemblyTest, TheShuffleKeepsTheFirstAndFinalPartsAndRepeatsUnderASeed) {
    TrackData data;
    data.randomChild = true;
    for (const char* name : {"First", "M1", "M2", "M3", "M4", "Final"})
        data.parts.push_back(Straight(name, 10));
    data.finishDistance = 5;
    std::map<uint32_t, std::vector<std::string>> orders;
    bool anyMoved = false;
    // Seed 1 comes back at the end so that its order can be compared with the first run, with
    // other seeds in between to disturb any state left over.
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 1u}) {
        SCOPED_TRACE(seed);
        GameSeeds::track.InitState(seed);
        TrackScene scene(data);
        scene.Frames(4);
        const std::vector<std::string> names = scene.PartNames();
        ASSERT_EQ(names.size(), 6u);
        EXPECT_EQ(names.front(), "First");
        EXPECT_EQ(names.back(), "Final");
        // One seed may leave the middle parts in place by chance, so the test asks only that some
        // seed moves them.
        anyMoved |= names != std::vector<std::string>{"First", "M1", "M2", "M3", "M4", "Final"};
        if (auto it = orders.find(seed); it != orders.end()) {
            EXPECT_EQ(it->second, names) << "the same seed gives the same order";
        }
        orders[seed] = names;
        EXPECT_NEAR(scene.manager->finishDistance, 55.0f, 1e-3f);
    }
    EXPECT_TRUE(anyMoved);
}

// The ring each mesh ends on is the ring the next one starts on, even where the parts meet at an
// angle: no gap shows the sea and no edge steps.
TEST(TrackAssemblyTest, ThePartsMeshesMeetOnOneRing) {
    TrackData data = ThreeParts();
    // Bends part A so that it ends off the axis, raised by 1 and turned. The endPosition below
    // repeats the last point by hand and must be changed along with it.
    data.parts[0].points = {{0, 0, 0}, {0, 0, 15}, {3, 1, 30}};
    data.parts[0].endPosition = {3, 1, 30};
    data.parts[0].endForward = glm::normalize(glm::vec3(0.4f, 0.0f, 1.0f));
    TrackScene scene(data);
    scene.Frames(4);
    const auto& meshes = scene.track->splineMeshes;
    ASSERT_EQ(meshes.size(), 3u);
    // Each channel edge puts two vertices in a ring, so this adds up to the vertices of one
    // cross-section. If it came to zero, the loop below would compare nothing and pass, hence the
    // assert.
    size_t ring = 0;
    for (const auto& c : meshes[0]->channels) ring += c.edges.size() * 2;
    ASSERT_GT(ring, 0u);
    for (size_t i = 0; i + 1 < meshes.size(); ++i) {
        SCOPED_TRACE(i);
        const Mesh& a = *meshes[i]->mesh();
        const Mesh& b = *meshes[i + 1]->mesh();
        const glm::mat4 toWorldA = meshes[i]->transform()->localToWorldMatrix();
        const glm::mat4 toWorldB = meshes[i + 1]->transform()->localToWorldMatrix();
        // The last ring of one mesh sits at the end of its vertex list and the first ring of the
        // next at the start, in the same order, so vertex k pairs with vertex k. Vertices appended
        // after the last ring would break this.
        const size_t lastA = a.vertices.size() - ring;
        for (size_t k = 0; k < ring; ++k) {
            const glm::vec3 pa = toWorldA * glm::vec4(a.vertices[lastA + k], 1.0f);
            const glm::vec3 pb = toWorldB * glm::vec4(b.vertices[k], 1.0f);
            EXPECT_LT(glm::distance(pa, pb), 1e-4f) << "ring vertex " << k;
        }
    }
}

class TrackLevelLoadTest : public RaceFixture {};

TEST_F(TrackLevelLoadTest, ALevelLoadBuildsOnlyTheTrackItRaces) {
    Start(SimPolicy::Hold);
    GameManager& gm = EnterGameScene();
    for (int i = 0; i < 10; ++i) sim->Frame();
    ASSERT_TRUE(gm.thisTrackParentScript);
    ASSERT_TRUE(gm.thisTrackParentScript->trackIsReady);
    std::vector<GameObject*> roots;
    sim->engine().GetRootObjects(roots);
    size_t tracks = 0, paths = 0;
    for (GameObject* root : roots) {
        std::vector<TrackParentScript*> t;
        // The true takes in inactive objects too, so a second track that was built and then hidden
        // would still be counted.
        root->GetComponentsInChildren(t, true);
        tracks += t.size();
        std::vector<SplineComputer*> p;
        root->GetComponentsInChildren(p, true);
        paths += p.size();
    }
    EXPECT_EQ(tracks, 1u);
    const TrackData& data = *ContentLibrary::Tracks()[static_cast<size_t>(gm.trackIndex)];
    // A set has one path in its template and another in the copy placed on the track: three parts
    // and one set make 3 + 2 = 5.
    EXPECT_EQ(paths, data.parts.size() + 2 * data.sets.size()) << "the parts, and each set with its copy";
}

// Every frame of the level that is drawn shows the runners posed, never in the rest pose with
// their arms held out.
TEST_F(TrackLevelLoadTest, RunnersArePosedFromTheFirstDrawnFrame) {
    Start(SimPolicy::Hold);
    int drawn = 0, inRest = 0;
    // Installed before the level is entered, so that its very first drawn frame is looked at too.
    // Frames drawn in other scenes return early.
    sim->engine().onDraw = [&] {
        if (sim->engine().activeSceneIndex() != 1) return;
        std::vector<GameObject*> roots;
        sim->engine().GetRootObjects(roots);
        for (GameObject* root : roots) {
            std::vector<RunnerRig*> rigs;
            root->GetComponentsInChildren(rigs, false);
            for (RunnerRig* rig : rigs) {
                // A rig counts as in rest until one bone proves otherwise, so a rig without bones
                // counts as in rest as well.
                bool rest = true;
                // The dot product with the identity is the cosine of half the turn, and its
                // absolute value treats q and -q as one rotation. Below 0.9999 means turned by
                // more than about 1.6 degrees.
                for (const auto& bone : rig->bones)
                    if (bone && glm::abs(glm::dot(bone->localRotation(), glm::quat(1, 0, 0, 0))) < 0.9999f)
                        rest = false;
                ++drawn;
                inRest += rest;
            }
        }
    };
    EnterGameScene();
    for (int i = 0; i < 10; ++i) sim->Frame();
    EXPECT_GT(drawn, 0);
    EXPECT_EQ(inRest, 0) << "of " << drawn << " runners drawn";
}

}  // namespace
}  // namespace holdrun::testing
