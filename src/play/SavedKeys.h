/*
 * Supplies the strings under which progress and settings are stored, as compile-time views over
 * literals, and builds the star key of a level at run time. The constants are inline, so many
 * source files can include them and share one definition. Changing a literal moves the value to
 * another key, and what was stored under the old one is no longer found; the constant's own name
 * can change freely.
 */
#pragma once
// Names of the saved keys, written once here so a typo cannot split a key in two.
// They are stored exactly as the game has always stored them, misspellings included.
#include <string>
#include <string_view>

namespace holdrun::keys {

inline constexpr std::string_view Level = "Level";
// The spaces are part of the key, as in the other keys written with them.
inline constexpr std::string_view CycledLevel = "Cycled Level";
inline constexpr std::string_view TrueSavedLevel = "True Saved Level";
inline constexpr std::string_view CycledSavedLevel = "Cycled Saved Level";
inline constexpr std::string_view QuickStart = "QuickStart";
inline constexpr std::string_view ShowClouds = "ShowClouds";
inline constexpr std::string_view NewSkin = "New Skin";
inline constexpr std::string_view AfterSkinLevel = "AfterSkinLevel";
inline constexpr std::string_view QuickRegeneration = "QuickRegeneration";
inline constexpr std::string_view LevelForAds = "LevelForAds";
inline constexpr std::string_view OnBetaAB = "OnBetaAB";
inline constexpr std::string_view WinCount = "WinCount";
inline constexpr std::string_view LossCount = "LossCount";
inline constexpr std::string_view BotDifficulty = "botDifficulty";
// The constant is spelled correctly while the stored text lacks a "t"; the text is what has to
// stay.
inline constexpr std::string_view SequentialDifficultyIndex = "sequenialDifficultyIndex";
inline constexpr std::string_view GemsCount = "GemsCount";
inline constexpr std::string_view ReviveTimeLevel = "ReviveTimeLevel";
// Three e's in the stored text, two in the constant.
inline constexpr std::string_view SpeedUpgradeLevel = "SpeeedUpgradeLevel";
inline constexpr std::string_view ButtonTutorialShown = "Button Tutorial Shown";
inline constexpr std::string_view LastSlowLevel = "LastSlowLevel";
inline constexpr std::string_view AppliedSkin = "Applied Skin";
inline constexpr std::string_view UnlockSkins = "Unlock Skins";
inline constexpr std::string_view SetDefaultSettings = "SetDefaultSettings";
inline constexpr std::string_view FirstLaunchOf13 = "FirstLaunchOf1.3";
inline constexpr std::string_view TimeScale = "Time Scale";
inline constexpr std::string_view MaxSpeed = "Max Speed";
inline constexpr std::string_view Acceleration = "Acceleration";
inline constexpr std::string_view Deceleration = "Deceleration";
inline constexpr std::string_view CrowlSpeed = "Crowl Speed";
inline constexpr std::string_view HapticByStep = "Haptic By Step";
inline constexpr std::string_view HapticLineDistance = "Haptic Line Distance";
inline constexpr std::string_view HapticLineIntensity = "Haptic Line Intensity";
inline constexpr std::string_view HapticLineSharpness = "Haptic Line Sharpness";
inline constexpr std::string_view ScreenShots = "ScreenShots";

inline constexpr std::string_view kPurpleSkin = "Purple Skin";
inline constexpr std::string_view kSpheredSkin = "Sphered Skin";

// "Stars" followed by the level number in decimal digits.
inline std::string Stars(int level) {
    // Level 12 gives "Stars12", with no padding or separator. The result owns its text, unlike the
    // views above.
    return "Stars" + std::to_string(level);
}

}  // namespace holdrun::keys
