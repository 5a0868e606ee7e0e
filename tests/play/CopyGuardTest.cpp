// Every object tree the content builds, copied while it runs: no reference of a copy points back
// into the tree it was copied from, whether the component's description lists it or not.
#include <set>
#include <string>
#include <typeinfo>

#include "RaceFixture.h"
#include "content/TrackBuilder.h"
#include "track/ObstacleScript.h"
#include "track/PlayersParentScript.h"
#include "track/TrackParentScript.h"

namespace holdrun::testing {
namespace {

class CopyGuardTest : public RaceFixture {
  protected:
    // References the descriptions list; a miss they leave out shows up as the engine's audit line.
    class ReferenceCollector final : public FieldVisitor {
      public:
        explicit ReferenceCollector(std::vector<std::pair<std::string, Object*>>& out) : found(out) {}
        void VisitReference(std::string_view name, HandleRef ref) override {
            if (Object* o = ref.Get()) found.emplace_back(std::string(name), o);
        }

      private:
        std::vector<std::pair<std::string, Object*>>& found;
    };

    static GameObject* RootOf(Object* o) {
        GameObject* go = dynamic_cast<GameObject*>(o);
        if (!go)
            if (auto* c = dynamic_cast<Component*>(o)) go = c->gameObject();
        return go ? go->transform()->root()->gameObject() : nullptr;
    }

    // Copies every root of the running scene under an inactive holder (so no copy wakes) and
    // returns what points back into an original.
    std::vector<std::string> CopyEveryRoot() {
        Engine& engine = sim->engine();
        engine.auditCopies = true;
        std::vector<GameObject*> roots;
        engine.GetRootObjects(roots);
        GameObject* holder = engine.CreateGameObject("copies");
        holder->SetActive(false);
        std::vector<std::string> strays;
        for (GameObject* root : roots) {
            GameObject* copy = engine.Instantiate(*root, holder->transform());
            std::vector<Component*> components;
            copy->GetComponentsInChildren(components, true);
            for (Component* c : components) {
                types.insert(typeid(*c).name());
                std::vector<std::pair<std::string, Object*>> refs;
                ReferenceCollector collect(refs);
                c->DescribeFields(collect);
                for (const auto& [field, target] : refs)
                    if (RootOf(target) == root)
                        strays.push_back(root->GetName() + ": " + typeid(*c).name() + "." + field);
            }
        }
        engine.DestroyImmediate(holder);
        for (const std::string& line : lines)
            if (line.find("[Engine]") != std::string::npos) strays.push_back(line);
        return strays;
    }

    void SetUp() override {
        RaceFixture::SetUp();
        Log::SetSink([this](ELogLevel, std::string_view line) { lines.emplace_back(line); });
    }
    void TearDown() override {
        Log::SetSink(nullptr);
        RaceFixture::TearDown();
    }

    std::vector<std::string> lines;
    std::set<std::string> types;
};

TEST_F(CopyGuardTest, NoCopyOfABuiltSceneReachesBackIntoItsOriginal) {
    Start(SimPolicy::Hold);
    sim->Frame();
    EXPECT_EQ(CopyEveryRoot(), std::vector<std::string>{}) << "loading scene";

    GameManager& gm = EnterGameScene();
    {
        // A track with an obstacle, whatever the content's tracks hold; inactive, so the race's
        // own track stays the level's.
        GameObject* spare = sim->engine().CreateGameObject("Spare Track");
        spare->SetActive(false);
        TrackData data;
        data.parts.resize(1);
        data.parts[0].points = {glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, 20.0f)};
        data.parts[0].markers.push_back({.distance = 10.0f, .obstacle = ObstacleData{}});
        data.finishDistance = 15.0f;
        TrackBuilder::BuildTrack(data, spare->transform(), nullptr);
    }
    for (int i = 0; i < 240 && !gm.gameStarted; ++i) sim->Frame();
    for (int i = 0; i < 60; ++i) sim->Frame();  // the track is assembled and the runners are running
    EXPECT_TRUE(gm.gameStarted);
    EXPECT_EQ(CopyEveryRoot(), std::vector<std::string>{}) << "game scene mid-race";

    sim->engine().LoadSceneNow(2);
    sim->Frame();
    EXPECT_EQ(CopyEveryRoot(), std::vector<std::string>{}) << "shop scene";
    for (const char* t :
         {typeid(GameManager).name(), typeid(PersScript).name(), typeid(TrackParentScript).name(),
          typeid(ObstacleScript).name(), typeid(PlayersParentScript).name()})
        EXPECT_TRUE(types.count(t)) << t << " was not among the copies";
}

}  // namespace
}  // namespace holdrun::testing
