#pragma once
// What a simulator run sets up before it plays: the content, a saved-data folder (a fresh one
// unless given, so a simulation never touches a player's progress), the store, the SDK double
// and the texts. Closed in reverse order when it goes.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

#include "app/TemporaryFolder.h"
#include "content/ContentLibrary.h"
#include "platform/data/Localization.h"
#include "platform/data/Log.h"
#include "platform/data/Preferences.h"
#include "platform/device/SystemLocale.h"
#include "platform/sdk/DesktopSdk.h"
#include "platform/sdk/ScriptedSdk.h"
#include "services/LanguageSelector.h"

namespace holdrun {

class SimSession {
  public:
    // Nothing when the content has no track to race or no data folder can be made.
    static std::unique_ptr<SimSession> Open(const std::string& contentDir, const std::string& dataDir,
                                            EScriptedAnswer answer, const std::string& lang) {
        const std::filesystem::path content =
            contentDir.empty() ? ContentLibrary::DefaultDir() : std::filesystem::path(contentDir);
        ContentLibrary::Load(content);
        if (!ContentLibrary::HasTrack()) {
            Log::Error("Sim",
                       "no track in " + (content / "tracks").string() + " can be loaded; nothing to play");
            return nullptr;
        }
        auto s = std::unique_ptr<SimSession>(new SimSession());
        s->dataDir = dataDir;
        if (s->dataDir.empty()) {
            const std::optional<std::filesystem::path> folder = MakeTemporaryFolder("holdrun-sim");
            if (!folder) return nullptr;
            s->dataDir = *folder;
            s->temporary = true;
        }
        std::error_code ec;
        std::filesystem::create_directories(s->dataDir, ec);
        Log::SetMinLevel(ELogLevel::Warning);
        Preferences::Open(s->dataDir / "prefs.db");
        // The SDK double keeps its analytics log and reads remote settings in the data folder, as
        // the desktop one does; only its ads are scripted.
        auto sdk = std::make_unique<ScriptedSdk>(answer);
        sdk->OpenAnalyticsLog(s->dataDir / DesktopSdk::cAnalyticsFile);
        sdk->LoadRemoteSettingsFile(s->dataDir / DesktopSdk::cRemoteSettingsFile);
        Sdk::Set(std::move(sdk));
        if (!lang.empty()) SystemLocale::Set(SystemLocale::FromLocaleName(lang));
        LanguageSelector::textsDirectory = content / "i18n";
        Localization::Load(content / "i18n", LanguageSelector::LanguageFor(SystemLocale::Current()));
        return s;
    }

    ~SimSession() {
        Sdk::Set(nullptr);  // closes the analytics log before a temporary folder goes
        Preferences::Close();
        std::error_code ec;
        if (temporary) std::filesystem::remove_all(dataDir, ec);
    }

  private:
    SimSession() = default;
    std::filesystem::path dataDir;
    bool temporary = false;
};

}  // namespace holdrun
