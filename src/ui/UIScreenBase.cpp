/*
 * Drives a screen's life for the classes derived from it: registration on Awake, wiring, then
 * shows and hides. Enabling or disabling flips the flag, stops the running sequence, calls the
 * derived class's hook at once and starts a routine that waits for the seconds the hook returned.
 * A show wires the widgets before its hook runs. The sequences run on a runner of the screen's
 * own, made on first use and placed on the registry's object when there is one.
 */
#include "ui/UIScreenBase.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/data/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventTrigger.h"
#include "ui/UIManager.h"

namespace holdrun {

void UIScreenBase::DescribeFields(FieldVisitor& v) {
    v.Setting("InitOnStart", InitOnStart);
    v.State("_isScreenEnabled", _isScreenEnabled);
    v.State("firstEnableDone", firstEnableDone);
    v.Reference("sequenceRunner", sequenceRunner);
    v.State("wiredWidgets", wiredWidgets);
}

// ---------------------------------------------------------------- set-up

void UIScreenBase::Awake() {
    OnInitializeInUIManager();
}

void UIScreenBase::OnEnable() {
    if (firstEnableDone) return;
    firstEnableDone = true;
    // The first-enable step decides which widgets the screen uses, so it comes before any wiring.
    OnFirstEnable();
    // Wires ahead of any show, so the buttons of a screen already visible in the scene respond.
    if (InitOnStart) Wire();
}

// ---------------------------------------------------------------- showing and hiding

void UIScreenBase::EnableScreen() {
    _isScreenEnabled = true;
    Behaviour& host = SequenceHost();
    host.StopAllRoutines();
    LogScreen("Enable ");
    Wire();
    // The hook runs here, while the argument is evaluated, so the panel is switched before the
    // routine starts; only the wait belongs to the routine.
    host.StartRoutine(ShowSequence(Handle<UIScreenBase>(this), OnEnableScreen()));
}

void UIScreenBase::DisableScreen() {
    _isScreenEnabled = false;
    Behaviour& host = SequenceHost();
    host.StopAllRoutines();
    LogScreen("Disable ");
    host.StartRoutine(HideSequence(Handle<UIScreenBase>(this), OnDisableScreen()));
}

Routine UIScreenBase::ShowSequence(Handle<UIScreenBase> screen, float seconds) {
    if (seconds > 0.0f) co_await WaitForSecondsRealtime(seconds);
    if (UIScreenBase* s = screen.Get()) s->LogScreen("Enabled ");
}

Routine UIScreenBase::HideSequence(Handle<UIScreenBase> screen, float seconds) {
    if (seconds > 0.0f) co_await WaitForSecondsRealtime(seconds);
    if (UIScreenBase* s = screen.Get()) {
        s->OnScreenHidden();
        s->LogScreen("Disabled ");
    }
}

Behaviour& UIScreenBase::SequenceHost() {
    // An empty handle, before first use or after the runner was destroyed, leads to a new runner.
    if (UISequenceRunner* r = sequenceRunner.Get()) return *r;
    UIManager* registry = UIManager::Instance.Get();
    GameObject* holder = registry ? registry->gameObject() : gameObject();
    sequenceRunner = holder->AddComponent<UISequenceRunner>();
    return *sequenceRunner.Get();
}

// ---------------------------------------------------------------- wiring

void UIScreenBase::SetClickAction(Button* button, std::function<void()> action) {
    // Missing widgets count too, and both overloads share the counter, so the number stays tied to
    // the order of the calls: if a screen's second widget is null, its log key ends in 2 on every
    // show, while a missing third has a key of its own.
    ++wiredWidgets;
    if (!button) {
        ReportMissing("Button is null on screen: ");
        return;
    }
    button->RemoveAllListeners();
    button->AddListener(std::move(action));
}

void UIScreenBase::SetClickAction(EventTrigger* trigger, std::function<void()> action) {
    ++wiredWidgets;
    if (!trigger) {
        ReportMissing("Trigger is null on screen: ");
        return;
    }
    // All the handlers are replaced, so nothing set up earlier stays active beside the click.
    trigger->onPointerEnter = nullptr;
    trigger->onPointerExit = nullptr;
    trigger->onPointerDown = nullptr;
    trigger->onPointerUp = nullptr;
    trigger->onPointerClick = std::move(action);
}

// ---------------------------------------------------------------- helpers

void UIScreenBase::Wire() {
    wiredWidgets = 0;
    OnInitializeScreen();
}

void UIScreenBase::ReportMissing(std::string_view message) const {
    // Every show wires again; the same missing widget is reported once, not on every show.
    const std::string type(TypeName());
    Log::Once(ELogLevel::Error, "UI Screen missing " + type + " " + std::to_string(wiredWidgets), "UI Screen",
              std::string(message) + type);
}

void UIScreenBase::Show(GameObject* object, bool visible) {
    if (object) object->SetActive(visible);
}

void UIScreenBase::LogScreen(std::string_view what) const {
    std::string line = "[UI Screen]: ";
    line += what;
    line += TypeName();
    Log::Raw(ELogLevel::Info, line);
}

}  // namespace holdrun
