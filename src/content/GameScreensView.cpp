/*
 * Copies the controller's display values into the interface once per LateUpdate. LateUpdate
 * composes each string in the shared scratch buffer or takes it straight from the display, then
 * hands it to Show, which writes only on a difference. Without a controller the whole pass is
 * skipped, and widgets keep what they last showed. Stars and the progress bar bypass Show and are
 * set directly.
 */
#include "content/GameScreensView.h"

#include "platform/data/Localization.h"
#include "play/GameManager.h"
#include "track/PlayersParentScript.h"
#include "ui/LevelPassedScreen.h"
#include "ui/UIManager.h"

namespace holdrun {

void GameScreensView::Show(Text* text, const std::string& value) {
    if (text && text->text != value) text->text = value;
}

void GameScreensView::LateUpdate() {
    const GameManager* gm = gameManager.Get();
    if (!gm) return;
    const GameDisplay& d = gm->display;
    scratch.assign(Localization::Get("Game.Level"));
    scratch += ' ';
    scratch += d.gameLevelText;
    Show(levelText.Get(), scratch);
    Show(startLevelText.Get(), scratch);
    // Before the race the display has no gem text yet; the balance is known all the same.
    if (d.gemText.empty()) scratch = std::to_string(gm->startGemCount);
    // This binds a reference, not a copy, so scratch must stay untouched until both Show calls
    // below are done.
    const std::string& gems = d.gemText.empty() ? scratch : d.gemText;
    Show(gemText.Get(), gems);
    Show(counterGemText.Get(), gems);
    for (const Handle<Text>& t : winLevelTexts) Show(t.Get(), d.winLevelText);
    scratch.assign(d.earnedGemsText.empty() ? "" : "+");
    scratch += d.earnedGemsText;
    if (const LevelPassedScreen* win = UIManager::LevelPassed.Get())
        Show(win->widgets.EarnedGemsText.Get(), scratch);
    Show(placeText.Get(), d.asianPlaceText);
    // The counter only climbs, so a star is switched on once and stays on even if starsShown
    // drops. An empty handle still counts as lit.
    for (; starsLit < d.starsShown && starsLit < static_cast<int>(stars.size()); ++starsLit)
        if (GameObject* star = stars[static_cast<size_t>(starsLit)].Get()) star->SetActive(true);
    if (Image* fill = progressFill.Get()) {
        const PlayersParentScript* roster = PlayersParentScript::playersParentScript.Get();
        // The larger source wins: 0.4 and 0.55 fill the bar to 0.55. A missing roster counts as 0.
        fill->fillAmount = Clamp01(std::max(d.progressBarFill, roster ? roster->progressFill : 0.0f));
    }
}

void GameScreensView::DescribeFields(FieldVisitor& v) {
    v.Reference("gameManager", gameManager);
    v.Reference("levelText", levelText);
    v.Reference("gemText", gemText);
    v.Reference("counterGemText", counterGemText);
    v.Reference("progressFill", progressFill);
    v.Reference("winLevelTexts", winLevelTexts);
    v.Reference("startLevelText", startLevelText);
    v.Reference("placeText", placeText);
    v.Reference("stars", stars);
    v.State("starsLit", starsLit);
}

}  // namespace holdrun
