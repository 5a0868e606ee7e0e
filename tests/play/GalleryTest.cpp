// Every track raced to its end: the content's own and the gallery of every obstacle kind.
#include "RaceFixture.h"
#include "camera/CameraSetterManager.h"
#include "content/GalleryTrack.h"
#include "play/LevelOverride.h"
#include "track/ObstacleScript.h"
#include "track/obstacles/ObstacleKind.h"

namespace holdrun::testing {
namespace {

class GalleryTest : public RaceFixture {
  protected:
    void TearDown() override {
        LevelOverride::trackIndex = -1;
        RaceFixture::TearDown();
    }
};

TEST_F(GalleryTest, EveryKindStandsAtItsPlaceOnTheGalleryAndItsRaceEnds) {
    LevelOverride::trackIndex = ContentLibrary::AddTrack(GalleryTrack::Build());
    SimRunner& s = Start(SimPolicy::Hold);
    bool checked = false;
    s.onRaceStart = [&checked](GameManager&) {
        const CameraSetterManager& m = *CameraSetterManager::cameraSetterManager;
        const auto kinds = ObstacleKinds::All();
        ASSERT_EQ(m.obstaclesScripts.size(), kinds.size());
        for (size_t i = 0; i < kinds.size(); ++i) {
            SCOPED_TRACE(std::string(kinds[i]->Name()));
            ASSERT_TRUE(m.obstaclesScripts[i]);
            EXPECT_EQ(m.obstaclesScripts[i]->kind, kinds[i]->Name());
            EXPECT_NEAR(m.obstaclesDistances[i], GalleryTrack::KindDistance(i), 0.01f);
            // Each kind is built: its model stands under its obstacle.
            EXPECT_GT(m.obstaclesScripts[i]->transform()->childCount(), 0);
        }
        checked = true;
    };
    const SimLevelResult r = s.PlayLevel();
    EXPECT_TRUE(checked);
    EXPECT_EQ(r.trackName, "Gallery");
    EXPECT_FALSE(r.stuck);
}

TEST_F(GalleryTest, EveryContentTrackIsRacedToAResult) {
    const auto& tracks = ContentLibrary::Tracks();
    for (size_t i = 0; i < tracks.size(); ++i) {
        ASSERT_TRUE(tracks[i]) << "track " << i << " did not load";
        SCOPED_TRACE(tracks[i]->name);
        LevelOverride::trackIndex = static_cast<int>(i);
        sim.reset();  // one engine at a time
        SimRunner& s = Start(SimPolicy::Hold);
        size_t obstacles = 0;
        s.onRaceStart = [&obstacles](GameManager&) {
            obstacles = CameraSetterManager::cameraSetterManager->obstaclesScripts.size();
        };
        const SimLevelResult r = s.PlayLevel();
        EXPECT_FALSE(r.stuck);
        // A boss index plays its duel track, named after the track it stands for.
        EXPECT_TRUE(r.trackName.starts_with(tracks[i]->name)) << r.trackName;
        if (i > 0) {
            EXPECT_GT(obstacles, 0u) << "a track of the cycle with nothing on it";
        }
    }
}

}  // namespace
}  // namespace holdrun::testing
