#include "camera/CameraFixture.h"
#include "platform/scene/MeshFilter.h"
#include "platform/ui/Canvas.h"
#include "play/LevelOverride.h"

namespace holdrun::testing {
namespace {

using CameraFramingTest = CameraFixture;

struct Screen {
    const char* name;
    int w, h;
};
constexpr Screen kScreens[] = {{"portrait", 1080, 1920}, {"landscape", 1920, 1080}};

bool Overlap(const ScreenRect& a, const ScreenRect& b) {
    return a.min.x < b.max().x && b.min.x < a.max().x && a.min.y < b.max().y && b.min.y < a.max().y;
}

std::string Describe(const ScreenRect& r) {
    char text[96];
    std::snprintf(text, sizeof text, "(%.0f, %.0f)-(%.0f, %.0f)", static_cast<double>(r.min.x),
                  static_cast<double>(r.min.y), static_cast<double>(r.max().x),
                  static_cast<double>(r.max().y));
    return text;
}

// Every runner wholly on the screen, and clear of the hold hint when it shows.
void ExpectFramed(GameManager& gm, bool all) {
    const Camera& cam = *CameraScript::cameraScript->camera.Get();
    for (const Screen& s : kScreens) {
        SCOPED_TRACE(s.name);
        const float w = static_cast<float>(s.w), h = static_cast<float>(s.h);
        ScreenRect hint;
        GameObject* tutorial = gm.holdTutorialGO.Get();
        const bool hintShown = tutorial && tutorial->activeInHierarchy();
        if (hintShown) {
            tutorial->GetComponentInParent<Canvas>()->Layout(s.w, s.h);
            hint =
                tutorial->transform()->Find("Hint")->gameObject()->GetComponent<RectTransform>()->screenRect;
        }
        for (auto& r : gm.persScripts) {
            PersScript* runner = r.Get();
            if (!runner || (!all && runner != PersScript::playerPersScript.Get())) continue;
            if (runner->pushedB) continue;  // a thrown body may fly out of the frame a moment
            const ScreenRect on = CameraFixture::OnScreen(*runner, cam, w, h);
            SCOPED_TRACE(runner->gameObject()->GetName() + " at " + Describe(on) + " distance " +
                         std::to_string(runner->overallDistance));
            EXPECT_GT(on.min.x, 0.0f);
            EXPECT_GT(on.min.y, 0.0f);
            EXPECT_LT(on.max().x, w);
            EXPECT_LT(on.max().y, h * 0.85f) << "below the level and gem display";
            if (hintShown) {
                EXPECT_FALSE(Overlap(on, hint)) << "the hint " << Describe(hint) << " covers it";
            }
        }
    }
}

TEST_F(CameraFramingTest, TheStartScreenFramesTheRunnersThroughTheIntroAndAfter) {
    Start(SimPolicy::Release);
    GameManager& gm = EnterGameScene();
    ExpectFramed(gm, true);
    while (Director().startCameraMove) {
        Idle(10);
        ExpectFramed(gm, true);
    }
    for (int i = 0; i < 8; ++i) {  // the start screen waits for the touch
        Idle(60);
        ExpectFramed(gm, true);
    }
}

TEST_F(CameraFramingTest, AfterARestartTheHintLeavesTheRunnersInSight) {
    Preferences::SetInt(keys::QuickStart, 1);
    Start(SimPolicy::Release);
    GameManager& gm = EnterGameScene();
    Idle(30);
    ASSERT_TRUE(gm.holdTutorialGO->activeInHierarchy()) << "level 1 shows the hint at once";
    ExpectFramed(gm, true);
    Idle(300);
    ExpectFramed(gm, true);
}

TEST_F(CameraFramingTest, TheRaceKeepsThePlayerInTheFrame) {
    GameManager& gm = StartRaceWithoutIntro();
    for (int i = 0; i < 90; i += 10) {
        sim->Frame();
        ExpectFramed(gm, true);
        for (int k = 0; k < 9; ++k) sim->Frame();
    }
    // Up to the line or the race's end: after either the end moves frame the finish. A held player
    // is cut by the blades it runs into, and a bot may win while it crawls.
    for (int i = 0; i < 60 * 40 && Player().overallDistance < gm.finishDistance && !gm.win && !gm.lose; ++i) {
        sim->Frame();
        if (i % 15 == 0) ExpectFramed(gm, false);
        if (HasFailure()) return;
    }
}

// The finish gate's parts as world boxes.
std::vector<std::pair<glm::vec3, glm::vec3>> GateBoxes() {
    std::vector<std::pair<glm::vec3, glm::vec3>> boxes;
    std::vector<GameObject*> roots;
    Engine::Get().GetRootObjects(roots);
    std::vector<MeshFilter*> filters;
    for (GameObject* root : roots) root->GetComponentsInChildren(filters);
    for (MeshFilter* f : filters) {
        const std::string& n = f->gameObject()->GetName();
        if (n.rfind("Finish Banner", 0) != 0 && n.rfind("Finish Post", 0) != 0) continue;
        if (!f->sharedMesh) continue;
        const Bounds b = f->sharedMesh->bounds;
        glm::vec3 lo(1e9f), hi(-1e9f);
        for (int corner = 0; corner < 8; ++corner) {
            const glm::vec3 sign((corner & 1) ? 1.0f : -1.0f, (corner & 2) ? 1.0f : -1.0f,
                                 (corner & 4) ? 1.0f : -1.0f);
            const glm::vec3 p = f->transform()->TransformPoint(b.center + sign * b.extents);
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        boxes.emplace_back(lo, hi);
    }
    return boxes;
}

TEST_F(CameraFramingTest, TheCameraNeverPassesThroughTheFinishGate) {
    struct Case {
        const char* name;
        float botSpeed;  // of the player's
    };
    // Close behind: the final move at the line; far behind: the run on to the stairs; ahead: the
    // player stops where it is when a bot wins.
    for (const Case c :
         {Case{"bots close behind", 0.97f}, Case{"bots far behind", 0.5f}, Case{"bots ahead", 1.3f}}) {
        SCOPED_TRACE(c.name);
        Preferences::SetInt(keys::QuickStart, 1);
        // Each case on the same track: a win moves the next one on to a track of its own. It has no
        // knockers, so the player keeps its lead over the bots as set.
        LevelOverride::trackIndex = 2;
        Start(SimPolicy::Hold);
        sim->onRaceStart = [&](GameManager& gm) { SlowBots(gm, c.botSpeed); };
        GameManager& gm = EnterGameScene();
        for (int i = 0; i < 600 && !gm.gameStarted; ++i) sim->Frame();
        ASSERT_TRUE(gm.gameStarted);
        SlowBots(gm, c.botSpeed);  // onRaceStart belongs to PlayLevel, which this loop does not use
        sim->Frame();
        const auto boxes = GateBoxes();
        ASSERT_GE(boxes.size(), 3u) << "the banner and two posts";
        bool finalMove = false;
        int afterEnd = 0;
        // The whole race, its end, and what the camera does then.
        for (int i = 0; i < 60 * 80 && afterEnd < 60 * 6 && GameManager::gameManager.Get() == &gm; ++i) {
            const Camera& cam = *Director().camera.Get();
            const glm::vec3 p = cam.transform()->position();
            const float margin = cam.nearClipPlane * 1.5f;
            for (const auto& [lo, hi] : boxes) {
                const bool inside =
                    glm::all(glm::greaterThan(p, lo - margin)) && glm::all(glm::lessThan(p, hi + margin));
                ASSERT_FALSE(inside) << "frame " << i << ", camera at " << p.x << ", " << p.y << ", " << p.z;
            }
            finalMove |= Director().finishCameraMove;
            afterEnd += gm.win || gm.lose;
            sim->Frame();
        }
        EXPECT_GT(afterEnd, 0) << "the race ended";
        if (c.botSpeed > 0.9f) {
            EXPECT_TRUE(finalMove);
        }
        sim.reset();
        LevelOverride::trackIndex = -1;
    }
}

}  // namespace
}  // namespace holdrun::testing
