/*
 * Compares each entry with the current language on the first enable, hides the others and shows
 * either the match or the defaults.
 */
#include "services/LocalizedObjects.h"

#include "services/LanguageSelector.h"

namespace holdrun {
namespace {
void Show(const std::vector<Handle<GameObject>>& objects, bool visible) {
    for (const Handle<GameObject>& o : objects)
        if (GameObject* go = o.Get()) go->SetActive(visible);
}
}  // namespace

void LocalizedObjects::OnEnable() {
    if (applied) return;
    applied = true;
    if (Settings.empty()) return;
    const SystemLanguage current = LanguageSelector::CurrentLanguage();
    const LocalizedObjectSettings* match = nullptr;
    for (const LocalizedObjectSettings& entry : Settings) {
        if (entry.Language == current) {
            // A later entry for the same language replaces an earlier one.
            match = &entry;
        } else {
            Show(entry.Objects, false);
        }
    }
    Show(DefaultObjects, match == nullptr);
    // Comes last, so an object also listed for another language or as a default ends up visible.
    if (match) Show(match->Objects, true);
}

void LocalizedObjects::DescribeFields(FieldVisitor& v) {
    v.Reference("DefaultObjects", DefaultObjects);
    for (LocalizedObjectSettings& entry : Settings) v.Reference("Settings.Objects", entry.Objects);
}

}  // namespace holdrun
