/*
 * Checks that the track loader reads an obstacle's "handler" object and rejects bad windows, types
 * and offsets with an error naming the field. Track wraps a handler in a minimal one-blade track,
 * and each case either loads and has its values compared or fails with a known first error.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "track/TrackLoader.h"

namespace holdrun {
namespace {

// One blade (a cycle of 1 s by default) with the given "handler" object.
std::string Track(const std::string& handler) {
    // The handler text is pasted in unquoted, so it must be a complete JSON value; the tail then
    // closes the obstacle, marker, part and finish around it.
    return R"({"name": "T", "parts": [{"points": [[0,0,0],[0,0,40]], "markers": [
        {"distance": 20, "obstacle": {"kind": "blade", "handler": )" +
           handler + R"(}}]}], "finish": {"distance": 30}})";
}

TEST(ObstacleLoaderTest, TheHandlerIsReadAndItsWindowsCheckedAgainstTheKindsCycle) {
    const struct {
        // The blade's cycle is 1 s, so an end of 0.9 fits, while 1.4 and -0.1 fall outside it.
        const char* handler;
        const char* error;  // empty: the track loads
    } cases[] = {
        {R"({"settings": [{"type": "RightHard", "safeTimings": [{"start": 0.2, "end": 0.9}]}]})", ""},
        {R"({"settings": [{"type": "Left", "safeTimings": [{"start": 0.2, "end": 1.4}]}]})",
         "t.json: parts[0].markers[0].obstacle.handler.settings[0].safeTimings[0].end: lies outside the "
         "obstacle's cycle of 1"},
        {R"({"intermediateAreas": [{"startOffset": 1, "endOffset": 2, "runTimings": [{"start": -0.1, "end": 0.5}]}]})",
         "handler.intermediateAreas[0].runTimings[0].start: lies outside"},
        {R"({"settings": [{"type": "Left", "safeTimings": [{"start": 0.6, "end": 0.3}]}]})",
         "safeTimings[0].end: lies before start"},
        {R"({"settings": [{"type": "Sideways"}]})", "settings[0].type"},
        {R"({"startOffsetZ": -1})", "handler.endOffsetZ: is needed with the other one"},
        {R"({"safeRegenTimeEnd": 3})", "handler.safeRegenTimeEnd"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.handler);
        std::vector<std::string> errors;
        const auto track = TrackLoader::Parse("t.json", Track(c.handler), errors);
        if (*c.error == '\0') {
            // The message guards against an empty list, since front() on one is undefined. A
            // failed ASSERT leaves the whole test, so later cases do not run.
            ASSERT_TRUE(track) << (errors.empty() ? "" : errors.front());
            const auto& h = track->parts[0].markers[0].obstacle->handler;
            ASSERT_TRUE(h);
            ASSERT_EQ(h->Settings.size(), 1u);
            EXPECT_EQ(h->Settings[0].Type, EBotType::RightHard);
            EXPECT_FLOAT_EQ(h->Settings[0].SafeTimings[0].SafeTimeEnd, 0.9f);
            continue;
        }
        EXPECT_FALSE(track);
        ASSERT_FALSE(errors.empty());
        // Only the first error is searched, and a fragment is enough to match.
        EXPECT_NE(errors.front().find(c.error), std::string::npos) << errors.front();
    }
}

}  // namespace
}  // namespace holdrun
