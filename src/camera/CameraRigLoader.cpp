/*
 * Builds the camera rig's settings from JSON, given as text or as a file; both entry points parse
 * and then share one reader. A setting left out keeps its default from CameraRigData, down to
 * single fields of a pose or a move, so a file need only name what it changes. Problems are
 * gathered in the DataReader and appended to the caller's list at the end, and a usable rig comes
 * back even when the file can't be parsed.
 */
#include "camera/CameraRigLoader.h"

#include <algorithm>

#include "platform/data/DataReader.h"

namespace holdrun {
namespace {

constexpr float kMaxOffset = 100.0f;  // metres from the followed runner
constexpr float kMaxTime = 60.0f;

AnimationCurve ReadRigCurve(const DataNode& root, std::string_view key, const AnimationCurve& fallback) {
    const DataNode c = root.OptionalObject(key);
    if (!c.Exists()) return fallback;
    c.RejectUnknownFields({"tangents", "keys"});
    // The choice's index is cast to ECurveTangents below, so the order of these names must match
    // the order of that enum.
    const int tangents = c.OptionalChoice("tangents", {"smooth", "linear", "flat", "constant"}, 0);
    const DataNode keys = c.RequireArray("keys");
    AnimationCurve curve = ReadCurve(keys, static_cast<ECurveTangents>(tangents));
    // Tested before the empty curve, so that missing keys, already the concern of RequireArray,
    // don't also get the message meant for an empty list.
    if (!keys.Exists()) return fallback;
    if (curve.empty()) {
        c.Error("keys", "a curve needs at least one key");
        return fallback;
    }
    return curve;
}

// The fallback works per field: a pose that gives only fieldOfView keeps the position and angles
// of the default pose.
CameraPoseData ReadPose(const DataNode& root, std::string_view key, const CameraPoseData& fallback) {
    const DataNode p = root.OptionalObject(key);
    if (!p.Exists()) return fallback;
    p.RejectUnknownFields({"position", "euler", "fieldOfView"});
    CameraPoseData d;
    d.position = p.OptionalVec3("position", fallback.position, kMaxOffset);
    d.euler = p.OptionalVec3("euler", fallback.euler, 360.0f);
    d.fieldOfView = p.OptionalFloat("fieldOfView", fallback.fieldOfView, 5.0f, 170.0f);
    return d;
}

CameraMoveData ReadMove(const DataNode& root, std::string_view key, const CameraMoveData& fallback) {
    const DataNode m = root.OptionalObject(key);
    if (!m.Exists()) return fallback;
    m.RejectUnknownFields({"target", "time"});
    CameraMoveData d;
    // The move's own default target is passed on, so a move that gives only a time still ends at
    // its usual pose.
    d.target = ReadPose(m, "target", fallback.target);
    d.time = m.OptionalFloat("time", fallback.time, 0.01f, kMaxTime);
    return d;
}

}  // namespace

// Tells whether the curve gets to 1 or above at some time in [0, 1]; an empty curve doesn't. Keys
// are tested first because their values are exact, while a sharp peak on a key could fall between
// two samples. Keys outside [0, 1] don't count.
bool CameraRigLoader::ReachesOne(const AnimationCurve& curve) {
    if (curve.empty()) return false;
    for (const Keyframe& k : curve.keys())
        if (k.time >= 0.0f && k.time <= 1.0f && k.value >= 1.0f) return true;
    // Between keys a Hermite segment may rise past its keys; the frames sample it about this finely.
    constexpr int kSamples = 512;
    // Includes both ends, so it takes 513 samples, 1/512 apart.
    for (int i = 0; i <= kSamples; ++i)
        if (curve.Evaluate(static_cast<float>(i) / kSamples) >= 1.0f) return true;
    return false;
}

namespace {

// Reads what `reader` has parsed; a file that did not parse gives the defaults.
CameraRigData Read(const DataReader& reader, bool parsed, std::vector<std::string>& errors) {
    CameraRigData d;
    const DataNode r = reader.Root();
    // Adds this error only for a file that parsed, since a failed parse has left its own errors in
    // the reader.
    if (parsed && !r.IsObject()) reader.AddError("", "expected an object");
    if (!parsed || !r.IsObject()) {
        // The early return has to copy the errors itself, as the copy at the end is not reached.
        errors.insert(errors.end(), reader.Errors().begin(), reader.Errors().end());
        return d;
    }
    r.RejectUnknownFields({"startTime",
                           "startCurve",
                           "start",
                           "startTarget",
                           "podiumStart",
                           "lerpY",
                           "yLerp",
                           "rotateCamera",
                           "rotLerp",
                           "timeCurve",
                           "defaultTimeToChange",
                           "transitionYEulerCurve",
                           "targetTransitionYEuler",
                           "finish",
                           "stairs",
                           "endStairs",
                           "trophy",
                           "fovTime",
                           "defaultScaledFOV",
                           "nearClipPlane",
                           "farClipPlane"});
    const CameraRigData defaults;
    d.startTime = r.OptionalFloat("startTime", defaults.startTime, 0.01f, kMaxTime);
    d.startCurve = ReadRigCurve(r, "startCurve", defaults.startCurve);
    // A curve that fails this test is reported but still returned in the data, so the caller has
    // to act on the error.
    if (r.Has("startCurve") && !CameraRigLoader::ReachesOne(d.startCurve))
        r.Error("startCurve", "never reaches 1 over [0, 1], so the intro would never start the race");
    d.start = ReadPose(r, "start", defaults.start);
    d.startTarget = ReadPose(r, "startTarget", defaults.startTarget);
    // Read by hand because this pose has no fieldOfView, which ReadPose would accept without
    // complaint.
    if (const DataNode p = r.OptionalObject("podiumStart"); p.Exists()) {
        p.RejectUnknownFields({"position", "euler"});
        d.podiumStartPosition = p.OptionalVec3("position", defaults.podiumStartPosition, kMaxOffset);
        d.podiumStartEuler = p.OptionalVec3("euler", defaults.podiumStartEuler, 360.0f);
    }
    d.lerpY = r.OptionalBool("lerpY", defaults.lerpY);
    d.yLerp = r.OptionalFloat("yLerp", defaults.yLerp, 0.0f, 100.0f);
    d.rotateCamera = r.OptionalBool("rotateCamera", defaults.rotateCamera);
    d.rotLerp = r.OptionalFloat("rotLerp", defaults.rotLerp, 0.0f, 100.0f);
    d.timeCurve = ReadRigCurve(r, "timeCurve", defaults.timeCurve);
    d.defaultTimeToChange =
        r.OptionalFloat("defaultTimeToChange", defaults.defaultTimeToChange, 0.01f, kMaxTime);
    d.transitionYEulerCurve = ReadRigCurve(r, "transitionYEulerCurve", defaults.transitionYEulerCurve);
    d.targetTransitionYEuler =
        r.OptionalFloat("targetTransitionYEuler", defaults.targetTransitionYEuler, -360.0f, 360.0f);
    d.finish = ReadMove(r, "finish", defaults.finish);
    d.stairs = ReadMove(r, "stairs", defaults.stairs);
    d.endStairs = ReadMove(r, "endStairs", defaults.endStairs);
    d.trophy = ReadMove(r, "trophy", defaults.trophy);
    d.fovTime = r.OptionalFloat("fovTime", defaults.fovTime, 0.01f, kMaxTime);
    d.defaultScaledFOV = r.OptionalFloat("defaultScaledFOV", defaults.defaultScaledFOV, 5.0f, 170.0f);
    // The near range ends at 10 and the far range starts at 20, so no pair within these limits
    // puts the far plane in front of the near one.
    d.nearClipPlane = r.OptionalFloat("nearClipPlane", defaults.nearClipPlane, 0.01f, 10.0f);
    d.farClipPlane = r.OptionalFloat("farClipPlane", defaults.farClipPlane, 20.0f, 10'000.0f);
    errors.insert(errors.end(), reader.Errors().begin(), reader.Errors().end());
    return d;
}

}  // namespace

CameraRigData CameraRigLoader::Parse(std::string_view fileName, std::string_view text,
                                     std::vector<std::string>& errors) {
    DataReader reader;
    // The file name is passed along with the text because the text alone can't tell the reader
    // where it came from.
    const bool parsed = reader.Parse(text, fileName);
    return Read(reader, parsed, errors);
}

CameraRigData CameraRigLoader::LoadFile(const std::filesystem::path& file, std::vector<std::string>& errors) {
    DataReader reader;
    const bool parsed = reader.Load(file);
    return Read(reader, parsed, errors);
}

}  // namespace holdrun
