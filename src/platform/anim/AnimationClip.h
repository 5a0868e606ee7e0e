#pragma once
// A clip: curves over time for the transforms, active flags and component fields of an object tree,
// and events that call a component's methods at given times. A clip is data, shared by every
// player that plays it; what it animates is found by each player on its own object (ClipPlayer).
//
//     auto clip = std::make_shared<AnimationClip>("Swing");
//     clip->SetLooping(true);
//     clip->SetCurve("Arm/Head", "localEuler.z", AnimationCurve::EaseInOut(0.0f, -60.0f, 1.0f, 60.0f));
//     clip->SetFieldCurve("", "ObstacleScript", "isClosing", closingKeys);
//     clip->AddEvent(0.5f, "ActivateAction");
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationCurve.h"
#include "platform/core/Methods.h"

namespace holdrun {

class DataNode;

enum class EClipProperty : uint8_t {
    LocalPosition,  // axis x, y, z
    LocalEuler,     // degrees, axis x, y, z; the axes a clip leaves out keep the object's own
    LocalRotation,  // a quaternion, axis x, y, z, w
    LocalScale,     // axis x, y, z
    Active,         // the object's own active flag, stepped: on above one half
    Field,          // a float, int or bool field of a component; int and bool are stepped
    Unknown,        // a property name the clip player does not know; reported when bound
};

struct ClipChannel {
    std::string path;  // from the player's object, "Blade/Pivot"; "" for the object itself
    EClipProperty property = EClipProperty::Unknown;
    int axis = 0;
    std::string propertyName;  // as written, "localEuler.z" or "active"
    std::string component;     // a field's component, by type name
    std::string field;
    AnimationCurve curve;

    std::string Describe() const;  // names the channel in messages: "Blade/Pivot localEuler.z"
};

struct ClipEvent {
    float time = 0.0f;
    std::string method;
    MethodArg arg;
};

class AnimationClip {
  public:
    explicit AnimationClip(std::string clipName) : clipName(std::move(clipName)) {}

    const std::string& name() const { return clipName; }
    // The set length, or else the time of the last key or event.
    float length() const;
    void SetLength(float seconds);
    bool looping() const { return loop; }
    void SetLooping(bool value) { loop = value; }

    // `property`: "localPosition.x|y|z", "localEuler.x|y|z", "localRotation.x|y|z|w",
    // "localScale.x|y|z" or "active".
    void SetCurve(std::string path, std::string_view property, AnimationCurve curve);
    void SetFieldCurve(std::string path, std::string component, std::string field, AnimationCurve curve);
    void AddEvent(float time, std::string method, MethodArg arg = {});

    const std::vector<ClipChannel>& channels() const { return clipChannels; }
    const std::vector<ClipEvent>& events() const { return clipEvents; }  // in time order

  private:
    std::string clipName;
    std::vector<ClipChannel> clipChannels;
    std::vector<ClipEvent> clipEvents;
    float setLength = -1.0f;
    bool loop = false;
};

// Reads a clip from content; every problem is recorded with its field. A bad channel or event is
// left out and the rest of the clip is kept.
std::shared_ptr<AnimationClip> ReadClip(const DataNode& root, std::string_view fallbackName);
// Reads a clip file and reports its problems once under "[Clip]"; nullptr when it cannot be read.
std::shared_ptr<const AnimationClip> LoadClip(const std::filesystem::path& file);
// Reads every clip file (*.json) of a folder, in name order, adding each problem to `problems`
// as "<file>: <field>: <problem>". A missing folder holds no clips.
std::vector<std::shared_ptr<const AnimationClip>> LoadClips(const std::filesystem::path& folder,
                                                            std::vector<std::string>& problems);

}  // namespace holdrun
