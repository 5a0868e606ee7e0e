#pragma once
// What a runner body needs to be hurt: its obstacle detector tagged as the body volume the
// obstacles touch ("Cucumber"), the jointed ragdoll that a push throws, the stunned stars and the
// hit sound, handed to the runner's PersScript.
namespace holdrun {

class GameObject;
class PersScript;
class RunnerRig;

class RunnerInjuryParts {
  public:
    static constexpr const char* kRagdollName = "Ragdoll";
    static constexpr const char* kStarsName = "Stunned Stars";

    static void Build(GameObject& body, RunnerRig& rig, PersScript& runner);
};

}  // namespace holdrun
