/*
 * Checks the runner's projected face and the emotion icons on a small engine ticked by hand. The
 * face tests build a runner in one of three modes, switch faces with SetFace and inspect the
 * texture or tile rectangle that ends up in the projector's material. The icon tests raise static
 * events with a runner as argument; the manager picks an icon from who was hit and how far the
 * rival is, then holds a lock that later events have to wait out.
 */
#include <gtest/gtest.h>

#include "boosts/RemoteConfigsLoader.h"
#include "content/LooksBuilder.h"
#include "content/RunnerBody.h"
#include "effects/EmojisManager.h"
#include "effects/FaceManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/data/Log.h"
#include "platform/scene/Renderer.h"
#include "runner/PersScript.h"

namespace holdrun {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

void Frames(Engine& e, int n) {
    for (int i = 0; i < n; ++i) e.Tick(kFrame);
}

// ---- faces ----

struct FaceFixture : ::testing::Test {
    Engine engine;
    FaceManager* face = nullptr;

    void Build(EFaceMode mode) {
        Engine::BuildScope scope;
        GameObject* body = engine.CreateGameObject("Runner");
        RunnerBody::Build(*body, glm::vec4(0.3f, 0.7f, 0.3f, 1.0f), glm::vec4(0.8f, 0.9f, 0.6f, 1.0f));
        LooksBuilder::BuildFace(*body, mode);
        face = body->GetComponent<FaceManager>();
    }
    const Texture2D* Slot() const { return face->faceMaterial->GetTexture("_ShadowTex").get(); }
    glm::vec4 ST() const { return face->faceMaterial->GetVector("_ShadowTex_ST"); }
    // The scream has a dark-red open mouth at (0.5, 0.27) of the picture; the smile has none.
    static bool Screams(const Texture2D& t) {
        // The sample point scales with the texture: at 1024 pixels it is (512, 276). Red above 0.4
        // with green below 0.2 is needed, so a white or transparent pixel is not taken for the
        // mouth.
        const glm::vec4 c = t.GetPixel(t.width() / 2, static_cast<int>(t.height() * 0.27f));
        return c.a > 0.5f && c.r > 0.4f && c.g < 0.2f;
    }
};

TEST_F(FaceFixture, EveryModeProjectsTheFaceThroughTheFaceMaterial) {
    for (EFaceMode mode : {EFaceMode::Projected, EFaceMode::Baked, EFaceMode::Atlas}) {
        Build(mode);
        ASSERT_NE(face, nullptr);
        Frames(engine, 5);
        EXPECT_EQ(FaceManager::faceManager.Get(), face);
        const Renderer* projector = face->faceProjector.Get();
        ASSERT_NE(projector, nullptr);
        EXPECT_EQ(projector->sharedMaterial(), face->faceMaterial) << "the projector draws the face material";
        EXPECT_NE(face->faceMaterial, face->projectorMaterialReference) << "a copy, not the template";
        EXPECT_EQ(face->faceRenderTexture->width(), 1024);
        EXPECT_EQ(face->ShownFace(), 1) << "the normal face shows first";
        face->SetFace(0);
        Frames(engine, 1);
        if (mode == EFaceMode::Atlas) {
            // One atlas holds the faces as tiles, so switching changes the tile rectangle and not
            // the texture; sampling a pixel would say nothing here.
            EXPECT_EQ(Slot(), face->faceAtlasTexture.get());
            continue;
        }
        ASSERT_NE(Slot(), nullptr);
        EXPECT_EQ(Slot()->width(), 1024);
        EXPECT_TRUE(Screams(*Slot())) << "mode " << static_cast<int>(mode);
        face->SetFace(1);
        EXPECT_FALSE(Screams(*Slot()));
        if (mode == EFaceMode::Baked) {
            // Baked mode swaps between two finished textures, while projected mode keeps one
            // render texture in the slot and redraws it.
            ASSERT_EQ(face->faceTextures.size(), 2u);
            EXPECT_EQ(Slot(), face->faceTextures[1].get());
        } else {
            EXPECT_EQ(Slot(), face->faceRenderTexture.get());
            EXPECT_EQ(face->ShownFace(), 1);
        }
    }
}

TEST_F(FaceFixture, AtlasTilesRunTheirFaceAndASecondCallDoesNotRestartIt) {
    Build(EFaceMode::Atlas);
    Frames(engine, 1);
    // Eight tiles in four columns and two rows, with row 0 at the top and v counted from the
    // bottom: tile 5 is column 1 of the lower row, (1 * 0.25, 0).
    ASSERT_EQ(face->faceTileCoordinates.size(), 8u);
    EXPECT_EQ(face->faceTileCoordinates[0], glm::vec2(0.0f, 0.5f)) << "tile 0 is the top row's first";
    EXPECT_EQ(face->faceTileCoordinates[5], glm::vec2(0.25f, 0.0f));
    EXPECT_FLOAT_EQ(ST().x, 0.25f);
    EXPECT_FLOAT_EQ(ST().y, 0.5f);
    face->SetFace(0);  // tiles 4..5
    const auto tileShown = [&] { return glm::vec2(ST().z, ST().w); };
    Frames(engine, 7);  // one tile time (0.1 s) before the first tile shows
    EXPECT_EQ(tileShown(), face->faceTileCoordinates[4]);
    Frames(engine, 3);
    // Ten frames in, the run is at 0.167 s. Four more make 0.233 s, past the second tile's start
    // at 0.2 s; a restart would have left it at 0.067 s, before the first tile.
    face->SetFace(0);
    Frames(engine, 4);
    EXPECT_EQ(tileShown(), face->faceTileCoordinates[5]) << "the run went on";
    Frames(engine, 7);
    EXPECT_EQ(tileShown(), face->faceTileCoordinates[4]) << "wrapped back to its first tile";
    face->SetFace(7);  // past the table: ignored
    EXPECT_EQ(face->currentAtlasFace.StartTile, 4);
}

// ---- emotion icons ----

struct IconFixture : ::testing::Test {
    Engine engine;
    EmojisManager* icons = nullptr;
    PersScript* player = nullptr;
    PersScript* bot = nullptr;
    std::vector<GameObject*> models;

    void Build(bool remoteOn) {
        Log::SetMinLevel(ELogLevel::Error);
        RemoteConfigsLoader::ResetToDefaults();
        // Written before the manager is added, because the setting is read when it is enabled. The
        // cast changes the shared config object itself, which is why TearDown resets it.
        const_cast<EmojisConfig&>(RemoteConfigsLoader::Get<EmojisConfig>()).IsEnabled = remoteOn;
        Engine::BuildScope scope;
        player = Runner("Player", {0.0f, 0.0f, 0.0f});
        player->isPlayer = true;
        bot = Runner("Bot", {1.5f, 0.0f, 0.0f});
        GameObject* holder = engine.CreateGameObject("Emoji Container");
        icons = engine.CreateGameObject("Emojis")->AddComponent<EmojisManager>();
        icons->EmojiContainer = holder;
        for (size_t i = 0; i < 4; ++i) {
            models.push_back(engine.CreateGameObject("Icon", holder->transform()));
            icons->faceModels[i] = models.back();
        }
    }
    void TearDown() override { RemoteConfigsLoader::ResetToDefaults(); }
    // The runner sits on a body under a carrier, and the position is set on the carrier, so a test
    // that moves a bot goes through transform()->parent().
    PersScript* Runner(const char* name, const glm::vec3& at) {
        GameObject* carrier = engine.CreateGameObject(name);
        carrier->transform()->SetPosition(at);
        GameObject* body = engine.CreateGameObject("Body", carrier->transform());
        return body->AddComponent<PersScript>();
    }
    bool Showing() const { return icons->EmojiContainer.Get()->activeSelf(); }
};

// Counted from the first icon, the second event comes at 2 s, the third at 185 frames or 3.08 s,
// after hiding but still locked, and the fourth at 5.08 s, when the lock has run out.
TEST_F(IconFixture, AnIconShowsThreeSecondsAndLocksOutTheNextForFive) {
    Build(true);
    Frames(engine, 1);
    EXPECT_FALSE(Showing());
    EmojisManager::ObstacleHit.Invoke(player);  // a bot 1.5 m away
    EXPECT_EQ(icons->currentFace, Face::Angry);
    EXPECT_TRUE(Showing());
    EXPECT_TRUE(models[2]->activeSelf());
    EXPECT_FALSE(models[3]->activeSelf());
    Frames(engine, 60 * 2);
    EmojisManager::ObstacleMissed.Invoke(player);
    EXPECT_EQ(icons->currentFace, Face::Angry) << "a second event within five seconds shows nothing";
    Frames(engine, 60 * 1 + 5);
    EXPECT_FALSE(Showing()) << "hidden after three seconds";
    EmojisManager::ObstacleMissed.Invoke(player);
    EXPECT_EQ(icons->currentFace, Face::None) << "still locked before five seconds";
    Frames(engine, 60 * 2);
    EmojisManager::ObstacleMissed.Invoke(player);
    EXPECT_TRUE(icons->currentFace == Face::Wow || icons->currentFace == Face::Haha);
}

// Exactly 8 m still counts as near. A near rival makes the player's hit Angry and a far one Sad; a
// bot's hit shows Haha when the player is near and nothing otherwise.
TEST_F(IconFixture, HitsChooseTheirIconByTheEightMetreBoundary) {
    const struct {
        bool playerHit;
        float botX;
        Face face;
    } cases[] = {{true, 8.0f, Face::Angry},
                 {true, 8.05f, Face::Sad},
                 {false, 8.0f, Face::Haha},
                 {false, 8.05f, Face::None}};
    Build(true);
    Frames(engine, 1);
    for (const auto& c : cases) {
        bot->transform()->parent()->SetPosition({c.botX, 0.0f, 0.0f});
        icons->ShowFace(Face::None);
        // Clears the lock the previous case set; otherwise its five seconds would silence this
        // one.
        icons->timeBeforeNextFace = 0.0f;
        EmojisManager::ObstacleHit.Invoke(c.playerHit ? player : bot);
        EXPECT_EQ(icons->currentFace, c.face)
            << (c.playerHit ? "player" : "bot") << " hit, bot at " << c.botX;
    }
    icons->ShowFace(Face::None);
    icons->timeBeforeNextFace = 0.0f;
    icons->gameObject()->SetActive(false);
    EmojisManager::ObstacleMissed.Invoke(player);  // a disabled manager hears nothing
    EXPECT_EQ(icons->currentFace, Face::None);
}

TEST_F(IconFixture, AHeldRunShowsWowOnceAtThreeSeconds) {
    Build(true);
    Frames(engine, 1);
    EmojisManager::RunStarted.Invoke();
    Frames(engine, 60 * 3 - 10);
    EXPECT_EQ(icons->currentFace, Face::None);
    Frames(engine, 15);
    EXPECT_EQ(icons->currentFace, Face::Wow);
    // Starts at 1 for the Wow just seen; the loop adds changes from None to an icon. Another seven
    // seconds outlast both the icon and the lock, so a repeat would be able to show.
    int shows = 1;
    for (int i = 0; i < 60 * 7; ++i) {
        const Face before = icons->currentFace;
        engine.Tick(kFrame);
        shows += before == Face::None && icons->currentFace != Face::None;
    }
    EXPECT_EQ(shows, 1) << "ten seconds of running show Wow once";
    EmojisManager::RunStopped.Invoke();
    Frames(engine, 1);
    EXPECT_FALSE(icons->inRunningStreak);
}

TEST_F(IconFixture, WithTheRemoteSettingOffAtEnableNoIconEverShows) {
    Build(false);
    Frames(engine, 1);
    const_cast<EmojisConfig&>(RemoteConfigsLoader::Get<EmojisConfig>()).IsEnabled = true;  // too late
    EmojisManager::ObstacleHit.Invoke(player);
    EmojisManager::ObstacleMissed.Invoke(player);
    EmojisManager::RunStarted.Invoke();
    // Longer than the three seconds after which a held run would show Wow.
    Frames(engine, 60 * 5);
    EXPECT_EQ(icons->currentFace, Face::None);
    EXPECT_FALSE(Showing());
}

}  // namespace
}  // namespace holdrun
