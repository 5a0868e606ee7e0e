#pragma once
// What every screen shares: it registers itself when created, wires its buttons, and is shown and
// hidden through sequences that run on the registry's object, so a screen whose own object is
// inactive still finishes them. A second show or hide stops the one in progress first. Wiring runs
// again on every show; it replaces a button's listeners, so a button never collects a second one.
#include <functional>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"

namespace holdrun {

class Button;
class EventTrigger;

// The behaviour a screen's sequences run on: one per screen, so stopping one screen's sequence
// leaves the others running.
class UISequenceRunner final : public ComponentOf<UISequenceRunner> {};

class UIScreenBase : public ComponentKind<UIScreenBase, Behaviour> {
  public:
    static constexpr std::string_view cUILogFormat = "[UI Screen]: {0}";

    // ---- settings ----
    bool InitOnStart = true;

    bool IsScreenEnabled() const { return _isScreenEnabled; }
    void EnableScreen();
    void DisableScreen();
    // A missing button or trigger is logged (once per widget) and skipped.
    void SetClickAction(Button* button, std::function<void()> action);
    void SetClickAction(EventTrigger* trigger, std::function<void()> action);

    void DescribeFields(FieldVisitor& v) override;

    // ---- set-up ----
    void Awake() override;
    void OnEnable() override;

  protected:
    // Wiring; runs at the start of every show.
    virtual void OnInitializeScreen() {}
    // The show and the hide; each returns the seconds its animation takes, which the sequence
    // waits (in real time, so a paused game still shows its screens) before it is done.
    virtual float OnEnableScreen() { return 0.0f; }
    virtual float OnDisableScreen() { return 0.0f; }
    // The end of a hide that was not interrupted.
    virtual void OnScreenHidden() {}
    virtual void OnInitializeInUIManager() = 0;
    virtual void OnFirstEnable() {}

    static void Show(GameObject* object, bool visible);
    void LogScreen(std::string_view what) const;

  private:
    // Static, holding the screen by handle: a screen destroyed mid-sequence is not called again.
    static Routine ShowSequence(Handle<UIScreenBase> screen, float seconds);
    static Routine HideSequence(Handle<UIScreenBase> screen, float seconds);
    Behaviour& SequenceHost();
    void Wire();
    void ReportMissing(std::string_view message) const;

    Handle<UISequenceRunner> sequenceRunner;
    bool _isScreenEnabled = false;
    bool firstEnableDone = false;
    int wiredWidgets = 0;  // in the wiring pass under way: which widget a missing one is
};

}  // namespace holdrun
