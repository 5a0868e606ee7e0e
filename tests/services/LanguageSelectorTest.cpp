/*
 * Checks how the device locale picks the text language, and how scene objects are switched by
 * language or removed for the China edition. StartOn plays a game start: it sets the locale, then
 * adds a selector that loads the texts. Locale, texts directory and SDK are static, so the fixture
 * sets the directory before a selector exists and puts the locale and SDK back afterwards.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Engine.h"
#include "platform/data/Localization.h"
#include "platform/sdk/ScriptedSdk.h"
#include "platform/device/SystemLocale.h"
#include "services/HideChina.h"
#include "services/LanguageSelector.h"
#include "services/LocalizedObjects.h"

using namespace holdrun;

namespace {

class LanguageSelectorTest : public ::testing::Test {
  protected:
    void SetUp() override { LanguageSelector::textsDirectory = std::string(HOLDRUN_CONTENT_DIR) + "/i18n"; }
    void TearDown() override {
        SystemLocale::Set(SystemLanguage::English);
        Sdk::Set(nullptr);
    }
    // The game starting on a device with this locale.
    void StartOn(std::string_view locale) {
        // The locale has to be set first, because the selector acts as soon as it is added.
        // Repeated calls add further selectors to the same engine, and the newest start decides
        // the language.
        SystemLocale::Set(SystemLocale::FromLocaleName(locale));
        engine.CreateGameObject("Language")->AddComponent<LanguageSelector>();
    }
    Engine engine;
};

}  // namespace

TEST_F(LanguageSelectorTest, AJapaneseLocaleGivesJapaneseAndAnyOtherEnglish) {
    struct Case {
        const char* locale;
        const char* language;
        const char* levelText;
    };
    for (const Case c : {Case{"ja_JP.UTF-8", "Japanese", "レベル"}, Case{"ja", "Japanese", "レベル"},
                         Case{"ja-JP", "Japanese", "レベル"}, Case{"Japanese", "Japanese", "レベル"},
                         Case{"fr_FR.UTF-8", "English", "Level"}, Case{"en_US", "English", "Level"},
                         Case{"C", "English", "Level"}, Case{"", "English", "Level"}}) {
        StartOn(c.locale);
        EXPECT_EQ(Localization::CurrentLanguage(), c.language) << "'" << c.locale << "'";
        EXPECT_EQ(Localization::Get("Game.Level"), c.levelText) << "'" << c.locale << "'";
    }
    // French is recognised as a locale and still gets English texts in the table above, so the
    // fallback belongs to the selector, not to the parsing of the name.
    EXPECT_EQ(SystemLocale::FromLocaleName("fr_FR"), SystemLanguage::French);
    EXPECT_EQ(SystemLocale::FromLocaleName("xx_YY"), SystemLanguage::Unknown);
}

TEST_F(LanguageSelectorTest, LocalizedObjectsShowTheLastEntryOfTheCurrentLanguage) {
    StartOn("ja_JP");
    GameObject* defaults = engine.CreateGameObject("English picture");
    GameObject* firstJa = engine.CreateGameObject("Japanese picture 1");
    GameObject* lastJa = engine.CreateGameObject("Japanese picture 2");
    GameObject* en = engine.CreateGameObject("English entry");
    firstJa->SetActive(false);
    lastJa->SetActive(false);
    {
        // The component acts when this scope closes, so the lists filled in after AddComponent are
        // in place by then. The null entries check that gaps in either list are skipped.
        Engine::BuildScope build;
        auto* swap = engine.CreateGameObject("Swap")->AddComponent<LocalizedObjects>();
        swap->DefaultObjects = {defaults, nullptr};
        swap->Settings = {{SystemLanguage::Japanese, {firstJa}},
                          {SystemLanguage::English, {en}},
                          {SystemLanguage::Japanese, {lastJa, nullptr}}};
    }
    EXPECT_FALSE(defaults->activeSelf());
    // This object began active, so the selector must have switched it off as an entry of another
    // language.
    EXPECT_FALSE(en->activeSelf());
    EXPECT_TRUE(lastJa->activeSelf());
    EXPECT_FALSE(firstJa->activeSelf()) << "the first matching entry is left as it was";

    // A German locale runs in English, and the second component has no English entry. The
    // defaults, switched off above, must come back on, and the Japanese picture left on must go
    // off.
    StartOn("de_DE");
    {
        Engine::BuildScope build;
        auto* swap = engine.CreateGameObject("Swap 2")->AddComponent<LocalizedObjects>();
        swap->DefaultObjects = {defaults};
        swap->Settings = {{SystemLanguage::Japanese, {lastJa}}};
    }
    EXPECT_TRUE(defaults->activeSelf());
    EXPECT_FALSE(lastJa->activeSelf());
}

TEST_F(LanguageSelectorTest, TheChinaEditionRemovesMarkedObjects) {
    for (bool china : {false, true}) {
        auto sdk = std::make_unique<ScriptedSdk>();
        // Set before the SDK is handed over, since the pointer is moved away in the next line.
        sdk->chinaEdition = china;
        Sdk::Set(std::move(sdk));
        GameObject* go = engine.CreateGameObject("Logo");
        go->AddComponent<HideChina>();
        engine.Tick(0.02f);
        EXPECT_EQ(engine.Find("Logo") == nullptr, china);
        // Both passes share one engine, so a logo left from the first would still be found by name
        // in the second.
        if (!china) engine.DestroyImmediate(go);
    }
}
