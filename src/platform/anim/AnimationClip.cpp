/*
 * Builds AnimationClip data from content files or from direct calls. LoadClip and LoadClips open
 * files and pass the root node to ReadClip, which reads the length first, then the channels, then
 * the events that the set length bounds. Channels and events are stored through the same SetCurve,
 * SetFieldCurve and AddEvent that code uses, so both routes end in the same form. Events stay
 * sorted by time, and length() relies on that.
 */
#include "platform/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "platform/data/DataReader.h"

namespace holdrun {
namespace {

constexpr float kMaxClipLength = 3600.0f;

// One row for each transform property. A letter's position in `axes` becomes the channel's axis
// index, so "w" of "xyzw" is axis 3.
struct PropertyName {
    std::string_view prefix;
    EClipProperty property;
    std::string_view axes;
};
constexpr PropertyName kProperties[] = {
    {"localPosition", EClipProperty::LocalPosition, "xyz"},
    {"localEuler", EClipProperty::LocalEuler, "xyz"},
    {"localRotation", EClipProperty::LocalRotation, "xyzw"},
    {"localScale", EClipProperty::LocalScale, "xyz"},
};

// Accepts "active", or a table prefix followed by a dot and exactly one axis letter.
// "localRotation.w" has its dot at 13 in 15 characters, so 13 + 2 matches the size and the axis is
// 3. "localScale.w" matches a prefix but no axis letter and stays Unknown.
void ParseProperty(std::string_view text, EClipProperty& property, int& axis) {
    property = EClipProperty::Unknown;
    axis = 0;
    if (text == "active") {
        property = EClipProperty::Active;
        return;
    }
    const size_t dot = text.find('.');
    if (dot == std::string_view::npos || dot + 2 != text.size()) return;
    for (const PropertyName& p : kProperties) {
        const size_t a = p.axes.find(text[dot + 1]);
        if (text.substr(0, dot) != p.prefix || a == std::string_view::npos) continue;
        property = p.property;
        axis = static_cast<int>(a);
    }
}

constexpr std::string_view kPropertyList =
    "localPosition.x|y|z, localEuler.x|y|z, localRotation.x|y|z|w, localScale.x|y|z or active";

void ReadChannel(const DataNode& c, AnimationClip& clip) {
    c.RejectUnknownFields({"path", "property", "component", "field", "tangents", "keys"});
    const std::string path = c.OptionalString("path", "");
    // The position in this list is cast to ECurveTangents below, so the order must match the enum:
    // "flat" is 2 in both.
    const int tangents = c.OptionalChoice("tangents", {"smooth", "linear", "flat", "constant"}, 0);
    const DataNode keys = c.RequireArray("keys");
    AnimationCurve curve = ReadCurve(keys, static_cast<ECurveTangents>(tangents));
    // ReadCurve leaves out bad keys, so an array that has only bad ones ends here too. Without
    // this the channel would evaluate to 0 throughout.
    if (keys.Exists() && curve.empty()) {
        c.Error("keys", "a channel needs at least one key");
        return;
    }
    // Either key alone selects the field form, so a lone "field" gets a message about "component"
    // and not about "property".
    if (c.Has("field") || c.Has("component")) {
        if (c.Has("property"))
            c.Error("property", "a channel animates either a property or a component's field");
        const std::string component = c.RequireString("component");
        const std::string field = c.RequireString("field");
        if (!component.empty() && !field.empty())
            clip.SetFieldCurve(path, component, field, std::move(curve));
        return;
    }
    const std::string property = c.RequireString("property");
    EClipProperty parsed;
    int axis;
    ParseProperty(property, parsed, axis);
    if (parsed == EClipProperty::Unknown) {
        if (!property.empty())
            c.Error("property",
                    "unknown property \"" + property + "\"; expected " + std::string(kPropertyList));
        return;
    }
    // SetCurve parses the name again; the parse above only decides whether the channel is kept.
    clip.SetCurve(path, property, std::move(curve));
}

// `latest`: the clip's set length, past which an event would never fire.
void ReadEvent(const DataNode& e, float latest, AnimationClip& clip) {
    e.RejectUnknownFields({"time", "method", "float", "int", "string"});
    const float time = e.RequireFloat("time", 0.0f, latest);
    const std::string method = e.RequireString("method");
    MethodArg arg;
    int given = 0;
    if (e.Has("float")) {
        arg.kind = EMethodArg::Float;
        arg.floatValue = e.RequireFloat("float");
        ++given;
    }
    if (e.Has("int")) {
        arg.kind = EMethodArg::Int;
        arg.intValue = e.RequireInt("int");
        ++given;
    }
    if (e.Has("string")) {
        arg.kind = EMethodArg::String;
        arg.stringValue = e.RequireString("string");
        ++given;
    }
    if (given > 1) e.Error("an event takes one argument: float, int or string");
    if (method.empty()) return;
    clip.AddEvent(time, method, std::move(arg));
}

}  // namespace

// A field channel has no propertyName, so it is named by component and field: path "Arm",
// component "Door" and field "open" give "Arm Door.open".
std::string ClipChannel::Describe() const {
    const std::string where = path.empty() ? std::string() : path + " ";
    if (property == EClipProperty::Field) return where + component + "." + field;
    return where + propertyName;
}

// A set length wins even when keys lie beyond it: keys up to 2 s with a set length of 1.5 give
// 1.5. Otherwise the search starts at 0, so a clip that is empty or has only negative times gets
// length 0.
float AnimationClip::length() const {
    if (setLength >= 0.0f) return setLength;
    float end = 0.0f;
    for (const ClipChannel& c : clipChannels) end = std::max(end, c.curve.endTime());
    // The last event is the latest, because AddEvent keeps the list sorted.
    if (!clipEvents.empty()) end = std::max(end, clipEvents.back().time);
    return end;
}

// Any negative setLength means "not set". A value that is not finite returns the clip to that
// state, while SetLength(-2) clamps to a set length of 0.
void AnimationClip::SetLength(float seconds) {
    setLength = std::isfinite(seconds) ? std::clamp(seconds, 0.0f, kMaxClipLength) : -1.0f;
}

void AnimationClip::SetCurve(std::string path, std::string_view property, AnimationCurve curve) {
    ClipChannel c;
    c.path = std::move(path);
    c.propertyName = property;
    ParseProperty(property, c.property, c.axis);
    c.curve = std::move(curve);
    clipChannels.push_back(std::move(c));
}

void AnimationClip::SetFieldCurve(std::string path, std::string component, std::string field,
                                  AnimationCurve curve) {
    ClipChannel c;
    c.path = std::move(path);
    c.property = EClipProperty::Field;
    c.component = std::move(component);
    c.field = std::move(field);
    c.curve = std::move(curve);
    clipChannels.push_back(std::move(c));
}

void AnimationClip::AddEvent(float time, std::string method, MethodArg arg) {
    // A NaN time has no place in the sorted list, and an infinite one would make the derived
    // length infinite.
    if (!std::isfinite(time)) return;
    // upper_bound places a new event after those with an equal time, so events at the same moment
    // keep the order they were added in.
    const auto at = std::upper_bound(clipEvents.begin(), clipEvents.end(), time,
                                     [](float t, const ClipEvent& e) { return t < e.time; });
    clipEvents.insert(at, ClipEvent{time, std::move(method), std::move(arg)});
}

std::shared_ptr<AnimationClip> ReadClip(const DataNode& root, std::string_view fallbackName) {
    if (!root.IsObject()) {
        root.Error("expected a clip object");
        return nullptr;
    }
    root.RejectUnknownFields({"name", "loop", "length", "channels", "events"});
    auto clip = std::make_shared<AnimationClip>(root.OptionalString("name", fallbackName));
    clip->SetLooping(root.OptionalBool("loop", false));
    if (root.Has("length")) clip->SetLength(root.RequireFloat("length", 0.0f, kMaxClipLength));
    for (const DataNode c : root.OptionalArray("channels")) ReadChannel(c, *clip);
    // Without a set length, length() comes from the keys and events themselves and cannot limit
    // them, so the general maximum applies.
    const float latest = root.Has("length") ? clip->length() : kMaxClipLength;
    for (const DataNode e : root.OptionalArray("events")) ReadEvent(e, latest, *clip);
    // Tested last, because a derived length is known only once channels and events are in. The
    // clip is still returned; ClipState::Loops() treats it as a one-shot while its length is 0.
    if (clip->looping() && !(clip->length() > 0.0f))
        root.Error(root.Has("length") ? "length" : "loop", "a looping clip needs a length above 0");
    return clip;
}

// A clip can come back although problems were reported, since ReadClip goes on past most of them.
std::shared_ptr<const AnimationClip> LoadClip(const std::filesystem::path& file) {
    DataReader reader;
    std::shared_ptr<const AnimationClip> clip;
    if (reader.Load(file)) clip = ReadClip(reader.Root(), file.stem().string());
    if (reader.HasErrors()) reader.ReportErrors("Clip");
    return clip;
}

std::vector<std::shared_ptr<const AnimationClip>> LoadClips(const std::filesystem::path& folder,
                                                            std::vector<std::string>& problems) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    // With an error code, a folder that cannot be opened gives an end iterator, so the loop does
    // not run.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.path().extension() != ".json") continue;
        if (entry.is_regular_file(ec))
            files.push_back(entry.path());
        else
            problems.push_back(entry.path().string() +
                               ": expected a clip file, found a folder or another kind");
    }
    // A directory iterator promises no order; sorting makes the result the same on every run.
    std::sort(files.begin(), files.end());
    std::vector<std::shared_ptr<const AnimationClip>> clips;
    for (const auto& file : files) {
        DataReader reader;
        std::shared_ptr<const AnimationClip> clip;
        if (reader.Load(file)) clip = ReadClip(reader.Root(), file.stem().string());
        // Each file has its own reader, so its problems are copied out before the reader is
        // destroyed, whether or not a clip was read.
        problems.insert(problems.end(), reader.Errors().begin(), reader.Errors().end());
        if (clip) clips.push_back(std::move(clip));
    }
    return clips;
}

}  // namespace holdrun
