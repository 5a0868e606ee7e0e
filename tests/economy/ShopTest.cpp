// The skin shop in real frames of scene 2 and the skins on the runners of a race: what a fresh
// install owns, where a locked skin opens, when select shows, apply, a tap against a drag, the
// new-skin moment after a boss win, a stored skin no preset names, and leaving the shop.
#include <nlohmann/json.hpp>

#include "content/SkinLooks.h"
#include "economy/PersSkinScript.h"
#include "economy/ScrollScript.h"
#include "economy/ShopButtonScript.h"
#include "economy/ShopManager.h"
#include "economy/SkinManager.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/data/DataReader.h"
#include "platform/device/Input.h"
#include "platform/scene/Material.h"
#include "platform/scene/SkinnedMeshRenderer.h"
#include "platform/sdk/ScriptedSdk.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "play/InitialSceneScript.h"
#include "play/LevelJump.h"
#include "play/RaceFixture.h"
#include "play/SavedKeys.h"
#include "runner/FindInTree.h"
#include "track/PlayersParentScript.h"
#include "ui/LevelScroller.h"

namespace holdrun::testing {
namespace {

// Adds to RaceFixture a way into the shop scene, plus two recordings: log lines from Warning up in
// lines, and what the scripted SDK reports in records. The static helpers go through the
// SkinManager and ShopManager singletons, so they work only after OpenShop has returned.
class ShopTest : public RaceFixture {
  protected:
    void SetUp() override {
        RaceFixture::SetUp();
        Log::SetMinLevel(ELogLevel::Warning);
        Log::SetSink([this](ELogLevel, std::string_view line) { lines.emplace_back(line); });
    }
    void TearDown() override {
        // firstScene is static and outlives the test; left at 2, it would send later races into
        // the shop.
        InitialSceneScript::firstScene = 1;
        RaceFixture::TearDown();
        // The sink captures this fixture. It is dropped only after the base teardown, so lines
        // logged while the game closes still have somewhere to go.
        Log::SetSink(nullptr);
        Sdk::Set(nullptr);
    }

    // The shop as the loading scene opens it; `before` writes saved keys first.
    ShopManager& OpenShop(const std::function<void()>& before = {}) {
        // Has to be set before the new game runs, because the loading scene uses it to choose
        // where to go. Any earlier game is dropped first, so a test can open the shop more than
        // once.
        InitialSceneScript::firstScene = 2;
        sim.reset();
        Start(SimPolicy::Hold);
        // Runs after Start but before the first tick, so the saved keys are in place when the
        // loading scene and the shop look at them.
        if (before) before();
        auto sdk = std::make_unique<ScriptedSdk>(EScriptedAnswer::Succeed, 0.0f);
        // Records add up over repeated openings within one test, as nothing clears them here.
        sdk->onRecord = [this](const nlohmann::json& r) { records.push_back(r); };
        Sdk::Set(std::move(sdk));
        // Loading takes a number of frames, so this polls up to 600 of them. Both conditions must
        // hold: the scene index has changed and the shop's manager exists.
        for (int i = 0; i < 600; ++i) {
            Tick();
            if (sim->engine().activeSceneIndex() == 2 && ShopManager::shopManager) {
                Tick();  // one laid-out frame
                return *ShopManager::shopManager.Get();
            }
        }
        ADD_FAILURE() << "the shop never opened";
        return *ShopManager::shopManager.Get();
    }

    void Tick() { sim->engine().Tick(SimRunner::kFrameStep); }
    void TickSeconds(float s) {
        // Steps whole frames until s is reached, so the time run is s rounded up to a frame.
        for (float t = 0.0f; t < s; t += SimRunner::kFrameStep) Tick();
    }

    static SkinManager& Skins() { return *SkinManager::skinManager.Get(); }
    static ScrollScript& Scroll() { return *ShopManager::shopManager->scrollScript.Get(); }
    static ShopButtonScript& ButtonOf(std::string_view skin) {
        // Looks the button up by preset name, so tests do not depend on the order of the cards. A
        // miss is recorded as a failure and the first button is returned, since a reference must
        // refer to something.
        for (const auto& h : Scroll().shopButtonScripts)
            if (h && h->skinPresetName == skin) return *h.Get();
        ADD_FAILURE() << "no button for " << skin;
        return *Scroll().shopButtonScripts.front().Get();
    }
    // An empty handle counts as hidden, and so does an active object under an inactive parent.
    static bool Shown(const Handle<GameObject>& go) { return go && go->activeInHierarchy(); }
    static bool Shown(const ShopButtonScript& b, const char* child) {
        // The script sits on one child of the card, so the lock, icon and background are looked up
        // from its parent.
        const Transform* t = b.transform()->parent()->Find(child);
        return t && t->gameObject()->activeInHierarchy();
    }
    static glm::vec4 BackOf(const ShopButtonScript& b) {
        return b.transform()->parent()->Find("Back")->gameObject()->GetComponent<Image>()->color;
    }
    static glm::vec2 CentreOf(const ShopButtonScript& b) {
        // screenRect is filled in by layout, which is why OpenShop runs one more frame before
        // returning.
        return b.gameObject()->GetComponent<RectTransform>()->screenRect.center();
    }
    // The texture the preview runner's body draws.
    static const Texture2D* PreviewTexture() {
        // Returns null when there is no material yet. Tests compare the pointer with a preset's
        // texture, so it must be the very same texture object.
        const Material* m = Skins().playerRefMaterial.get();
        return m ? m->mainTexture().get() : nullptr;
    }
    static const SkinPreset& Preset(std::string_view name) { return Skins().FindPreset(name); }

    void Tap(glm::vec2 at) {
        // Press and release get a frame each, so the event system sees them as two separate
        // changes at one point.
        Input::QueuePointer(true, at);
        Tick();
        Input::QueuePointer(false, at);
        Tick();
    }

    size_t LinesNaming(const std::string& text) const {
        size_t n = 0;
        // Counts lines, not matches: a line that holds the text twice still adds one.
        for (const std::string& l : lines) n += l.find(text) != std::string::npos ? 1 : 0;
        return n;
    }

    std::vector<std::string> lines;
    std::vector<nlohmann::json> records;
};

// ---------------------------------------------------------------- what is owned and worn

TEST_F(ShopTest, AFreshInstallOwnsAndWearsOnlyTheDefaultSkin) {
    OpenShop();
    // Without this floor the loop below would pass on an empty list. Five is the number of skins
    // these tests name.
    ASSERT_GE(Scroll().shopButtonScripts.size(), 5u);
    for (const auto& h : Scroll().shopButtonScripts) {
        const bool purple = h->skinPresetName == "Purple Skin";
        EXPECT_EQ(h->buttonIsLocked, !purple) << h->skinPresetName;
        EXPECT_EQ(Shown(*h, "Lock"), !purple) << h->skinPresetName;
        EXPECT_EQ(Shown(*h, "Applied Icon"), purple) << h->skinPresetName;
    }
    EXPECT_EQ(Skins().appliedSkinButton.Get(), &ButtonOf("Purple Skin"));
    EXPECT_EQ(Preferences::GetString(keys::AppliedSkin), "Purple Skin");
    EXPECT_EQ(PreviewTexture(), Preset("Purple Skin").skin.get());
    EXPECT_FALSE(Shown(ShopManager::shopManager->selectButton)) << "the worn skin cannot be selected again";
    EXPECT_EQ(ShopManager::shopManager->skinNameText->text, "Purple");
}

// A tester's start at level N owns the skins of the bosses before N, as wins there would, and
// leaves the worn skin as it was.
TEST_F(ShopTest, AStartPastABossOwnsItsSkin) {
    const auto& bosses = ContentLibrary::Progression().bosses;
    ASSERT_FALSE(bosses.empty());
    const LevelsToChange& boss = bosses.front();
    // A boss has to be beaten, not just reached. With a boss at level 5, a start at 5 leaves the
    // skin locked and a start at 6 owns it.
    for (const int reached : {boss.levelIndex, boss.levelIndex + 1}) {
        SCOPED_TRACE(reached);
        OpenShop([&] {
            LevelJump::StoreReached(reached, static_cast<int>(ContentLibrary::Tracks().size()), bosses);
        });
        EXPECT_EQ(ButtonOf(boss.skinNameToUnlock).buttonIsLocked, reached <= boss.levelIndex);
        EXPECT_EQ(Preferences::GetString(keys::AppliedSkin), "Purple Skin");
        // The game goes before the store is wiped, and the second round then starts as a fresh
        // install. Otherwise keys from the first round would carry over.
        sim.reset();
        Preferences::DeleteAll();
    }
}

// A locked skin opens at its boss's level, or at level 10 p for position p; the zombie's hint is for
// tomorrow.
TEST_F(ShopTest, ALockedSkinSaysWhereItOpens) {
    struct Case {
        const char* skin;
        int position;
        const char* atLevel;  // nullptr: the tomorrow hint
    };
    // A skin a boss gives opens at that boss's level; another names ten levels a place.
    int bossLevel = 0;
    for (const LevelsToChange& boss : ContentLibrary::Progression().bosses)
        if (boss.skinNameToUnlock == "Sphered Skin") bossLevel = boss.levelIndex;
    ASSERT_GT(bossLevel, 0) << "a boss gives the second skin";
    ASSERT_NE(bossLevel, 10) << "the boss's level must tell apart from the place's";
    // The table keeps a pointer into this string, so the string must live as long as the cases do.
    const std::string atBoss = "Opens at level " + std::to_string(bossLevel);
    const Case cases[] = {{"Sphered Skin", 1, atBoss.c_str()},
                          {"Pirate Skin", 2, "Opens at level 20"},
                          {"Cowboy Skin", 3, "Opens at level 30"},
                          {"Zombie Skin", 4, nullptr}};
    ShopManager& shop = OpenShop();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skin);
        ShopButtonScript& b = ButtonOf(c.skin);
        EXPECT_EQ(b.Position(), c.position);
        // Called directly and not through a tap, so the card need not be scrolled into view.
        b.SelectThisSkin();
        Tick();
        // The two checks are opposites, so exactly one hint shows for each locked skin and the
        // hint of the previous card must be gone.
        EXPECT_EQ(Shown(shop.unlockAtLevel), c.atLevel != nullptr);
        EXPECT_EQ(Shown(shop.unlockTomorrow), c.atLevel == nullptr);
        if (c.atLevel) {
            EXPECT_EQ(shop.unlockAtLevelText->text, c.atLevel);
        }
        EXPECT_FALSE(Shown(shop.selectButton));
        // Previewed all the same: the runner wears it.
        EXPECT_EQ(PreviewTexture(), Preset(c.skin).skin.get());
        EXPECT_EQ(BackOf(b), Scroll().highlightedButtonColor);
    }
    // Four previews later the saved skin is unchanged: selecting alone never stores anything.
    EXPECT_EQ(Preferences::GetString(keys::AppliedSkin), "Purple Skin");
}

TEST_F(ShopTest, SelectShowsForAnOwnedSkinNotWorn) {
    struct Case {
        const char* skin;
        bool selectShown;
    };
    // The order matters. The owned skin brings the select button up first, so the worn one and the
    // locked one must each take it away or keep it away.
    const Case cases[] = {{"Cowboy Skin", true}, {"Purple Skin", false}, {"Pirate Skin", false}};
    // A 1 stored under the preset's own name marks that skin as owned.
    ShopManager& shop = OpenShop([] { Preferences::SetInt("Cowboy Skin", 1); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skin);
        ButtonOf(c.skin).SelectThisSkin();
        Tick();
        EXPECT_EQ(Shown(shop.selectButton), c.selectShown);
        // Says something only for the owned skin, where the level hint and the select button must
        // not show together.
        EXPECT_FALSE(Shown(shop.unlockAtLevel) && c.selectShown);
    }
}

TEST_F(ShopTest, ApplyWearsTheOwnedSkinAndNeverALockedOne) {
    ShopManager& shop = OpenShop([] { Preferences::SetInt("Cowboy Skin", 1); });
    ShopButtonScript& purple = ButtonOf("Purple Skin");
    ShopButtonScript& cowboy = ButtonOf("Cowboy Skin");
    cowboy.SelectThisSkin();
    // Applies whichever button was selected last, so the selection has to come first.
    shop.SaveSkin();
    Tick();
    EXPECT_EQ(Preferences::GetString(keys::AppliedSkin), "Cowboy Skin");
    EXPECT_TRUE(Shown(cowboy, "Applied Icon"));
    EXPECT_FALSE(Shown(purple, "Applied Icon"));
    // Both cards are recoloured: the skin taken off loses its mark, and the new one gets the
    // applied colour in place of the highlight.
    EXPECT_EQ(BackOf(purple), Scroll().unselectedButtonColor);
    EXPECT_EQ(BackOf(cowboy), Scroll().appliedButtonColor);
    EXPECT_FALSE(Shown(shop.selectButton));
    // The focus index is one less than the card's position, so Cowboy at position 3 gives 2.
    EXPECT_EQ(Scroll().focusButtonIndex, cowboy.Position() - 1);

    ButtonOf("Pirate Skin").SelectThisSkin();
    shop.SaveSkin();  // as a stale tap on the hidden button would
    Tick();
    // The refusal has to come from SaveSkin itself, because this call does not go through the
    // button's visibility.
    EXPECT_EQ(Preferences::GetString(keys::AppliedSkin), "Cowboy Skin");
}

// The next card is tapped; a press that turns into a drag selects nothing.
TEST_F(ShopTest, ATapPreviewsADragDoesNot) {
    OpenShop();
    ShopButtonScript& next = ButtonOf("Sphered Skin");
    // Goes through the input queue and the event system, unlike the direct SelectThisSkin calls in
    // the tests above.
    Tap(CentreOf(next));
    EXPECT_EQ(Skins().selectedSkinButton.Get(), &next);

    ShopButtonScript& purple = ButtonOf("Purple Skin");
    const glm::vec2 from = CentreOf(purple);
    Input::QueuePointer(true, from);
    Tick();
    // Six moves of 20 pixels to the left, 120 in all, one per frame, so the press has time to turn
    // into a drag.
    for (int i = 1; i <= 6; ++i) {
        Input::QueuePointerMove(from + glm::vec2(-20.0f * static_cast<float>(i), 0.0f));
        Tick();
    }
    // The pointer is released where it went down. Comparing the two ends would look like a tap, so
    // only the movement in between can tell them apart.
    Input::QueuePointer(false, from);
    Tick();
    // The purple card was pressed, so a drag taken for a tap would have moved the selection to it.
    EXPECT_EQ(Skins().selectedSkinButton.Get(), &next);
}

// ---------------------------------------------------------------- the new skin

TEST_F(ShopTest, AfterABossWinTheNewSkinShowsWithInputHeldFiveSeconds) {
    struct Case {
        int newSkin;
        bool held;
    };
    // The second case is the control: with the flag at 0 nothing is shown and input works from the
    // start.
    for (const Case c : {Case{1, true}, Case{0, false}}) {
        SCOPED_TRACE(c.newSkin);
        Preferences::DeleteAll();
        ShopManager& shop = OpenShop([&] { Preferences::SetInt(keys::NewSkin, c.newSkin); });
        EXPECT_EQ(Shown(Handle<GameObject>(shop.newSkinAnimation->gameObject())), c.held);
        EXPECT_EQ(shop.eventSystem->IsEnabled(), !c.held);
        EXPECT_EQ(Scroll().scroller->IsEnabled(), !c.held);
        // The flag is used up on opening, so the moment does not repeat. The default of -1 tells a
        // stored 0 from a missing key.
        EXPECT_EQ(Preferences::GetInt(keys::NewSkin, -1), 0);
        // Still inside the five seconds, so the state must not have changed.
        TickSeconds(4.5f);
        EXPECT_EQ(shop.eventSystem->IsEnabled(), !c.held);
        // About 5.5 seconds in total, past the end of the hold, so both cases must now take input.
        TickSeconds(1.0f);
        EXPECT_TRUE(shop.eventSystem->IsEnabled());
        EXPECT_TRUE(Scroll().scroller->IsEnabled());
    }
}

// ---------------------------------------------------------------- bad input and leaving

TEST_F(ShopTest, AStoredSkinNoPresetNamesWearsTheLastPresetWithOneLine) {
    OpenShop([] { Preferences::SetString(keys::AppliedSkin, "Golden Skin"); });
    // The fallback is the last preset and not the default one. Both the lookup and the shop's
    // oldSkin have to agree on it.
    const SkinPreset& last = Skins().skinsPresets.back();
    EXPECT_EQ(Skins().FindPreset("Golden Skin").presetName, last.presetName);
    EXPECT_EQ(ShopManager::shopManager->oldSkin, last.skinName);
    // Gives a warning repeated on later frames the chance to appear. Together with the extra
    // lookup above, it shows that the unknown name is logged just once.
    TickSeconds(0.5f);
    EXPECT_EQ(LinesNaming("\"Golden Skin\""), 1u);
    EXPECT_EQ(Skins().appliedSkinButton.Get(), nullptr) << "no button is the unknown skin";
}

// The shop's close event names the stored level: the level controller is the game scene's.
TEST_F(ShopTest, LeavingReportsTheStoredLevelAndOpensTheGame) {
    ShopManager& shop =
        OpenShop([] { LevelJump::StoreReached(7, static_cast<int>(ContentLibrary::Tracks().size())); });
    shop.LoadNextScene();
    // Leaving must happen once however often it is asked for; the count of close events below
    // proves it.
    shop.LoadNextScene();  // a second tap while the clouds close
    size_t closes = 0;
    for (const nlohmann::json& r : records)
        if (r.value("name", "") == "skin_shop_close") {
            ++closes;
            // The level is sent as text while game_count is a whole number, so the types matter
            // here as well as the values.
            EXPECT_EQ(r["properties"]["level_number"], "7");
            EXPECT_TRUE(r["properties"]["game_count"].is_number_integer());
        }
    EXPECT_EQ(closes, 1u);
    EXPECT_EQ(Preferences::GetInt(keys::ShowClouds, 0), 1);
    // Stops as soon as scene 1 is active and gives up after 300 frames, so a stuck transition
    // fails the check below and does not hang.
    for (int i = 0; i < 300 && sim->engine().activeSceneIndex() != 1; ++i) Tick();
    EXPECT_EQ(sim->engine().activeSceneIndex(), 1);
}

// ---------------------------------------------------------------- content

TEST(SkinPresetsTest, TheValidatorNamesFileAndField) {
    struct Case {
        const char* text;
        const char* problem;
    };
    // The first two rows differ in the cut material's colour: the three-digit #fff is refused,
    // while #FFFFFF passes and leaves only the skin's name to complain about. The third names a
    // holder that is not accepted.
    const Case cases[] = {
        {R"({"skins": [{"presetName": "Blue Skin", "cuttedMaterial": {"color": "#fff"}, "mainColor": "#112233",
             "maskColor": "#112233", "trailColor": "#112233", "splashColor": "#112233",
             "footprintsColor": "#112233"}]})",
         "skins.json: skins[0].cuttedMaterial.color: expected a colour"},
        {R"({"skins": [{"presetName": "Blue Skin", "cuttedMaterial": {"color": "#FFFFFF"}, "mainColor": "#112233",
             "maskColor": "#112233", "trailColor": "#112233", "splashColor": "#112233",
             "footprintsColor": "#112233"}]})",
         "skins.json: skins: the first skin must be \"Purple Skin\""},
        {R"({"skins": [{"presetName": "Purple Skin", "cuttedMaterial": {"color": "#FFFFFF"},
             "mainColor": "#112233", "maskColor": "#112233", "trailColor": "#112233", "splashColor": "#112233",
             "footprintsColor": "#112233", "accessories": [{"name": "Hat", "holder": "feet", "parts": []}]}]})",
         "skins.json: skins[0].accessories[0].holder"},
    };
    for (const Case& c : cases) {
        DataReader reader;
        // The texts are well-formed JSON, so parsing must succeed; the expected problems come from
        // the table's Read, which adds them to the same reader.
        ASSERT_TRUE(reader.Parse(c.text, "skins.json"));
        SkinPresetTable::Read(reader.Root());
        std::string all;
        // All messages are joined and searched, so a row may raise further problems. The first
        // row, for one, does not start with the purple skin either.
        for (const std::string& e : reader.Errors()) all += e + "\n";
        EXPECT_NE(all.find(c.problem), std::string::npos) << all;
    }
}

TEST(SkinPresetsTest, TheGamesSkinsValidateAndGiveEveryBossItsSkin) {
    Log::SetMinLevel(ELogLevel::Error);
    const std::vector<std::string> problems = ContentLibrary::Validate(ContentLibrary::DefaultDir());
    // Only problems that mention skins fail this test; other content faults are left to other
    // checks.
    for (const std::string& p : problems) EXPECT_EQ(p.find("skins"), std::string::npos) << p;
    // Validate only returns problems, so the content is loaded here before the Progression and
    // Skins tables are compared.
    ContentLibrary::Load(ContentLibrary::DefaultDir());
    for (const LevelsToChange& boss : ContentLibrary::Progression().bosses) {
        bool known = false;
        for (const SkinPreset& p : ContentLibrary::Skins().presets)
            known = known || p.presetName == boss.skinNameToUnlock;
        EXPECT_TRUE(known) << boss.skinNameToUnlock;
    }
}

// ---------------------------------------------------------------- skins in the race

class RaceSkinsTest : public RaceFixture {
  protected:
    // Slot 0 of the roster is the player, so for a bot the caller must pass 1 or 2. The default
    // slot would give the player again.
    static PersScript& Runner(GameManager& gm, bool player, int botSlot = 0) {
        const PlayersParentScript& roster = *gm.playersParentScript.Get();
        return *roster.persScripts[player ? 0 : static_cast<size_t>(botSlot)].Get();
    }
    // The body's first material, or null when the child, its renderer or the material is lacking.
    // Callers assert on that before they follow the pointer.
    static const Material* FillOf(const PersScript& r) {
        const Transform* fill = r.transform()->Find("Body");
        const auto* smr = fill ? fill->gameObject()->GetComponent<SkinnedMeshRenderer>() : nullptr;
        return smr && !smr->sharedMaterials.empty() ? smr->sharedMaterials[0].get() : nullptr;
    }
    // An accessory may be in the tree but switched off, so being found is not enough: it must also
    // be active.
    static bool Wears(const PersScript& r, std::string_view accessory) {
        const Transform* found = FindInTree(const_cast<Transform*>(r.transform()), accessory);
        return found && found->gameObject()->activeInHierarchy();
    }
};

TEST_F(RaceSkinsTest, ThePlayerWearsTheAppliedSkinAndTheBotsColoursOfTheirOwn) {
    struct Case {
        const char* skin;
        const char* accessory;  // one it shows
        bool rightFootprints;
    };
    const Case cases[] = {{"Pirate Skin", "Pirate Hat", false}, {"Cowboy Skin", "Cowboy Hat", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skin);
        // Each round starts from an empty store, so the first skin's ownership cannot leak into
        // the second.
        Preferences::DeleteAll();
        Preferences::SetInt(c.skin, 1);
        Preferences::SetString(keys::AppliedSkin, c.skin);
        // The skin keys are written before the new game starts, so the runners are dressed from
        // them.
        sim.reset();
        Start(SimPolicy::Hold);
        GameManager& gm = EnterGameScene();
        // A few frames let the runners finish dressing before they are looked at.
        for (int i = 0; i < 5; ++i) sim->Frame();
        const PersScript& player = Runner(gm, true);
        const SkinPreset& preset = SkinManager::skinManager->FindPreset(c.skin);
        ASSERT_NE(FillOf(player), nullptr);
        EXPECT_EQ(FillOf(player)->mainTexture().get(), preset.skin.get());
        EXPECT_TRUE(Wears(player, c.accessory));
        EXPECT_EQ(player.gameObject()->GetComponent<PersSkinScript>()->leaveRightFootprint,
                  c.rightFootprints);
        const PlayersParentScript& roster = *gm.playersParentScript.Get();
        // This list is not indexed like persScripts: the player is slot 0 there, but its colour is
        // at index 1 here.
        EXPECT_EQ(roster.mainColors[1], preset.mainColor);
        for (int slot : {1, 2}) {
            const PersScript& bot = Runner(gm, false, slot);
            EXPECT_FALSE(Wears(bot, c.accessory));
            // Compares the material objects, so a bot must not share the player's material even if
            // the two looked alike.
            EXPECT_NE(FillOf(bot), FillOf(player));
        }
    }
}

TEST_F(RaceSkinsTest, TheBossWearsTheSkinItGives) {
    // Level 3 is a boss level in the shipped content; the assert on bossLevel below stops the test
    // if that changes.
    LevelJump::StoreReached(3, static_cast<int>(ContentLibrary::Tracks().size()));
    Start(SimPolicy::Hold);
    GameManager& gm = EnterGameScene();
    for (int i = 0; i < 5; ++i) sim->Frame();
    ASSERT_TRUE(gm.bossLevel);
    // On a boss level the boss runs in slot 1 of the roster.
    const PersScript& boss = Runner(gm, false, 1);
    const SkinPreset& preset = SkinManager::skinManager->FindPreset("Sphered Skin");
    ASSERT_NE(FillOf(boss), nullptr);
    EXPECT_EQ(FillOf(boss)->mainTexture().get(), preset.skin.get());
    EXPECT_TRUE(Wears(boss, "Antenna"));
    // The skin belongs to the boss's runner alone, so the player must not have picked up the
    // antenna.
    EXPECT_FALSE(Wears(Runner(gm, true), "Antenna"));
}

}  // namespace
}  // namespace holdrun::testing
