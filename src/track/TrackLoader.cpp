#include "track/TrackLoader.h"

#include <algorithm>
#include <cmath>

#include "platform/data/DataReader.h"

namespace holdrun {
namespace {

// Offsets and cut distances have no natural bound; anything past this is a typo, not a track.
constexpr float kFar = 1e6f;
// A level is raced in well under a minute; a point or a length past these is a typo, and would
// cost the track's mesh and path their time and memory.
constexpr float kMaxCoordinate = 10'000.0f;
constexpr float kMaxTrackLength = 5'000.0f;
constexpr size_t kMaxPartPoints = 5'000;  // a path is a few dozen; the mesh grows with each

// A rough length, only to bound marker distances; the real one comes from the path.
float PolylineLength(const std::vector<glm::vec3>& points) {
    float len = 0.0f;
    for (size_t i = 1; i < points.size(); ++i) len += glm::length(points[i] - points[i - 1]);
    return len;
}

float RoughLength(const std::vector<glm::vec3>& points) {
    return PolylineLength(points) * 1.6f + 1.0f;  // a curve is a little longer than its chords
}

// Scaled before normalising so that far-flung coordinates cannot make the direction NaN.
std::optional<glm::vec3> Direction(const glm::vec3& v) {
    const float largest = std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)});
    if (!std::isfinite(largest) || glm::length(v) < 1e-4f) return std::nullopt;
    return glm::normalize(v / largest);
}

ObstacleData ReadObstacle(const DataNode& o) {
    o.RejectUnknownFields({"kind", "endOffset", "closeDistance", "screamStartOffset", "screamEndOffset",
                           "cutDistance", "nonCutDistance", "sideCutCorrector", "changeBendSettings",
                           "newBendMultiplier", "settings"});
    ObstacleData d;
    d.kind = o.RequireString("kind");
    d.endOffset = o.OptionalFloat("endOffset", d.endOffset, 0.0f, 1000.0f);
    d.closeDistance = o.OptionalFloat("closeDistance", d.closeDistance, 0.0f, 1000.0f);
    d.screamStartOffset = o.OptionalFloat("screamStartOffset", d.screamStartOffset, 0.0f, 1000.0f);
    d.screamEndOffset = o.OptionalFloat("screamEndOffset", d.screamEndOffset, 0.0f, 1000.0f);
    d.cutDistance = o.OptionalFloat("cutDistance", d.cutDistance, -kFar, kFar);
    d.nonCutDistance = o.OptionalFloat("nonCutDistance", d.nonCutDistance, -kFar, kFar);
    d.sideCutCorrector = o.OptionalFloat("sideCutCorrector", d.sideCutCorrector, -kFar, kFar);
    d.changeBendSettings = o.OptionalBool("changeBendSettings", d.changeBendSettings);
    d.newBendMultiplier = o.OptionalFloat("newBendMultiplier", d.newBendMultiplier, 0.0f, 10.0f);
    // The kind reads its own settings, so their names are not checked here.
    if (const DataNode s = o.OptionalObject("settings"); s.Exists()) d.settings = *s.Json();
    return d;
}

CameraPlacementData ReadCamera(const DataNode& c) {
    c.RejectUnknownFields({"position", "euler", "fieldOfView", "timeToChange", "transitWithDistance",
                           "lockPersRotation", "lockPersPos", "rotatorEuler"});
    CameraPlacementData d;
    d.position = c.OptionalVec3("position", d.position, kMaxCoordinate);
    d.euler = c.OptionalVec3("euler", d.euler, 360.0f);
    d.fieldOfView = c.OptionalFloat("fieldOfView", d.fieldOfView, 5.0f, 170.0f);
    d.timeToChange = c.OptionalFloat("timeToChange", d.timeToChange, 0.0f, 60.0f);
    d.transitWithDistance = c.OptionalBool("transitWithDistance", d.transitWithDistance);
    d.lockPersRotation = c.OptionalBool("lockPersRotation", d.lockPersRotation);
    d.lockPersPos = c.OptionalVec3("lockPersPos", d.lockPersPos, 1.0f);
    d.rotatorEuler = c.OptionalVec3("rotatorEuler", d.rotatorEuler, 360.0f);
    return d;
}

TrackMarkerData ReadMarker(const DataNode& m, float partLength) {
    m.RejectUnknownFields({"distance", "tag", "action", "changeSetting", "distanceOffset",
                           "startDistanceOffset", "endDistanceOffset", "rotationOffset", "obstacle",
                           "camera"});
    TrackMarkerData d;
    d.distance = m.RequireFloat("distance", 0.0f, partLength);
    d.tag = m.OptionalString("tag", "");
    d.action = m.OptionalString("action", "");
    d.changeSetting = m.OptionalBool("changeSetting", false);
    d.distanceOffset = m.OptionalFloat("distanceOffset", 0.0f, -kFar, kFar);
    d.startDistanceOffset = m.OptionalFloat("startDistanceOffset", 0.0f, -kFar, kFar);
    d.endDistanceOffset = m.OptionalFloat("endDistanceOffset", 0.0f, -kFar, kFar);
    d.rotationOffset = m.OptionalVec3("rotationOffset", d.rotationOffset);
    if (const DataNode o = m.OptionalObject("obstacle"); o.Exists()) d.obstacle = ReadObstacle(o);
    if (const DataNode c = m.OptionalObject("camera"); c.Exists()) d.camera = ReadCamera(c);
    return d;
}

OffsetInfo ReadOffset(const DataNode& o, float partLength) {
    o.RejectUnknownFields({"name", "startDistance", "endDistance", "endPosOffset"});
    OffsetInfo d;
    d.name = o.OptionalString("name", "");
    d.startDistance = o.RequireFloat("startDistance", 0.0f, partLength);
    d.endDistance = o.RequireFloat("endDistance", 0.0f, partLength);
    d.endPosOffset = o.RequireVec3("endPosOffset", kMaxCoordinate);
    if (o.Field("startDistance").IsNumber() && o.Field("endDistance").IsNumber() &&
        d.endDistance < d.startDistance)
        o.Error("endDistance", "lies before startDistance");
    return d;
}

TrackPartData ReadPart(const DataReader& reader, const DataNode& p) {
    p.RejectUnknownFields({"name", "normalizeY", "points", "end", "markers", "offsets"});
    TrackPartData d;
    d.name = p.OptionalString("name", "");
    if (!p.IsObject()) return d;  // the read above has reported it
    d.normalizeY = p.OptionalBool("normalizeY", true);

    const DataNode points = p.RequireArray("points");
    for (const DataNode point : points) d.points.push_back(point.AsVec3(kMaxCoordinate));
    if (points.Exists()) {
        if (points.Size() < 2)
            points.Error("a part needs at least two points");
        else if (points.Size() > kMaxPartPoints)
            points.Error(std::to_string(points.Size()) + " points, over the limit of " +
                         std::to_string(kMaxPartPoints));
        else if (PolylineLength(d.points) < 0.5f)
            points.Error("the points are too close together to make a path");
    }
    if (!d.points.empty()) {
        d.endPosition = d.points.back();
        if (d.points.size() >= 2) {
            if (auto dir = Direction(d.points.back() - d.points[d.points.size() - 2])) d.endForward = *dir;
        }
    }

    if (const DataNode end = p.OptionalObject("end"); end.Exists()) {
        end.RejectUnknownFields({"position", "forward"});
        d.endPosition = end.RequireVec3("position", kMaxCoordinate);
        const size_t problemsBefore = reader.Errors().size();
        const glm::vec3 forward = end.RequireVec3("forward");
        if (reader.Errors().size() == problemsBefore) {  // a bad vector has been reported already
            if (auto dir = Direction(forward))
                d.endForward = *dir;
            else
                end.Error("forward", "must not be zero");
        }
    }

    const float length = RoughLength(d.points);
    for (const DataNode marker : p.OptionalArray("markers")) d.markers.push_back(ReadMarker(marker, length));
    for (const DataNode offset : p.OptionalArray("offsets")) d.offsets.push_back(ReadOffset(offset, length));
    return d;
}

void Append(const DataReader& reader, std::vector<std::string>& errors) {
    errors.insert(errors.end(), reader.Errors().begin(), reader.Errors().end());
}

std::optional<TrackData> ReadTrack(const DataReader& reader, std::vector<std::string>& errors) {
    const DataNode root = reader.Root();
    root.RejectUnknownFields({"name", "parts", "finish"});
    TrackData t;
    t.file = reader.FileName();
    t.name = root.RequireString("name");
    const DataNode parts = root.RequireArray("parts");
    if (parts.Exists() && parts.Size() == 0) parts.Error("a track needs at least one part");
    for (const DataNode part : parts) t.parts.push_back(ReadPart(reader, part));
    float trackLength = 0.0f;
    for (const TrackPartData& part : t.parts) trackLength += PolylineLength(part.points);
    if (trackLength > kMaxTrackLength)
        parts.Error("the points run " + std::to_string(static_cast<long>(trackLength)) +
                    " m, over the limit of " + std::to_string(static_cast<long>(kMaxTrackLength)) + " m");
    const float lastLength = t.parts.empty() ? 0.0f : RoughLength(t.parts.back().points);
    t.finishDistance = root.RequireObject("finish").RequireFloat("distance", 0.0f, lastLength);

    Append(reader, errors);
    if (reader.HasErrors()) return std::nullopt;
    return t;
}

}  // namespace

std::optional<TrackData> TrackLoader::Parse(std::string_view fileName, std::string_view text,
                                            std::vector<std::string>& errors) {
    DataReader reader;
    reader.Parse(text, fileName);
    return ReadTrack(reader, errors);
}

std::optional<TrackData> TrackLoader::LoadFile(const std::filesystem::path& file,
                                               std::vector<std::string>& errors) {
    DataReader reader;
    reader.Load(file);
    return ReadTrack(reader, errors);
}

std::vector<std::optional<TrackData>> TrackLoader::LoadList(const std::filesystem::path& dir,
                                                            std::vector<std::string>& errors) {
    DataReader reader;
    reader.Load(dir / "tracks.json");
    const DataNode root = reader.Root();
    root.RejectUnknownFields({"tracks"});

    // The whole list is checked first, so its problems come before those of the track files.
    std::vector<std::optional<std::filesystem::path>> files;
    for (const DataNode entry : root.RequireArray("tracks")) {
        const std::filesystem::path rel = entry.AsString();
        if (!entry.IsString()) {  // AsString has reported it
            files.emplace_back(std::nullopt);
            continue;
        }
        // Track files live beside the list; a name that climbs out of the folder is refused.
        if (rel.empty() || rel.is_absolute() || *rel.lexically_normal().begin() == "..") {
            entry.Error("must name a file inside " + dir.string());
            files.emplace_back(std::nullopt);
            continue;
        }
        files.emplace_back(dir / rel);
    }
    Append(reader, errors);

    std::vector<std::optional<TrackData>> out;
    out.reserve(files.size());
    for (const auto& file : files) out.push_back(file ? LoadFile(*file, errors) : std::nullopt);
    return out;
}

}  // namespace holdrun
