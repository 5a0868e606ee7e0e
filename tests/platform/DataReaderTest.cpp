/*
 * Checks how JSON text becomes typed values and readable error messages. A test parses text or
 * loads a file, walks nodes down from the root, and then compares the values and the reader's
 * collected error list. Nodes have no error list of their own here: a bad read returns a usable
 * fallback and adds its message to the reader they came from. Since whole lists are compared, the
 * order in which a test reads fields is part of what it expects. The later tests cover failed
 * parses, file problems, size and depth limits, and errors raised by calling code.
 */
#include "platform/data/DataReader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/data/Log.h"

namespace holdrun {
namespace {

using Errors = std::vector<std::string>;

// A label passed to Parse next to the text. It becomes the prefix of the messages expected below.
constexpr const char* kFile = "content/tracks/track_03.json";

TEST(DataReaderTest, ReadsAWellFormedFileWithoutErrors) {
    DataReader reader;
    ASSERT_TRUE(reader.Parse(R"({
        "name": "Grinders", "boss": true, "level": 3, "speed": 2.5,
        "start": {"x": 1, "y": 2, "z": 3}, "end": [4, 5, 6.5],
        "kind": "hammer",
        "parts": [{"points": [{"x": 0, "y": 0, "z": 0}, [0, 0, 10]]}, {"points": []}],
        "checkpoints": [10, 20.5]
    })",
                             kFile));
    const DataNode root = reader.Root();
    EXPECT_EQ(root.RequireString("name"), "Grinders");
    EXPECT_TRUE(root.RequireBool("boss"));
    EXPECT_EQ(root.RequireInt("level", 1, 100), 3);
    EXPECT_FLOAT_EQ(root.RequireFloat("speed", 0.0f, 10.0f), 2.5f);
    // A vector can be written as an object with x, y and z or as an array of three numbers; start
    // uses the first form and end the second.
    EXPECT_EQ(root.RequireVec3("start"), glm::vec3(1, 2, 3));
    EXPECT_EQ(root.RequireVec3("end"), glm::vec3(4, 5, 6.5f));
    // A choice comes back as its index in the given list, so "hammer" in {"blade", "hammer"} is 1.
    EXPECT_EQ(root.RequireChoice("kind", {"blade", "hammer"}), 1);
    // An absent optional field yields the given default without an error, and an absent optional
    // array yields a node that does not exist.
    EXPECT_EQ(root.OptionalFloat("gravity", -9.8f), -9.8f);
    EXPECT_EQ(root.OptionalString("music", "default"), "default");
    EXPECT_FALSE(root.OptionalArray("decor").Exists());

    std::vector<size_t> pointCounts;
    for (const DataNode part : root.RequireArray("parts")) {
        size_t count = 0;
        for (const DataNode point : part.RequireArray("points")) {
            EXPECT_EQ(point.AsVec3().x, 0.0f);
            ++count;
        }
        pointCounts.push_back(count);
    }
    // The first part holds two points, one in each notation, and the second an empty array. Empty
    // is valid for a required array: its loop just runs zero times.
    EXPECT_EQ(pointCounts, (std::vector<size_t>{2, 0}));
    float sum = 0.0f;
    for (const DataNode d : root.RequireArray("checkpoints")) sum += d.AsFloat();
    EXPECT_FLOAT_EQ(sum, 30.5f);
    EXPECT_EQ(root.Field("parts").Element(1).Path(), "parts[1]");
    // front() is reached only if the expectation fails, which means there is at least one error to
    // print.
    EXPECT_FALSE(reader.HasErrors()) << reader.Errors().front();
}

TEST(DataReaderTest, EveryProblemIsCollectedInOnePassWithFileAndField) {
    DataReader reader;
    ASSERT_TRUE(reader.Parse(R"({
        "level": "three",
        "speed": 12,
        "count": 2.5,
        "boss": 1,
        "kind": "anvil",
        "start": [1, 2],
        "parts": [
            {"points": [{"x": 0, "y": 0, "z": 0}]},
            {"points": [{"x": 0, "y": 0, "z": 0}, {"x": 1, "y": 1, "z": 1}, {}, {"x": 0, "z": 1},
                        {"x": 0, "y": "up", "z": 1}]}
        ],
        "camera": 4,
        "colour": "red"
    })",
                             kFile));
    const DataNode root = reader.Root();
    // A value of the wrong type is not converted: "three" gives 0 and one message.
    EXPECT_EQ(root.RequireInt("level"), 0);
    EXPECT_FLOAT_EQ(root.RequireFloat("speed", 0.0f, 10.0f), 10.0f) << "out of range is clamped";
    // 2.5 is not rounded to an integer. The caller's default 7 is returned and the value is still
    // reported, because optional excuses absence, not a bad value.
    EXPECT_EQ(root.OptionalInt("count", 7), 7);
    // The number 1 does not count as true; the result is the default and an error.
    EXPECT_FALSE(root.OptionalBool("boss", false));
    EXPECT_EQ(root.OptionalChoice("kind", {"blade", "hammer"}, 1), 1);
    // With two numbers instead of three, the whole vector falls back to zero and one message
    // covers it, rather than one for the lacking coordinate.
    EXPECT_EQ(root.RequireVec3("start"), glm::vec3(0.0f));
    EXPECT_EQ(root.RequireString("name"), "");
    // Zero would lie outside [5, 8], so the fallback is the lower bound 5, and code that relies on
    // the range still gets a value within it.
    EXPECT_EQ(root.RequireFloat("length", 5.0f, 8.0f), 5.0f) << "a missing value still lands in its range";
    // The values are dropped; reading them is what raises the errors. In parts[1], the empty
    // object gives three messages, {"x": 0, "z": 1} gives one for y, and "up" gives one for its
    // type.
    for (const DataNode part : root.RequireArray("parts"))
        for (const DataNode point : part.RequireArray("points")) point.AsVec3();
    EXPECT_FALSE(root.OptionalObject("camera").Exists());
    // The list holds the known names, so only colour is left over. It runs last, which is why its
    // message closes the expected list.
    root.RejectUnknownFields({"level", "speed", "count", "boss", "kind", "start", "parts", "camera"});

    // Compared element by element, so the messages must stand in the order of the reads above.
    // Moving a read means moving its line here too.
    const Errors expected = {
        "content/tracks/track_03.json: level: expected an integer, found a string",
        "content/tracks/track_03.json: speed: 12 is out of range [0, 10]",
        "content/tracks/track_03.json: count: expected an integer, found 2.5",
        "content/tracks/track_03.json: boss: expected true or false, found 1",
        "content/tracks/track_03.json: kind: unknown value \"anvil\"; expected one of \"blade\" \"hammer\"",
        "content/tracks/track_03.json: start: expected {x, y, z} or an array of 3 numbers, not 2, found an "
        "array",
        "content/tracks/track_03.json: name: missing; expected a string",
        "content/tracks/track_03.json: length: missing; expected a number in [5, 8]",
        "content/tracks/track_03.json: parts[1].points[2].x: missing; expected a number",
        "content/tracks/track_03.json: parts[1].points[2].y: missing; expected a number",
        "content/tracks/track_03.json: parts[1].points[2].z: missing; expected a number",
        "content/tracks/track_03.json: parts[1].points[3].y: missing; expected a number",
        "content/tracks/track_03.json: parts[1].points[4].y: expected a number, found a string",
        "content/tracks/track_03.json: camera: expected an object, found 4",
        "content/tracks/track_03.json: colour: unknown field (misspelt?)",
    };
    EXPECT_EQ(reader.Errors(), expected);
}

TEST(DataReaderTest, AMissingContainerIsReportedOnceNotPerField) {
    DataReader reader;
    ASSERT_TRUE(reader.Parse(R"({"finish": 3, "parts": [7]})", "t.json"));
    const DataNode root = reader.Root();
    // The missing object is reported here. The node returned does not exist, and reads below it
    // give defaults without a message, so one absent section does not bury the list under its
    // fields.
    const DataNode settings = root.RequireObject("settings");
    EXPECT_FALSE(settings.Exists());
    EXPECT_EQ(settings.RequireFloat("speed"), 0.0f);
    EXPECT_EQ(settings.RequireString("name"), "");
    for (const DataNode p : settings.RequireArray("points")) p.AsFloat();
    // Field itself raises nothing. The first RequireFloat finds that finish is 3, not an object,
    // and reports it; the second hits the same problem and adds no further line.
    const DataNode finish = root.Field("finish");
    finish.RequireFloat("x");
    finish.RequireFloat("y");
    // The element 7 cannot hold points, so the message names parts[0] itself and not
    // parts[0].points.
    for (const DataNode part : root.RequireArray("parts")) part.RequireArray("points");
    EXPECT_EQ(reader.Errors(), (Errors{"t.json: settings: missing; expected an object",
                                       "t.json: finish: expected an object, found 3",
                                       "t.json: parts[0]: expected an object, found 7"}));
}

TEST(DataReaderTest, RangesAndIntegerLimits) {
    DataReader reader;
    ASSERT_TRUE(reader.Parse(R"({"a": -1, "b": 3.0, "c": 1e12, "d": 18446744073709551615, "e": 1e39,
                                "f": 0.5, "g": [5, -3]})",
                             "r.json"));
    const DataNode root = reader.Root();
    // Out of range is clamped to the nearer bound: -1 in [0, 10] becomes 0.
    EXPECT_EQ(root.RequireInt("a", 0, 10), 0);
    EXPECT_EQ(root.RequireInt("b"), 3) << "a whole number written with a point is an integer";
    // Without explicit bounds the limits of int apply, so 1e12 is clamped to INT_MAX and reported,
    // not cut down to its low bits.
    EXPECT_EQ(root.RequireInt("c"), INT_MAX);
    // This is 2^64 - 1, which no signed 64-bit integer can hold. It must not wrap to -1, and since
    // the field is present the result is the clamped value and not the default 1.
    EXPECT_EQ(root.OptionalInt("d", 1), INT_MAX);
    // 1e39 is beyond the largest float, about 3.4e38. It is treated as unusable and gives 0, where
    // a value that is merely out of range would be clamped.
    EXPECT_EQ(root.RequireFloat("e"), 0.0f);
    EXPECT_FLOAT_EQ(root.OptionalFloat("f", 1.0f, 0.0f, 1.0f), 0.5f);
    EXPECT_EQ(root.Field("g").Element(0).AsInt(0, 4), 4);
    EXPECT_FLOAT_EQ(root.Field("g").Element(1).AsFloat(-1.0f, 1.0f), -1.0f);
    // Reading past the end is silent: the expected list has entries for g[0] and g[1] but none for
    // g[2].
    EXPECT_EQ(root.Field("g").Element(2).AsInt(), 0) << "past the end is a node that does not exist";
    EXPECT_EQ(reader.Errors(), (Errors{
                                   "r.json: a: -1 is out of range [0, 10]",
                                   "r.json: c: 1000000000000 is out of range [-2147483648, 2147483647]",
                                   "r.json: d: 1.844674e+19 is out of range [-2147483648, 2147483647]",
                                   "r.json: e: expected a number, found one too large for a float",
                                   "r.json: g[0]: 5 is out of range [0, 4]",
                                   "r.json: g[1]: -3 is out of range [-1, 1]",
                               }));
}

TEST(DataReaderTest, ParseErrorsNameFileLineAndColumn) {
    struct Case {
        const char* text;
        // Only the beginning is fixed, so the wording after "invalid JSON: " may differ without
        // breaking the test.
        const char* start;  // the message starts with this
    };
    // Columns count from 1. Input that ends too early points just past its last character: {"a": 1
    // has 7 characters, so column 8, and empty text gives column 1. In the last case the stray
    // word starts at column 10, but "tr" could still begin the literal true, so the scan stops at
    // the "a" in column 12.
    const Case cases[] = {
        {"{\n  \"a\": 1,\n  \"b\": ]\n}", "bad.json: line 3, column 8: invalid JSON: "},
        {"{\"a\": 1", "bad.json: line 1, column 8: invalid JSON: "},
        {"", "bad.json: line 1, column 1: invalid JSON: "},
        {"{\"a\": \"\xff\"}", "bad.json: line 1, column 8: invalid JSON: "},
        {"{\"a\": 1} trailing", "bad.json: line 1, column 12: invalid JSON: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        DataReader reader;
        EXPECT_FALSE(reader.Parse(c.text, "bad.json"));
        ASSERT_EQ(reader.Errors().size(), 1u);
        // rfind with position 0 can match only at the start, so a result of 0 means the message
        // begins with the expected text.
        EXPECT_EQ(reader.Errors()[0].rfind(c.start, 0), 0u) << reader.Errors()[0];
        // The JSON library's own exception prefix must not show up in the message.
        EXPECT_EQ(reader.Errors()[0].find("json.exception"), std::string::npos) << reader.Errors()[0];
        // A failed parse leaves a root that reads silently as defaults.
        EXPECT_FALSE(reader.Root().Exists());
        EXPECT_EQ(reader.Root().RequireInt("a"), 0);
        // The read above returned 0 without adding to the list, so the parse error remains the
        // only one.
        EXPECT_EQ(reader.Errors().size(), 1u);
    }
}

TEST(DataReaderTest, LoadsFilesAndReportsMissingOnes) {
    const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "holdrun_datareader";
    std::filesystem::create_directories(dir);
    const std::filesystem::path file = dir / "table.json";
    // The first three bytes are a UTF-8 byte order mark, which some editors write; loading must
    // accept it. The temporary stream closes at the end of the statement, so the file is complete
    // before Load opens it.
    std::ofstream(file) << "\xEF\xBB\xBF{\"rows\": [1, 2, 3]}";

    DataReader reader;
    ASSERT_TRUE(reader.Load(file));
    // The name is kept with forward slashes on each platform, which keeps messages and these
    // comparisons the same on Windows.
    EXPECT_EQ(reader.FileName(), file.generic_string());
    EXPECT_EQ(reader.Root().RequireArray("rows").Size(), 3u);
    EXPECT_FALSE(reader.HasErrors());

    DataReader missing;
    EXPECT_FALSE(missing.Load(dir / "nope.json"));
    EXPECT_EQ(missing.Errors(), (Errors{(dir / "nope.json").generic_string() + ": the file does not exist"}));

    std::vector<std::string> lines;
    // The sink holds a reference to the local lines, so it is removed right after the report,
    // before lines can go out of scope.
    Log::SetSink([&](ELogLevel, std::string_view line) { lines.emplace_back(line); });
    missing.ReportErrors("Track");
    Log::SetSink(nullptr);
    // One collected error gives one log line, and the tag passed to ReportErrors appears in
    // brackets at its start.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("[Track] ", 0), 0u);
    std::filesystem::remove_all(dir);
}

// What cannot be read at all is one named problem, never an exception or a read without end.
TEST(DataReaderTest, FilesPastWhatCanBeReadAreNamedProblems) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(::testing::TempDir()) / "holdrun_datareader_limits";
    // Clears what an interrupted earlier run may have left, since the cleanup at the end would not
    // have happened.
    fs::remove_all(dir);
    // A directory that carries a .json name, to show that the loader looks at what the path is and
    // not at its extension.
    fs::create_directories(dir / "folder.json");
    // Builds valid JSON of an exact depth: nested(3) is [[[]]].
    auto nested = [](size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    // The padding alone fills the limit, so the two brackets put the file 2 bytes over it. The
    // content is valid JSON, which leaves size as the only reason to refuse it.
    std::ofstream(dir / "huge.json") << "[" << std::string(DataReader::kMaxFileBytes, ' ') << "]";
    // This pair marks the boundary: a depth of exactly kMaxDepth reads, one more is refused.
    std::ofstream(dir / "deepest.json") << nested(DataReader::kMaxDepth);
    std::ofstream(dir / "too_deep.json") << nested(DataReader::kMaxDepth + 1);
    // Both limits are broken here, with 10,000,000 bytes and 5,000,000 levels. The expected
    // message is the one about size, so that check has to come before the depth check.
    std::ofstream(dir / "ten_megabytes_deep.json") << nested(5'000'000);
    // Brackets inside a string are not nesting. The string begins with an escaped quote, so a
    // depth count that took it for the closing quote would see 100 levels and wrongly refuse the
    // file.
    std::ofstream(dir / "brackets_in_text.json") << R"({"t": "\")" << nested(100) << R"("})";
    struct Case {
        const char* file;
        const char* problem;  // empty: reads
    } cases[] = {{"folder.json", "is a folder, not a file"},
                 {"huge.json", "over the limit of 4 MiB"},
                 {"deepest.json", ""},
                 {"too_deep.json", "deeper than 64 levels"},
                 {"brackets_in_text.json", ""},
                 {"ten_megabytes_deep.json", "over the limit of 4 MiB"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        DataReader reader;
        const bool read = reader.Load(dir / c.file);
        EXPECT_EQ(read, *c.problem == '\0');
        if (*c.problem == '\0') continue;
        ASSERT_EQ(reader.Errors().size(), 1u);
        EXPECT_EQ(reader.Errors()[0].rfind((dir / c.file).generic_string() + ": ", 0), 0u)
            << reader.Errors()[0];
        EXPECT_NE(reader.Errors()[0].find(c.problem), std::string::npos) << reader.Errors()[0];
    }
    DataReader inMemory;
    // 2,000,000 bytes is below the 4 MiB file limit, so depth alone must stop this text, and text
    // given straight to Parse gets the same depth check as a file.
    EXPECT_FALSE(inMemory.Parse(nested(1'000'000), "remote"));
    EXPECT_NE(inMemory.Errors().at(0).find("deeper than 64 levels"), std::string::npos);
    fs::remove_all(dir);
}

TEST(DataReaderTest, VectorLimitsBoundEveryCoordinate) {
    DataReader reader;
    ASSERT_TRUE(
        reader.Parse(R"({"a": [1, -20000, 3e38], "b": {"x": 5, "y": 1e7, "z": -5}, "c": [1, 2, 3]})", kFile));
    const DataNode root = reader.Root();
    // The limit applies to each coordinate on both sides of zero: -20000 becomes -10000 and 3e38,
    // which still fits a float, becomes 10000. The valid 1 is untouched.
    EXPECT_EQ(root.RequireVec3("a", 10000.0f), glm::vec3(1.0f, -10000.0f, 10000.0f));
    // The second argument is the default and the third the limit. One coordinate out of range does
    // not discard the vector: y is clamped while x and z are kept.
    EXPECT_EQ(root.OptionalVec3("b", glm::vec3(0.0f), 10000.0f), glm::vec3(5.0f, 10000.0f, -5.0f));
    EXPECT_EQ(root.Field("c").AsVec3(10000.0f), glm::vec3(1.0f, 2.0f, 3.0f));
    // The path follows the notation in the file: a[1] for an array, b.y for an object.
    EXPECT_EQ(reader.Errors(),
              (Errors{"content/tracks/track_03.json: a[1]: -20000 is out of range [-10000, 10000]",
                      "content/tracks/track_03.json: a[2]: 3e+38 is out of range [-10000, 10000]",
                      "content/tracks/track_03.json: b.y: 10000000 is out of range [-10000, 10000]"}));
}

TEST(DataReaderTest, LoaderErrorsUseTheSameForm) {
    DataReader reader;
    ASSERT_TRUE(reader.Parse(R"({"obstacles": [{"distance": 50}, {"distance": 40}]})", kFile));
    const DataNode second = reader.Root().Field("obstacles").Element(1);
    // Given a field name, Error appends it to the node's path; given only a message, it reports
    // the node itself.
    second.Error("distance", "comes before the previous obstacle");
    second.Error("overlaps the previous obstacle");
    // An exact repeat is dropped, so three calls leave two entries.
    second.Error("overlaps the previous obstacle");
    EXPECT_EQ(
        reader.Errors(),
        (Errors{"content/tracks/track_03.json: obstacles[1].distance: comes before the previous obstacle",
                "content/tracks/track_03.json: obstacles[1]: overlaps the previous obstacle"}));
}

}  // namespace
}  // namespace holdrun
