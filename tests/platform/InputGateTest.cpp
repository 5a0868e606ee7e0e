// What an overlay over the game (the developer panel) takes from the game's input: sequences of
// window input with what the overlay wanted at each, and which of them the game must see.
#include <gtest/gtest.h>

#include <vector>

#include "platform/device/InputGate.h"

using namespace holdrun;

namespace {

constexpr size_t kSpace = 44;

struct Step {
    EGateInput input;
    bool overlayWants;  // the pointer for pointer input, the keyboard for keys
    bool gameSees;
};

}  // namespace

// A release belongs to whoever got the press, whatever the overlay wants by then. In the hold let
// go over the overlay, the press reaches the game, so the move and the release do too, although
// the overlay wants both.
TEST(InputGate, TheGameSeesWhatTheOverlayDoesNotWantAndEveryReleaseOfItsOwnPresses) {
    using E = EGateInput;
    // The last case also shows that ownership ends with the release: the key pressed in the field
    // is kept from the game until it is let go, and the next press of the same key starts afresh.
    const struct {
        const char* name;
        std::vector<Step> steps;
    } cases[] = {
        {"a click on the overlay", {{E::PointerDown, true, false}, {E::PointerUp, true, false}}},
        {"a hold on the game", {{E::PointerDown, false, true}, {E::PointerUp, false, true}}},
        {"a hold on the game let go over the overlay",
         {{E::PointerDown, false, true}, {E::PointerMove, true, true}, {E::PointerUp, true, true}}},
        {"a press on the overlay let go over the game",
         {{E::PointerDown, true, false}, {E::PointerMove, false, false}, {E::PointerUp, false, false}}},
        {"the overlay opening under a held run",
         {{E::PointerDown, false, true}, {E::PointerDown, true, true}, {E::PointerUp, true, true}}},
        {"moves over the overlay while nothing is held",
         {{E::PointerMove, true, false}, {E::PointerMove, false, true}}},
        {"space typed into an overlay field",
         {{E::KeyDown, true, false}, {E::KeyDown, true, false}, {E::KeyUp, true, false}}},
        {"space held on the game while a field takes the keyboard",
         {{E::KeyDown, false, true}, {E::KeyDown, true, true}, {E::KeyUp, true, true}}},
        {"a key pressed in a field and let go once the field is gone",
         {{E::KeyDown, true, false},
          {E::KeyUp, false, false},
          {E::KeyDown, false, true},
          {E::KeyUp, false, true}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new gate for each case, so no hold carries over.
        InputGate gate;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& s = c.steps[i];
            const bool keys = s.input == E::KeyDown || s.input == E::KeyUp;
            // Take returns true when the overlay keeps the input. Only the flag for the step's own
            // device can be set, so a pointer step never claims the keyboard.
            const bool taken = gate.Take(s.input, kSpace, !keys && s.overlayWants, keys && s.overlayWants);
            EXPECT_EQ(!taken, s.gameSees) << "step " << i;
        }
        EXPECT_FALSE(gate.gameHoldsPointer()) << "every sequence ends released";
    }
}

TEST(InputGate, KeyCodesOutsideItsTableReachTheGame) {
    InputGate gate;
    // kKeyCount is the first code past the table. The overlay wants the keyboard in both calls,
    // yet neither is taken.
    EXPECT_FALSE(gate.Take(EGateInput::KeyDown, InputGate::kKeyCount, false, true));
    EXPECT_FALSE(gate.Take(EGateInput::KeyUp, InputGate::kKeyCount + 7, false, true));
}
