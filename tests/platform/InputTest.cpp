// Input queued between frames as the window queues it, read as the game reads it frame by frame.
#include <gtest/gtest.h>

#include <functional>

#include "platform/core/Engine.h"
#include "platform/device/Input.h"

namespace holdrun {
namespace {

struct Seen {
    bool down, held, up;
};

TEST(InputTest, APressReleasedWithinOneFrameIsHeldForAFrameAndReleasedTheNext) {
    const glm::vec2 at{100.0f, 200.0f};
    const struct {
        const char* name;
        std::function<void(bool down)> queue;
        std::function<Seen()> read;
        bool sameId = true;  // a finger lifted and put down again is a new touch
    } kinds[] = {
        {"pointer", [&](bool down) { Input::QueuePointer(down, at); },
         [] {
             return Seen{Input::GetMouseButtonDown(0), Input::GetMouseButton(0), Input::GetMouseButtonUp(0)};
         }},
        {"touch",
         [&](bool down) { Input::QueueTouch(3, down ? ETouchPhase::Began : ETouchPhase::Ended, at); },
         [] {
             if (Input::touchCount() == 0) return Seen{false, false, false};
             const ETouchPhase p = Input::GetTouch(0).phase;
             return Seen{p == ETouchPhase::Began, p != ETouchPhase::Ended, p == ETouchPhase::Ended};
         },
         false},
        {"key", [](bool down) { Input::QueueKey(EKey::Space, down); },
         [] {
             return Seen{Input::GetKeyDown(EKey::Space), Input::GetKey(EKey::Space),
                         Input::GetKeyUp(EKey::Space)};
         }},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.name);
        Engine engine;
        Input::Reset();
        k.queue(true);
        k.queue(false);
        engine.Tick(1.0f / 60.0f);
        Seen s = k.read();
        EXPECT_TRUE(s.down && s.held && !s.up) << "the press, held through its frame";
        engine.Tick(1.0f / 60.0f);
        s = k.read();
        EXPECT_TRUE(!s.down && !s.held && s.up) << "the release, on the next frame";
        engine.Tick(1.0f / 60.0f);
        s = k.read();
        EXPECT_FALSE(s.down || s.held || s.up);

        if (!k.sameId) continue;
        // The release of a press held from an earlier frame and a new press share a frame.
        k.queue(true);
        engine.Tick(1.0f / 60.0f);
        k.queue(false);
        k.queue(true);
        engine.Tick(1.0f / 60.0f);
        s = k.read();
        EXPECT_TRUE(s.down && s.held && s.up);
    }
    Input::Reset();
}

}  // namespace
}  // namespace holdrun
