/*
 * Checks how camera rig JSON becomes a CameraRigData. The shipped rig must load without errors,
 * and broken text must give messages that name the file and field while the returned data stays
 * usable. A start curve that never gets to 1 is refused, first by ReachesOne on its own and then
 * through ContentLibrary::Validate, which runs on a scratch copy of the content folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "camera/CameraRigLoader.h"
#include "content/ContentLibrary.h"

namespace holdrun {
namespace {

bool Mentions(const std::vector<std::string>& errors, std::string_view text) {
    return std::any_of(errors.begin(), errors.end(),
                       [&](const std::string& e) { return e.find(text) != std::string::npos; });
}

TEST(CameraRigLoaderTest, TheGamesRigReadsCleanly) {
    std::vector<std::string> errors;
    const CameraRigData d =
        CameraRigLoader::LoadFile(ContentLibrary::DefaultDir() / "camera" / "rig.json", errors);
    // The streamed part is evaluated only when the check fails, so front() is never called on an
    // empty vector here.
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_TRUE(CameraRigLoader::ReachesOne(d.startCurve));
    EXPECT_FLOAT_EQ(d.startTarget.fieldOfView, 40.0f) << "the race's field of view until the first placement";
}

TEST(CameraRigLoaderTest, ProblemsNameTheFileAndTheFieldAndTheFieldKeepsItsDefault) {
    struct Case {
        const char* text;
        const char* field;
    };
    // Each field text is matched as a substring. In the second case the curve does get to 1, but
    // at time 2; at time 1 it stands near 0.993, so it still counts as never reaching.
    const Case cases[] = {
        {R"({"startCurve": {"keys": [[0, 0], [1, 0.9]]}})", "rig.json: startCurve: never reaches 1"},
        {R"({"startCurve": {"tangents": "linear", "keys": [[0, 0], [0.5, 0.99], [2, 1]]}})",
         "startCurve: never reaches 1"},
        {R"({"startCurve": {"keys": []}})", "startCurve.keys"},
        {R"({"startTime": -1})", "startTime"},
        {R"({"start": {"fieldOfView": 400}})", "start.fieldOfView"},
        {R"({"finish": {"target": {"position": [0, 1e9, 0]}}})", "finish.target.position"},
        {R"({"trophy": {"time": "slow"}})", "trophy.time"},
        {R"({"startTarget": {"fov": 40}})", "startTarget.fov"},
        {R"({"zoom": 2})", "zoom"},
        {R"([1, 2])", "expected an object"},
        {R"({"startTime": )", "rig.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<std::string> errors;
        const CameraRigData d = CameraRigLoader::Parse("camera/rig.json", c.text, errors);
        EXPECT_TRUE(Mentions(errors, c.field)) << (errors.empty() ? "no error" : errors.front());
        // Holds for every row, so the -1 start time must not get through to the data, nor the
        // field of view of 400 below.
        EXPECT_GT(d.startTime, 0.0f);
        EXPECT_LE(d.start.fieldOfView, 170.0f);
    }
}

TEST(CameraRigLoaderTest, CurvesThatReachOneAnywhereInTheIntroAreAccepted) {
    EXPECT_TRUE(CameraRigLoader::ReachesOne(AnimationCurve::Linear()));
    EXPECT_TRUE(CameraRigLoader::ReachesOne(AnimationCurve::Linear(0.0f, 0.0f, 0.3f, 1.2f)));
    // Halfway along, the cubic gives 0.4 from the end value plus 0.75 from the start slope of 6,
    // so about 1.15, though both keys lie below 1.
    AnimationCurve overshoot({{0.0f, 0.0f, 0.0f, 6.0f}, {1.0f, 0.8f, 0.0f, 0.0f}});  // a bump past 1
    EXPECT_TRUE(CameraRigLoader::ReachesOne(overshoot));
    EXPECT_FALSE(CameraRigLoader::ReachesOne(AnimationCurve::Constant(0.0f, 1.0f, 0.999f)));
    EXPECT_FALSE(CameraRigLoader::ReachesOne(AnimationCurve()));
    EXPECT_FALSE(CameraRigLoader::ReachesOne(AnimationCurve::Linear(1.5f, 0.0f, 2.0f, 1.0f)))
        << "keys past the intro's end never play";
}

TEST(CameraRigLoaderTest, TheValidatorRefusesAnIntroThatNeverEnds) {
    const auto dir = std::filesystem::temp_directory_path() / "holdrun-camera-validate";
    // A run that was cut short may have left the folder behind, and the copy below throws on files
    // that already exist.
    std::filesystem::remove_all(dir);
    std::filesystem::copy(ContentLibrary::DefaultDir(), dir, std::filesystem::copy_options::recursive);
    EXPECT_FALSE(Mentions(ContentLibrary::Validate(dir), "rig.json"));
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // Validate reads it.
    std::ofstream(dir / "camera" / "rig.json") << R"({"startCurve": {"keys": [[0, 0], [1, 0.5]]}})";
    EXPECT_TRUE(Mentions(ContentLibrary::Validate(dir), "rig.json: startCurve: never reaches 1"));
    std::filesystem::remove(dir / "camera" / "rig.json");
    EXPECT_TRUE(Mentions(ContentLibrary::Validate(dir), "rig.json")) << "a missing rig is reported";
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace holdrun
