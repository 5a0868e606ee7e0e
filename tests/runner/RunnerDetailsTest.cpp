// The runner's details in a real race: footprints, shoes, the sounds only the player makes, the
// step haptic, and the near-miss boost.
#include <memory>

#include "../play/RaceFixture.h"
#include "effects/EmojisManager.h"
#include "effects/FaceManager.h"
#include "platform/anim/SplineComputer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Time.h"
#include "platform/device/Haptics.h"
#include "platform/device/RecordingHaptics.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Material.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/scene/ParticleSystem.h"
#include "runner/FootprintScript.h"
#include "runner/NearMissScript.h"
#include "runner/Shoes.h"
#include "services/HapticManager.h"
#include "track/ObstacleScript.h"

namespace holdrun::testing {
namespace {

// Starts races with a finger that holds the run, then mostly calls the runner's own methods and
// reads the result back from the scene: marker transforms, material values, loose bodies, audio
// sources and recorded haptic calls. Race has to come first, because it fills the game handle that
// Bot and Frames rely on and lets the runner get under way. Haptics and the sound switch are
// shared beyond one race, so TearDown puts them back. Tests whose cases need an untouched race
// call TearDown and SetUp themselves between cases.
class RunnerDetailsTest : public RaceFixture {
  protected:
    void TearDown() override {
        Haptics::Set(nullptr);
        HapticManager::SetSoundEnabled(true);
        RaceFixture::TearDown();
    }

    // A race under way with the player held, on `level`.
    PersScript& Race(int level = 2) {
        Start(SimPolicy::Hold);
        game = &EnterGameScene();
        // Waits at most 600 frames for the start; the 30 frames after it get the runner moving
        // before a test touches it.
        for (int i = 0; i < 600 && !game->gameStarted; ++i) sim->Frame();
        EXPECT_TRUE(game->gameStarted);
        for (int i = 0; i < 30; ++i) sim->Frame();
        PersScript& p = *PersScript::playerPersScript.Get();
        // Set on the runner after the race has begun. The default of 2 matters to the near-miss
        // tests, as level 1 gives no boost.
        p.levelInt = level;
        return p;
    }

    // Returns the first bot found. With none, it records a failure and hands back the player,
    // since a reference has to be returned.
    PersScript& Bot() {
        for (auto& r : game->persScripts)
            if (r && r->PlayAsBot) return *r.Get();
        ADD_FAILURE() << "no bot";
        return *PersScript::playerPersScript.Get();
    }

    // Stops early if the game goes away, so fewer than n frames may have run.
    void Frames(int n) {
        for (int i = 0; i < n && game; ++i) sim->Frame();
    }

    static float Transparency(Transform* mark) {
        MeshRenderer* r = mark->gameObject()->GetComponent<MeshRenderer>();
        return r->material()->GetFloat("_Transparency");
    }

    Handle<GameManager> game;
};

TEST_F(RunnerDetailsTest, FootprintsRotateThroughThePoolMirroredOnTheLeftAndFadeOut) {
    PersScript& p = Race();
    ASSERT_FALSE(p.leftFootprints.empty());
    const int count = static_cast<int>(p.leftFootprints.size());
    // Starts from a known slot, because the race may already have left prints.
    p.leftFootprintIndex = 0;
    // Two steps more than the pool holds, so the index wraps and the oldest marks are used again:
    // with four marks, the steps would use 0, 1, 2, 3, 0, 1.
    for (int step = 0; step < count + 2; ++step) {
        SCOPED_TRACE(step);
        // Looked up before the step is placed, since placing it moves the index on to the next
        // mark.
        Transform* mark = p.leftFootprints[static_cast<size_t>(step % count)].Get();
        p.PlaceLeftFootprint();
        EXPECT_EQ(p.leftFootprintIndex, (step + 1) % count);
        EXPECT_LT(mark->localScale().x, 0.0f);
        EXPECT_NEAR(Transparency(mark), mark->gameObject()->GetComponent<FootprintScript>()->maxTransparency,
                    1e-5f);
        // On the floor (the path's, or the start platform's a little above it), facing up.
        const SplineSample& floor = p.splineFollower->lastSample;
        // Projecting the offset onto the floor's own up direction gives the height above the
        // surface even where the track slopes.
        const float aboveFloor = glm::dot(mark->position() - floor.position, floor.up);
        EXPECT_GE(aboveFloor, 0.0f);
        EXPECT_LT(aboveFloor, 0.2f);
        EXPECT_LT(mark->position().y, p.leftFootprintPlace->position().y);
        EXPECT_GT(mark->up().y, 0.9f);
    }
    p.PlaceRightFootprint();
    Transform* right = p.rightFootprints[0].Get();
    EXPECT_GT(right->localScale().x, 0.0f);
    // Left and right point the same way: the mirror alone tells them apart.
    EXPECT_GT(glm::dot(right->forward(), p.leftFootprints[0]->forward()), 0.9f);

    FootprintScript* print = right->gameObject()->GetComponent<FootprintScript>();
    // At 60 frames a second, time_ * 30 frames is half of the print's life, where it must be
    // partly faded. The same wait again, with five frames to spare, takes it to zero.
    Frames(static_cast<int>(print->time_ * 30.0f));
    const float half = Transparency(right);
    EXPECT_GT(half, 0.1f * print->maxTransparency);
    EXPECT_LT(half, 0.9f * print->maxTransparency);
    Frames(static_cast<int>(print->time_ * 30.0f) + 5);
    EXPECT_FLOAT_EQ(Transparency(right), 0.0f);
}

TEST_F(RunnerDetailsTest, FootprintStretchFadesPrintsByDistanceAndPoolEdgesHold) {
    PersScript& p = Race();
    p.alwaysLeaveFootprints = false;
    p.footPrintDistance = 10.0f;
    // Records the present distance as the start of the stretch, from which the fading is measured.
    p.StartFootPrints();
    const float start = p.footPrintStart;
    struct Case {
        float along;  // into the stretch
        float transparency;
    } const cases[] = {{0.0f, 0.9f}, {5.0f, 0.45f}, {10.0f, 0.0f}, {12.0f, 0.0f}};
    // Visibility falls in a straight line from 0.9 to nothing over the 10 m: halfway, at 5 m, it
    // is 0.45, and at 12 m it stays at 0 and does not turn negative. No frame runs inside the
    // loop, so the distance set by hand is the one used.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.along);
        p.overallDistance = start + c.along;
        Transform* mark = p.rightFootprints[static_cast<size_t>(p.rightFootprintIndex)].Get();
        p.PlaceRightFootprint();
        EXPECT_NEAR(Transparency(mark), c.transparency, 1e-4f);
    }

    // Switched off, the foot leaves nothing; a pool of one moves its one marker every step; an
    // empty pool places nothing.
    p.alwaysLeaveFootprints = true;
    p.leaveRightFootprint = false;
    const int before = p.rightFootprintIndex;
    p.PlaceRightFootprint();
    EXPECT_EQ(p.rightFootprintIndex, before);
    // With a single mark the next index is 0 again at once, and clearing the pool leaves it there.
    p.leftFootprints.resize(1);
    p.PlaceLeftFootprint();
    EXPECT_EQ(p.leftFootprintIndex, 0);
    p.leftFootprints.clear();
    p.PlaceLeftFootprint();
    EXPECT_EQ(p.leftFootprintIndex, 0);
}

TEST_F(RunnerDetailsTest, FootprintOnAMovingPlatformRidesWithIt) {
    PersScript& p = Race();
    p.TouchUp();
    Frames(60);  // standing still, so the foot stays over the platform
    const glm::vec3 foot = p.leftFootprintPlace->position();
    GameObject* deck = Engine::Get().CreateGameObject("Test Deck");
    deck->SetLayer(Layers::kPlatforms);
    // The deck's centre lies 0.1 m below the foot and the box is 0.1 m high, so its top is 0.05 m
    // below the foot. The print is expected 0.01 m above that top.
    deck->transform()->SetPosition(foot - glm::vec3(0.0f, 0.1f, 0.0f));
    deck->AddComponent<BoxCollider>()->size = {3.0f, 0.1f, 3.0f};
    // Kinematic, so gravity does not move the deck and only the position set below does.
    deck->AddComponent<Rigidbody>()->isKinematic = true;
    Frames(2);
    Transform* mark = p.leftFootprints[static_cast<size_t>(p.leftFootprintIndex)].Get();
    p.PlaceLeftFootprint();
    const glm::vec3 placed = mark->position();
    EXPECT_NEAR(placed.y, foot.y - 0.05f + 0.01f, 0.02f);  // on the deck's top
    deck->transform()->SetPosition(deck->transform()->position() + glm::vec3(0.0f, 1.0f, 2.0f));
    Frames(1);
    // The print must have moved by exactly the deck's own shift, 1 m up and 2 m along.
    EXPECT_LT(glm::length(mark->position() - (placed + glm::vec3(0.0f, 1.0f, 2.0f))), 1e-3f);
    // Gone, it leaves the print where it was.
    Engine::Get().Destroy(deck);
    Frames(2);
    EXPECT_LT(glm::length(mark->position() - (placed + glm::vec3(0.0f, 1.0f, 2.0f))), 1e-3f);
}

TEST_F(RunnerDetailsTest, ShoesAreThrownOnceAsLooseCopiesAndTheFeetShow) {
    PersScript& p = Race();
    // Index 0 is the left foot and 1 the right. Each foot has a worn shoe and a separate copy for
    // throwing, and only one of the two is shown at a time.
    for (size_t i = 0; i < 2; ++i) {
        ASSERT_TRUE(p.shoes[i]);
        ASSERT_TRUE(p.shoesToThrow[i]);
        EXPECT_TRUE(p.shoes[i]->gameObject()->activeInHierarchy());
        EXPECT_FALSE(p.shoesToThrow[i]->gameObject()->activeInHierarchy());
        EXPECT_EQ(p.shoesToThrow[i]->transform()->parent(), nullptr);  // left the body at the start
    }
    struct Case {
        const char* name;
        void (*throwIt)(PersScript&);
        bool left, right;
        float up;
    } const cases[] = {
        {"both up at 5", [](PersScript& r) { r.SwitchShoesOff(true); }, true, true, 5.0f},
        {"both in the air", [](PersScript& r) { r.ThrowShoesInAir(); }, true, true, 10.0f},
        {"left on the finish", [](PersScript& r) { r.ThrowLeftShoesOnFinish(); }, true, false, 7.5f},
        {"right on the finish", [](PersScript& r) { r.ThrowRightShoesOnFinish(); }, false, true, 7.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Taking the shoes off and putting them on again resets both feet, because a shoe already
        // off would not be thrown by the next case.
        p.SwitchShoesOff();
        p.SwitchShoesOn();
        // Noted before the throw, as the loose copy must start exactly where the worn shoe was.
        const glm::vec3 wornAt = p.shoes[0]->transform()->position();
        c.throwIt(p);
        const bool thrown[2] = {c.left, c.right};
        for (size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(p.shoes[i]->gameObject()->activeSelf(), !thrown[i]);
            EXPECT_EQ(p.shoesToThrow[i]->gameObject()->activeSelf(), thrown[i]);
            if (!thrown[i]) continue;
            Rigidbody* rb = p.shoesToThrow[i]->rb.Get();
            EXPECT_FALSE(rb->isKinematic);
            EXPECT_NEAR(rb->velocity().y, c.up, 1e-3f);
            EXPECT_GT(glm::length(rb->angularVelocity()), 19.0f);
        }
        if (c.left) {
            EXPECT_LT(glm::length(p.shoesToThrow[0]->transform()->position() - wornAt), 1e-3f);
        }
        // The foot bone is scaled to zero while its shoe is worn and back to one when the shoe
        // comes off, so the bare foot appears only then.
        EXPECT_EQ(p.thighBones[0]->Find("shin.L")->Find("foot.L")->localScale().x, c.left ? 1.0f : 0.0f);
    }
    // A shoe already off is not thrown again.
    p.SwitchShoesOff(true, 5.0f);
    // Lets the loose shoe fly away from the foot, so that a second throw would show as a jump back
    // to it.
    Frames(10);
    Transform* loose = p.shoesToThrow[0]->transform();
    const glm::vec3 flying = loose->position();
    p.SwitchShoesOff(true, 5.0f);
    EXPECT_EQ(loose->position(), flying);
}

TEST_F(RunnerDetailsTest, OnlyThePlayerIsHeardAndOnlyWithSoundOn) {
    struct Case {
        const char* name;
        bool player;
        bool soundOn;
        bool heard;
    } const cases[] = {
        {"player, sound on", true, true, true},
        {"player, sound off", true, false, false},
        {"bot, sound on", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh race for each case, so no sound or flag is left over from the previous one.
        TearDown();
        SetUp();
        PersScript& p = Race();
        PersScript& r = c.player ? p : Bot();
        HapticManager::SetSoundEnabled(c.soundOn);
        auto anyPlaying = [](AudioSourcePool& pool) {
            bool playing = false;
            for (auto& s : pool.sources) playing = playing || (s && s->isPlaying());
            return playing;
        };
        // The race's own steps may still be sounding; they are silenced so that only the step
        // placed next can be heard.
        for (auto& s : r.multFootstepsASs.sources) s->Stop();
        r.PlaceLeftFootprint();
        EXPECT_EQ(anyPlaying(r.multFootstepsASs), c.heard);
        r.PlayMultiplePaddleAS();
        EXPECT_EQ(anyPlaying(r.multPaddleASs), c.heard);
        r.PlaySound(r.pillowJumpAS.Get());
        EXPECT_EQ(r.pillowJumpAS->isPlaying(), c.heard);
        // The crawling hands are heard only while injured.
        r.injuredB = false;
        r.LeftHandCrawl();
        EXPECT_FALSE(r.multCrawlASs[0]->isPlaying());
        r.injuredB = true;
        r.RightHandCrawl();
        EXPECT_EQ(r.multCrawlASs[1]->isPlaying(), c.heard);
        r.injuredB = false;
    }
}

TEST_F(RunnerDetailsTest, StepHapticPlaysByDistanceOrByFootstep) {
    PersScript& p = Race();
    HapticManager::SetVibroEnabled(true);
    auto rec = std::make_unique<RecordingHaptics>();
    // Ownership passes to Haptics on the next line, so the plain pointer is kept to read the
    // recording. It is valid only until TearDown replaces the recorder.
    RecordingHaptics* haptics = rec.get();
    Haptics::Set(std::move(rec));
    auto transients = [&] {
        int n = 0;
        for (const HapticCall& c : haptics->calls) n += c.kind == HapticCall::EKind::Transient;
        return n;
    };

    // Along the track: one every line distance.
    p.hapticByStep = false;
    p.hapticLineDistance = 2.0f;
    p.stepHapticIntensity = 0.3f;
    p.stepHapticSharpness = 0.2f;
    // The first line is set one interval ahead of the runner, so the count begins at this place.
    p.nextLineDistance = p.overallDistance + p.hapticLineDistance;
    const float from = p.overallDistance;
    Frames(120);
    const float run = p.overallDistance - from;
    ASSERT_GT(run, 10.0f);
    // A run of 20 m with a line every 2 m should give about ten pulses; the tolerance covers the
    // incomplete intervals at the two ends.
    EXPECT_NEAR(static_cast<float>(transients()), run / p.hapticLineDistance, 1.5f);
    ASSERT_FALSE(haptics->calls.empty());
    EXPECT_FLOAT_EQ(haptics->calls.back().intensity, 0.3f);
    EXPECT_FLOAT_EQ(haptics->calls.back().sharpness, 0.2f);

    // By step: each footstep, however far apart, and nothing by distance.
    haptics->calls.clear();
    p.hapticByStep = true;
    for (int i = 0; i < 3; ++i) {
        p.PlaceLeftFootprint();
        // No frame runs between these steps to let time pass, so the timer between vibrations is
        // cleared by hand and each step can be felt.
        HapticManager::_interVibrationTime = 0.0f;
    }
    EXPECT_EQ(transients(), 3);
}

TEST_F(RunnerDetailsTest, NearMissBoostsOnlyAnUninjuredPlayerAboveLevelOne) {
    struct Case {
        const char* name;
        int level;
        bool bot;
        bool jump;
        bool injuredInTime;
        bool boosted;
    } const cases[] = {
        {"player on level 2", 2, false, false, false, true},
        {"player on level 1", 1, false, false, false, false},
        {"bot", 2, true, false, false, false},
        {"jump variant", 2, false, true, false, false},
        {"injured within 0.1 s", 2, false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        PersScript& p = Race(c.level);
        PersScript& r = c.bot ? Bot() : p;
        // The bot is given the case's level too, so on level 2 being a bot is the only thing that
        // denies it the boost.
        r.levelInt = c.level;
        r.jumpGameplay = c.jump;
        int missed = 0;
        Subscription listening = EmojisManager::ObstacleMissed.Subscribe([&](PersScript*) { ++missed; });
        const int notices = game->nearMissCount;
        r.NearMiss();
        if (c.injuredInTime) r.injuredB = true;
        // Ten frames are about 0.17 s, enough for the 0.1 s delay before the boost to run out.
        Frames(10);
        r.jumpGameplay = false;
        // The missed event does not wait for the delay. A runner injured within it therefore still
        // raises the event once, but gets neither boost nor notice.
        EXPECT_EQ(missed, c.level > 1 && !c.bot && !c.jump ? 1 : 0);
        EXPECT_EQ(r.nearMissBustB, c.boosted);
        EXPECT_EQ(game->nearMissCount, notices + (c.boosted ? 1 : 0));
        EXPECT_EQ(r.nearMissSpeedMult > 1.0f, c.boosted);
        EXPECT_EQ(r.thisNearMissBendMult > 1.0f, c.boosted);
        EXPECT_EQ(r.thisCameraPosLerp > r.defaultCameraPosLerp, c.boosted);
        EXPECT_EQ(r.leftLegFire->isPlaying(), c.boosted);
    }
}

TEST_F(RunnerDetailsTest, NearMissBoostPausesWhileHeldEndsAfterItsTimeAndASecondMissRestartsIt) {
    PersScript& p = Race();
    p.nearMissBustTime = 1.0f;
    p.NearMiss();
    Frames(6 + 30);  // the delay, then half the boost
    ASSERT_TRUE(p.nearMissBustB);
    const float halfway = p.nearMissBustTimer;
    EXPECT_NEAR(halfway, 0.5f, 0.05f);
    // Held in place, the boost waits; running again, it goes on.
    p.reviveB = true;  // standing up: held in place
    Frames(30);
    EXPECT_FLOAT_EQ(p.nearMissBustTimer, halfway);
    EXPECT_TRUE(p.nearMissBustB);
    p.reviveB = false;
    Frames(3);
    EXPECT_GT(p.nearMissBustTimer, halfway);
    p.NearMiss(false);
    // Read after the second miss but before its delay ends, which is when a notice would be
    // counted.
    const int notices = game->nearMissCount;
    Frames(6 + 1);
    // The timer had passed 0.5 s, so a value below 0.1 shows that the second miss began the boost
    // anew and did not extend the old one.
    EXPECT_LT(p.nearMissBustTimer, 0.1f);
    EXPECT_EQ(game->nearMissCount, notices);  // no notice asked for
    // With the one frame already spent, this takes the restarted boost past its full second, and
    // all its multipliers must be back at their resting values.
    Frames(60);
    EXPECT_FALSE(p.nearMissBustB);
    EXPECT_FLOAT_EQ(p.nearMissSpeedMult, 1.0f);
    EXPECT_FLOAT_EQ(p.thisNearMissBendMult, 1.0f);
    EXPECT_FLOAT_EQ(p.thisCameraPosLerp, p.defaultCameraPosLerp);
    EXPECT_FALSE(p.leftLegFire->isPlaying());
}

TEST_F(RunnerDetailsTest, NearMissVolumeStretchesWithTheLeanAndHidesWhenUpright) {
    PersScript& p = Race();
    NearMissScript* box = p.nearMiss_Box.Get();
    ASSERT_NE(box, nullptr);
    Frames(60);
    ASSERT_TRUE(box->gameObject()->activeSelf());
    EXPECT_GT(p.nearMissBendRatio, 0.5f);
    // The size is mixed in a straight line by the lean: 0 gives the upright box and 1 the bent
    // one.
    const glm::vec3 expected = glm::mix(p.unbendBoxSize, p.bendBoxSize, p.nearMissBendRatio);
    EXPECT_LT(glm::length(box->transform()->localScale() - expected), 0.05f);
    p.TouchUp();
    Frames(90);
    EXPECT_LT(p.nearMissBendRatio, 0.15f);
    EXPECT_FALSE(box->gameObject()->activeSelf());
    p.TouchDown();
    // Checked with no frame in between: pressing must show the box by itself, before the lean has
    // grown.
    EXPECT_TRUE(box->gameObject()->activeSelf());
}

TEST_F(RunnerDetailsTest, ACopyTakesTheRosterPlaceOfTheLaneItRunsIn) {
    const struct {
        int slot;
        int position;
    } cases[] = {{0, 1}, {1, 0}, {2, 2}, {3, -1}, {-1, -1}};
    // The first two lanes are swapped in the roster and the third keeps its place; a slot outside
    // 0 to 2 gives -1.
    for (const auto& c : cases) EXPECT_EQ(PersScript::RosterPositionOfSlot(c.slot), c.position) << c.slot;
}

// The face the player's head shows through a real held race: the scream in the zone before an
// obstacle while bent over at speed, the normal face again once past it, and nowhere else.
TEST_F(RunnerDetailsTest, AHeldRunScreamsInFrontOfObstaclesAndSmilesAgainPastThem) {
    // Through the carrier: a blade on the way cuts the runner and replaces its body.
    const RunnerRef p(&Race());
    ASSERT_NE(p->gameObject()->GetComponent<FaceManager>(), nullptr);
    int screams = 0, smilesAfter = 0, screamsOutside = 0;
    bool screamed = false, outsideBefore = false;
    // At most 1200 frames, 20 s of race, and fewer if the runner finishes or the game goes away.
    for (int i = 0; i < 1200 && game && !p->levelFinishedB; ++i) {
        sim->Frame();
        const FaceManager* face = p->gameObject()->GetComponent<FaceManager>();
        // Both ends of the zone belong to it, and without a current obstacle there is no zone.
        const bool inZone = p->thisObstacleScript.Get() &&
                            p->overallDistance >= p->startScreamObstacleDistance &&
                            p->overallDistance <= p->endScreamObstacleDistance;
        // A negative prevFaceId means that no face has been applied yet, which counts as face 1,
        // the normal one.
        EXPECT_EQ(face->prevFaceId < 0 ? 1 : face->prevFaceId, p->faceIndex)
            << "the head shows the runner's face";
        if (p->faceIndex == 0) {
            ++screams;
            screamed = true;
            // The face is chosen first in the runner's frame, so it follows a zone that moves
            // on later in that frame one frame behind.
            if (!inZone && !p->injuredB && outsideBefore) ++screamsOutside;
        } else if (screamed) {
            // Counted only after a scream, so the normal face at the start of the race cannot pass
            // for the return to it.
            ++smilesAfter;
        }
        // Updated last, so during the next frame it describes the one before. A scream counts as
        // misplaced only when the runner was outside a zone and uninjured in two frames running.
        outsideBefore = !inZone && !p->injuredB;
    }
    EXPECT_GT(screams, 0) << "no scream in front of any obstacle";
    EXPECT_GT(smilesAfter, 0) << "the scream never ended";
    EXPECT_EQ(screamsOutside, 0);
}

}  // namespace
}  // namespace holdrun::testing
