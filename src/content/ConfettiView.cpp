/*
 * Drops the flakes once per enable. OnEnable gives each flake a random start, pace, phase and spin
 * in `state`, which shares its index with `flakes`; Update derives the position and flip from that
 * and the elapsed time.
 */
#include "content/ConfettiView.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "play/GameSeeds.h"

namespace holdrun {

void ConfettiView::DescribeFields(FieldVisitor& v) {
    v.Reference("flakes", flakes);
    v.Setting("fallSpeed", fallSpeed);
    v.Setting("height", height);
    v.Setting("width", width);
    v.State("elapsed", elapsed);
}

void ConfettiView::OnEnable() {
    state.resize(flakes.size());
    elapsed = 0.0f;
    for (Flake& f : state) {
        // At a height of 1920 the flakes start between about 998 and 2304, so they come into view
        // one after another.
        f.position = {GameSeeds::effects.Range(-0.5f, 0.5f) * width,
                      height * GameSeeds::effects.Range(0.52f, 1.2f)};
        f.speed = GameSeeds::effects.Range(0.7f, 1.3f);
        f.phase = GameSeeds::effects.Range(0.0f, 6.2831853f);
        f.spin = GameSeeds::effects.Range(4.0f, 9.0f);
    }
}

void ConfettiView::Update() {
    // Unscaled time keeps the flakes falling while the game's time is slowed or stopped.
    const float dt = Time::unscaledDeltaTime();
    elapsed += dt;
    for (size_t i = 0; i < flakes.size() && i < state.size(); ++i) {
        RectTransform* r = flakes[i].Get();
        if (!r) continue;
        Flake& f = state[i];
        if (f.position.y < -0.6f * height) continue;  // fallen out of sight
        f.position.y -= fallSpeed * f.speed * dt;
        // The sway is added only to the shown position, so it never builds up in the stored one.
        const float sway = 40.0f * std::sin(elapsed * 2.0f + f.phase);
        r->SetAnchoredPosition({f.position.x + sway, f.position.y});
        // A flake turning over shows its edge: its width swings through zero.
        r->transform()->SetLocalScale({std::cos(elapsed * f.spin + f.phase), 1.0f, 1.0f});
    }
}

}  // namespace holdrun
