/*
 * Turns track files into TrackData, gathering the problems found instead of stopping at the first.
 * Parse and LoadFile fill a reader and hand it to ReadTrack, which works down from parts to
 * markers, obstacles and their handlers. An error makes the whole track come back empty, while a
 * warning travels inside the track and leaves it playable. A part's points are read before its
 * markers and offsets, because their distances are bounded by the path's length. LoadList does the
 * same for a folder's list and keeps its order.
 */
#include "track/TrackLoader.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/AnimationCurve.h"
#include "platform/anim/Spline.h"
#include "platform/data/DataReader.h"
#include "track/TrackActions.h"

namespace holdrun {
namespace {

// Offsets and cut distances have no natural bound; anything past this is a typo, not a track.
constexpr float kFar = 1e6f;
// A level is raced in well under a minute; a point or a length past these is a typo, and would
// cost the track's mesh and path their time and memory.
constexpr float kMaxCoordinate = 10'000.0f;
constexpr float kMaxTrackLength = 5'000.0f;
constexpr size_t kMaxPartPoints = 5'000;  // a path is a few dozen; the mesh grows with each
constexpr float kLengthSlack = 0.01f;     // a designer writes a part's length to the centimetre

// A rough length, only to bound marker distances; the real one comes from the path.
float PolylineLength(const std::vector<glm::vec3>& points) {
    // Starts at the second point, so an empty list or a single point gives 0.
    float len = 0.0f;
    for (size_t i = 1; i < points.size(); ++i) len += glm::length(points[i] - points[i - 1]);
    return len;
}

// The length the part's path will have: distances along a part are measured on it, wherever
// the assembly puts the part, as moving and turning a path keeps its length.
float PathLength(const std::vector<glm::vec3>& points) {
    std::vector<SplinePoint> nodes;
    nodes.reserve(points.size());
    for (const glm::vec3& p : points) nodes.push_back({p});
    Spline path;
    path.SetPoints(std::move(nodes));
    return path.GetLength();
}

// Scaled before normalising so that far-flung coordinates cannot make the direction NaN.
std::optional<glm::vec3> Direction(const glm::vec3& v) {
    // A component of 1e30 would overflow when squared; divided by the largest one, no component is
    // above 1. A vector that is not finite or is shorter than 0.0001 has no usable direction and
    // gives none.
    const float largest = std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)});
    if (!std::isfinite(largest) || glm::length(v) < 1e-4f) return std::nullopt;
    return glm::normalize(v / largest);
}

// A window in seconds of the obstacle's cycle; `cycle` 0 when the kind has none to check against.
ObstacleTiming ReadTiming(const DataNode& t, float cycle) {
    t.RejectUnknownFields({"start", "end", "risky"});
    ObstacleTiming w;
    // Without a cycle the upper limit is only the typo bound, so in practice just negative times
    // are refused.
    const float limit = cycle > 0.0f ? cycle : kFar;
    w.SafeTimeStart = t.RequireFloat("start");
    w.SafeTimeEnd = t.RequireFloat("end");
    w.RiskyTiming = t.OptionalBool("risky", false);
    const std::string cycleText = std::to_string(cycle);
    // The two ends are checked one by one so that the message lands on the field at fault. In a
    // cycle of 2 s, a window from 1.5 to 2.5 is reported at "end" only.
    for (const char* key : {"start", "end"}) {
        const float v = key[0] == 's' ? w.SafeTimeStart : w.SafeTimeEnd;
        // Only a real number is checked against the range, so a missing or mistyped field is not
        // called out of range as well.
        if (t.Field(key).IsNumber() && (v < 0.0f || v > limit))
            t.Error(key, cycle > 0.0f ? "lies outside the obstacle's cycle of " + cycleText + " s"
                                      : "must not be negative");
    }
    // A window cannot wrap round the end of the cycle: 1.8 to 0.2 is refused and has to be written
    // as two windows. Equal ends pass.
    if (t.Field("start").IsNumber() && t.Field("end").IsNumber() && w.SafeTimeEnd < w.SafeTimeStart)
        t.Error("end", "lies before start");
    return w;
}

std::vector<ObstacleTiming> ReadTimings(const DataNode& list, float cycle) {
    std::vector<ObstacleTiming> out;
    for (const DataNode t : list) out.push_back(ReadTiming(t, cycle));
    return out;
}

ObstacleSettings ReadBotSettings(const DataNode& s, float cycle, std::optional<glm::vec3>& positions) {
    s.RejectUnknownFields({"type", "useManualPositions", "safeZoneStartOffset", "safeZoneEndOffset",
                           "obstacleEndOffset", "positions", "safeZoneStartDistance", "safeZoneEndDistance",
                           "obstacleEndDistance", "immuneWithBend", "immuneBendValue", "safeTimings"});
    ObstacleSettings d;
    // The choice is cast straight to the enum, so the order of these names must stay in step with
    // EBotType.
    d.Type = static_cast<EBotType>(s.RequireChoice(
        "type", {"Left", "Middle", "Right", "Universal", "LeftHard", "RightHard", "HardUniversal"}));
    d.UseManualPositions = s.OptionalBool("useManualPositions", false);
    d.SafeZoneStartOffset = s.OptionalFloat("safeZoneStartOffset", 0.0f, -kFar, kFar);
    d.SafeZoneEndOffset = s.OptionalFloat("safeZoneEndOffset", 0.0f, -kFar, kFar);
    d.ObstacleEndOffset = s.OptionalFloat("obstacleEndOffset", 0.0f, -kFar, kFar);
    // Left untouched when the field is absent, so the caller can tell "not given" from a vector of
    // zeros.
    if (s.Has("positions")) positions = s.RequireVec3("positions", kMaxTrackLength);
    d.SafeZoneStartDistance = s.OptionalFloat("safeZoneStartDistance", 0.0f, 0.0f, kMaxTrackLength);
    d.SafeZoneEndDistance = s.OptionalFloat("safeZoneEndDistance", 0.0f, 0.0f, kMaxTrackLength);
    d.ObstacleEndDistance = s.OptionalFloat("obstacleEndDistance", 0.0f, 0.0f, kMaxTrackLength);
    d.ImmuneWithBend = s.OptionalBool("immuneWithBend", false);
    d.ImmuneBendValue = s.OptionalFloat("immuneBendValue", 0.0f, -1.0f, 1.0f);
    d.SafeTimings = ReadTimings(s.OptionalArray("safeTimings"), cycle);
    return d;
}

ObstacleHandlerData ReadHandler(const DataNode& h, float cycle) {
    h.RejectUnknownFields({"distanceStartOffset", "distanceEndOffset", "startOffsetZ", "endOffsetZ",
                           "followTime", "finishObstacleIfInjured", "runIfInjured",
                           "runIfNextObstacleIsOpened", "useSafeRegenTimers", "safeRegenTimeStart",
                           "safeRegenTimeEnd", "runIfClosed", "runIfCantCut", "settings",
                           "intermediateAreas"});
    ObstacleHandlerData d;
    d.DistanceStartOffset = h.OptionalFloat("distanceStartOffset", 0.0f, -kFar, kFar);
    d.DistanceEndOffset = h.OptionalFloat("distanceEndOffset", 0.0f, -kFar, kFar);
    // Exactly one of the two is present, and the error is put on the absent one, which is the
    // field the designer has to add.
    if (h.Has("startOffsetZ") != h.Has("endOffsetZ"))
        h.Error(h.Has("startOffsetZ") ? "endOffsetZ" : "startOffsetZ", "is needed with the other one");
    if (h.Has("startOffsetZ"))
        d.startOffsetZ = h.RequireFloat("startOffsetZ", -kMaxCoordinate, kMaxCoordinate);
    if (h.Has("endOffsetZ")) d.endOffsetZ = h.RequireFloat("endOffsetZ", -kMaxCoordinate, kMaxCoordinate);
    d.FollowTime = h.OptionalFloat("followTime", 0.0f, 0.0f, 60.0f);
    d.FinishObstacleIfInjured = h.OptionalBool("finishObstacleIfInjured", false);
    d.RunIfInjured = h.OptionalBool("runIfInjured", false);
    d.RunIfNextObstacleIsOpened = h.OptionalBool("runIfNextObstacleIsOpened", false);
    d.UseSafeRegenTimers = h.OptionalBool("useSafeRegenTimers", false);
    // The regeneration times are seconds of the same cycle as the timing windows, so they get the
    // same limit.
    const float limit = cycle > 0.0f ? cycle : kFar;
    d.SafeRegenTimeStart = h.OptionalFloat("safeRegenTimeStart", 0.0f, 0.0f, limit);
    d.SafeRegenTImeEnd = h.OptionalFloat("safeRegenTimeEnd", 0.0f, 0.0f, limit);
    d.RunIfClosed = h.OptionalBool("runIfClosed", false);
    d.RunIfCantCut = h.OptionalBool("runIfCantCut", false);
    for (const DataNode s : h.OptionalArray("settings")) {
        std::optional<glm::vec3> positions;
        d.Settings.push_back(ReadBotSettings(s, cycle, positions));
        // Pushed even when empty, so that positions[i] always belongs to Settings[i].
        d.positions.push_back(positions);
    }
    for (const DataNode a : h.OptionalArray("intermediateAreas")) {
        a.RejectUnknownFields({"startOffset", "endOffset", "runTimings"});
        OstacleIntermediateArea area;
        // Values in braces are evaluated from left to right, so problems with the start are
        // reported before those with the end. Ordinary call arguments would not promise that.
        const glm::vec2 depths{a.RequireFloat("startOffset", -kMaxCoordinate, kMaxCoordinate),
                               a.RequireFloat("endOffset", -kMaxCoordinate, kMaxCoordinate)};
        area.RunTimings = ReadTimings(a.OptionalArray("runTimings"), cycle);
        // The area and its depths go into two lists at the same index. Adding to one without the
        // other would give later areas the wrong depths.
        d.IntermediateAreas.push_back(std::move(area));
        d.areaOffsets.push_back(depths);
    }
    return d;
}

ObstacleData ReadObstacle(const DataNode& o, std::vector<std::string>& warnings) {
    o.RejectUnknownFields({"kind", "cuttingType", "checkerDeviation", "animationOffset", "animationSpeed",
                           "endOffset", "closeDistance", "screamStartOffset", "screamEndOffset",
                           "cutDistance", "nonCutDistance", "sideCutCorrector", "changeBendSettings",
                           "newBendMultiplier", "chainSaw", "settings", "handler"});
    ObstacleData d;
    d.kind = o.RequireString("kind");
    if (o.Has("cuttingType"))
        d.CuttingType = static_cast<EObstacleCuttingType>(
            o.RequireChoice("cuttingType", {"Undefined", "Horizontal", "HorizontalBendSafe", "Vertical"}));
    // The fallback here and below is the value the struct already holds, so a field left out keeps
    // the default from ObstacleScriptSettings, and that default is written in one place only.
    d.checkerDeviation = o.OptionalFloat("checkerDeviation", d.checkerDeviation, -100.0f, 100.0f);
    d.animationOffset = o.OptionalFloat("animationOffset", d.animationOffset, -kFar, kFar);
    d.animationSpeed = o.OptionalFloat("animationSpeed", d.animationSpeed, 0.0f, 100.0f);
    d.chainSaw = o.OptionalBool("chainSaw", d.chainSaw);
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
    const DataNode settings = o.OptionalObject("settings");
    // An unknown kind is a warning and not an error, so the rest of the track still loads.
    // kindType then stays null, and settings stays empty.
    d.kindType = ObstacleKinds::Find(d.kind);
    if (d.kindType)
        d.settings = d.kindType->ReadSettings(settings);
    else if (!d.kind.empty())
        warnings.push_back(o.Path() + ".kind: unknown obstacle kind \"" + d.kind +
                           "\"; the obstacle is left out");
    // Comes after the kind's settings because the cycle length is taken from them. With no
    // settings the cycle is 0, and the handler's times are held only to the wide limit.
    if (const DataNode h = o.OptionalObject("handler"); h.Exists())
        d.handler = ReadHandler(h, d.settings ? d.settings->CycleSeconds() : 0.0f);
    return d;
}

CameraPlacementData ReadCamera(const DataNode& c) {
    c.RejectUnknownFields({"position", "euler", "fieldOfView", "timeToChange", "transitWithDistance",
                           "lockPersRotation", "lockPersPos", "rotatorEuler"});
    CameraPlacementData d;
    d.position = c.OptionalVec3("position", d.position, kMaxCoordinate);
    d.euler = c.OptionalVec3("euler", d.euler, 360.0f);
    // The bounds stay well inside 0 to 180 degrees, the range in which a perspective view can be
    // drawn.
    d.fieldOfView = c.OptionalFloat("fieldOfView", d.fieldOfView, 5.0f, 170.0f);
    d.timeToChange = c.OptionalFloat("timeToChange", d.timeToChange, 0.0f, 60.0f);
    d.transitWithDistance = c.OptionalBool("transitWithDistance", d.transitWithDistance);
    d.lockPersRotation = c.OptionalBool("lockPersRotation", d.lockPersRotation);
    d.lockPersPos = c.OptionalVec3("lockPersPos", d.lockPersPos, 1.0f);
    d.rotatorEuler = c.OptionalVec3("rotatorEuler", d.rotatorEuler, 360.0f);
    return d;
}

// Two decimals with the trailing zeros cut: 12.50 becomes "12.5 m" and 12.00 becomes "12 m". The
// decimal point stops the loop, so the zeros of 100.00 in front of it are kept.
std::string Metres(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(v));
    std::string s = text;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s + " m";
}

// A distance along a part of the given length; past its end is named with the part's length. A
// part without a length has had its points reported already.
float DistanceOnPart(const DataNode& node, std::string_view key, float partLength) {
    // Read with the wide limit first, so that a distance past the end gets the message below,
    // which names the part's length, and not a bare range error.
    const float d = node.RequireFloat(key, 0.0f, kFar);
    // On a path of 24.996 m a designer writes 25, which is over by less than the slack and passes.
    // The value is returned as written, so a distance can lie up to a centimetre past the part's
    // length.
    if (partLength > 0.0f && node.Field(key).IsNumber() && d > partLength + kLengthSlack) {
        node.Error(key,
                   Metres(d) + " lies past the end of its part, which is " + Metres(partLength) + " long");
        // The error is already noted; the end of the part stands in so that the checks after it
        // work with a distance that lies on the part.
        return partLength;
    }
    return d;
}

std::optional<AnimationCurve> ReadActionCurve(const DataNode& m, std::string_view key) {
    const DataNode c = m.OptionalObject(key);
    if (!c.Exists()) return std::nullopt;
    c.RejectUnknownFields({"tangents", "keys"});
    // Cast to ECurveTangents below, so these names must keep the enum's order. A curve that names
    // no tangents gets the first, "smooth".
    const int tangents = c.OptionalChoice("tangents", {"smooth", "linear", "flat", "constant"}, 0);
    const DataNode keys = c.RequireArray("keys");
    AnimationCurve curve = ReadCurve(keys, static_cast<ECurveTangents>(tangents));
    // Tested before the empty curve, so a missing "keys" array does not also bring the complaint
    // about having no keys.
    if (!keys.Exists()) return std::nullopt;
    if (curve.empty()) {
        c.Error("keys", "a curve needs at least one key");
        return std::nullopt;
    }
    return curve;
}

// Keeps "not written" apart from a written 0, since an absent field must leave the value from the
// obstacle's kind alone. The absent case has returned before the read, so passing min as the
// fallback does not hide it.
std::optional<float> OptionalNumber(const DataNode& m, std::string_view key, float min, float max) {
    if (!m.Field(key).Exists()) return std::nullopt;
    return m.OptionalFloat(key, min, min, max);
}

TrackActionData ReadActionSettings(const DataNode& m, float partLength) {
    TrackActionData a;
    a.regionAccTime = OptionalNumber(m, "regionAccTime", 0.0f, 60.0f);
    a.regionAccCurve = ReadActionCurve(m, "regionAccCurve");
    a.regionMaxSpeed = OptionalNumber(m, "regionMaxSpeed", 0.0f, 100.0f);
    a.actionFloat = OptionalNumber(m, "actionFloat", 0.0f, kFar);
    a.targetSettingIndex = m.OptionalInt("targetSettingIndex", 0, 0, 1000);
    a.changeTime = m.OptionalFloat("changeTime", 0.0f, 0.0f, 60.0f);
    if (m.Field("actionTarget").Exists()) a.targetDistance = DistanceOnPart(m, "actionTarget", partLength);
    return a;
}

TrackMarkerData ReadMarker(const DataNode& m, float partLength, std::vector<std::string>& warnings) {
    m.RejectUnknownFields({"distance", "tag", "action", "changeSetting", "distanceOffset",
                           "startDistanceOffset", "endDistanceOffset", "rotationOffset", "obstacle", "camera",
                           "regionAccTime", "regionAccCurve", "regionMaxSpeed", "actionFloat",
                           "targetSettingIndex", "changeTime", "actionTarget"});
    TrackMarkerData d;
    d.distance = DistanceOnPart(m, "distance", partLength);
    d.tag = m.OptionalString("tag", "");
    d.action = m.OptionalString("action", "");
    // Checked before the near plane test below, which compares the action's name and so sees an
    // unknown one as empty.
    if (!d.action.empty() && !TrackActions::IsKnown(d.action)) {
        // Left out, so the marker still places its camera and obstacle but runners do nothing there.
        warnings.push_back(m.Path() + ".action: unknown track action \"" + d.action +
                           "\"; the action is left out");
        d.action.clear();
    }
    d.changeSetting = m.OptionalBool("changeSetting", false);
    d.distanceOffset = m.OptionalFloat("distanceOffset", 0.0f, -kFar, kFar);
    d.startDistanceOffset = m.OptionalFloat("startDistanceOffset", 0.0f, -kFar, kFar);
    d.endDistanceOffset = m.OptionalFloat("endDistanceOffset", 0.0f, -kFar, kFar);
    d.rotationOffset = m.OptionalVec3("rotationOffset", d.rotationOffset);
    d.actionSettings = ReadActionSettings(m, partLength);
    // A near plane at the eye or behind it leaves the camera no depth range to draw.
    const DataNode plane = m.Field("actionFloat");
    const bool planeReported = plane.IsNumber() && plane.AsFloat() < 0.0f;  // out of range, named already
    // An empty optional is not greater than 0, so this catches a missing value as well as a
    // written 0. A value of -1 has been reported by the range check and is not named twice.
    if (d.action == "Change Camera Near Clipping Plane" && !(d.actionSettings.actionFloat > 0.0f) &&
        !planeReported)
        m.Error("actionFloat", "the near clipping plane this action sets must be above 0");
    if (const DataNode o = m.OptionalObject("obstacle"); o.Exists()) d.obstacle = ReadObstacle(o, warnings);
    if (const DataNode c = m.OptionalObject("camera"); c.Exists()) d.camera = ReadCamera(c);
    return d;
}

OffsetInfo ReadOffset(const DataNode& o, float partLength) {
    o.RejectUnknownFields({"name", "startDistance", "endDistance", "endPosOffset"});
    OffsetInfo d;
    d.name = o.OptionalString("name", "");
    d.startDistance = DistanceOnPart(o, "startDistance", partLength);
    d.endDistance = DistanceOnPart(o, "endDistance", partLength);
    d.endPosOffset = o.RequireVec3("endPosOffset", kMaxCoordinate);
    // The order is judged only when both ends are numbers. Equal ends pass and give a stretch of
    // no length.
    if (o.Field("startDistance").IsNumber() && o.Field("endDistance").IsNumber() &&
        d.endDistance < d.startDistance)
        o.Error("endDistance", "lies before startDistance");
    return d;
}

TrackPartData ReadPart(const DataReader& reader, const DataNode& p, std::vector<std::string>& warnings) {
    p.RejectUnknownFields({"name", "normalizeY", "points", "end", "markers", "offsets"});
    TrackPartData d;
    d.name = p.OptionalString("name", "");
    if (!p.IsObject()) return d;  // the read above has reported it
    d.normalizeY = p.OptionalBool("normalizeY", true);

    const DataNode points = p.RequireArray("points");
    for (const DataNode point : points) d.points.push_back(point.AsVec3(kMaxCoordinate));
    // The checks run from the count to the spacing and stop at the first that fails, so a bad list
    // gets one message from here. An absent array skips them.
    if (points.Exists()) {
        if (points.Size() < 2)
            points.Error("a part needs at least two points");
        else if (points.Size() > kMaxPartPoints)
            points.Error(std::to_string(points.Size()) + " points, over the limit of " +
                         std::to_string(kMaxPartPoints));
        else if (PolylineLength(d.points) < 0.5f)
            points.Error("the points are too close together to make a path");
    }
    // Without an "end" the part ends at its last point, facing along its last segment. Points
    // (0,0,0), (0,0,10), (10,0,10) end facing +X. If the last two points coincide, the default +Z
    // stays.
    if (!d.points.empty()) {
        d.endPosition = d.points.back();
        if (d.points.size() >= 2) {
            if (auto dir = Direction(d.points.back() - d.points[d.points.size() - 2])) d.endForward = *dir;
        }
    }

    if (const DataNode end = p.OptionalObject("end"); end.Exists()) {
        end.RejectUnknownFields({"position", "forward"});
        d.endPosition = end.RequireVec3("position", kMaxCoordinate);
        // Comparing the error count before and after the read shows whether this vector was bad,
        // so the zero check does not add a second message for it.
        const size_t problemsBefore = reader.Errors().size();
        const glm::vec3 forward = end.RequireVec3("forward");
        if (reader.Errors().size() == problemsBefore) {  // a bad vector has been reported already
            if (auto dir = Direction(forward))
                d.endForward = *dir;
            else
                end.Error("forward", "must not be zero");
        }
    }

    // Measured once and before the loops below, which pass it down as the bound for their
    // distances.
    d.length = PathLength(d.points);
    for (const DataNode marker : p.OptionalArray("markers")) {
        d.markers.push_back(ReadMarker(marker, d.length, warnings));
        // Markers register in file order, and a runner looks only at the next one: a marker before
        // the one above it would be passed over.
        const size_t i = d.markers.size() - 1;
        // Markers at the same distance pass; only a step back is an error, such as 11.5 after 12.
        if (i > 0 && marker.Field("distance").IsNumber() && d.markers[i].distance < d.markers[i - 1].distance)
            marker.Error("distance", Metres(d.markers[i].distance) + " lies before the marker above it, at " +
                                         Metres(d.markers[i - 1].distance));
    }
    for (const DataNode offset : p.OptionalArray("offsets"))
        d.offsets.push_back(ReadOffset(offset, d.length));
    return d;
}

void ReadJumpVariant(const DataNode& root, TrackData& t) {
    t.jumpGameplay = root.OptionalBool("jumpGameplay", false);
    if (const DataNode s = root.OptionalObject("levelObstacleSettings"); s.Exists()) {
        s.RejectUnknownFields({"distanceToCheckFail"});
        // The object alone switches the rule on: written without the field it means 0.8, while a
        // track without the object has no rule.
        t.distanceToCheckFail = s.OptionalFloat("distanceToCheckFail", 0.8f, 0.0f, 1.0f);
    }
    // A checkpoint at or before the last one would never be reached after it: it is left out.
    const DataNode list = root.OptionalArray("tutorialCheckpoints");
    // Counts the entries of the file, dropped ones too, so a warning names the place the designer
    // sees. From 10, 8, 15 the warning is for [1], and 10 and 15 are kept.
    size_t i = 0;
    for (const DataNode c : list) {
        const float d = c.AsFloat(0.0f, kFar);
        if (!t.tutorialCheckpoints.empty() && d <= t.tutorialCheckpoints.back())
            t.warnings.push_back(t.file + ": tutorialCheckpoints[" + std::to_string(i) + "]: " + Metres(d) +
                                 " is not past the checkpoint before it (" +
                                 Metres(t.tutorialCheckpoints.back()) + "); the checkpoint is left out");
        else
            t.tutorialCheckpoints.push_back(d);
        ++i;
    }
}

void Append(const DataReader& reader, std::vector<std::string>& errors) {
    errors.insert(errors.end(), reader.Errors().begin(), reader.Errors().end());
}

std::optional<TrackData> ReadTrack(const DataReader& reader, std::vector<std::string>& errors) {
    const DataNode root = reader.Root();
    root.RejectUnknownFields({"name", "parts", "sets", "randomChild", "waterLevelY", "finish", "jumpGameplay",
                              "levelObstacleSettings", "tutorialCheckpoints"});
    TrackData t;
    t.file = reader.FileName();
    t.name = root.RequireString("name");
    const DataNode parts = root.RequireArray("parts");
    if (parts.Exists() && parts.Size() == 0) parts.Error("a track needs at least one part");
    for (const DataNode part : parts) t.parts.push_back(ReadPart(reader, part, t.warnings));
    for (const DataNode set : root.OptionalArray("sets")) t.sets.push_back(ReadPart(reader, set, t.warnings));
    // Adds the file's name to the warnings from parts and sets. It must run before
    // ReadJumpVariant, whose warnings already carry the name and would get it twice.
    for (std::string& w : t.warnings) w = t.file + ": " + w;
    t.randomChild = root.OptionalBool("randomChild", t.randomChild);
    t.waterLevelY = root.OptionalFloat("waterLevelY", t.waterLevelY, -kMaxCoordinate, kMaxCoordinate);
    // The limit is for the whole track, so parts and sets are added together; many parts of modest
    // length can still break it.
    float trackLength = 0.0f;
    for (const auto* list : {&t.parts, &t.sets})
        for (const TrackPartData& part : *list) trackLength += PolylineLength(part.points);
    if (trackLength > kMaxTrackLength)
        parts.Error("the points run " + std::to_string(static_cast<long>(trackLength)) +
                    " m, over the limit of " + std::to_string(static_cast<long>(kMaxTrackLength)) + " m");
    // The finish lies on the final part, which the sets are inserted before.
    t.finishDistance = DistanceOnPart(root.RequireObject("finish"), "distance",
                                      t.parts.empty() ? 0.0f : t.parts.back().length);

    ReadJumpVariant(root, t);

    // The problems are handed over before the track may be refused, or the caller would get an
    // empty result with no reason. Warnings are part of the track and go with it when it is
    // refused.
    Append(reader, errors);
    if (reader.HasErrors()) return std::nullopt;
    return t;
}

}  // namespace

// The text comes from the caller and the name only labels it: it ends up in the track's file field
// and in front of its warnings.
std::optional<TrackData> TrackLoader::Parse(std::string_view fileName, std::string_view text,
                                            std::vector<std::string>& errors) {
    DataReader reader;
    reader.Parse(text, fileName);
    return ReadTrack(reader, errors);
}

std::optional<TrackData> TrackLoader::LoadFile(const std::filesystem::path& file,
                                               std::vector<std::string>& errors) {
    DataReader reader;
    // The outcome is not tested here; ReadTrack decides by the errors the reader holds.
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
            // A refused entry still takes a place in the list, so later tracks keep their index.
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
    // One bad file does not stop the others. The result has an entry for each name in the list, in
    // the same order, and a refused name or a failed file is an empty one.
    for (const auto& file : files) out.push_back(file ? LoadFile(*file, errors) : std::nullopt);
    return out;
}

}  // namespace holdrun
