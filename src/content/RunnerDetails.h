#pragma once
// The runner template's details, made in code: the footprint pools, the shoes and their loose
// copies, the near-miss volume, the effects and the sound sources, all handed to the runner.
namespace holdrun {

class GameObject;
class PersScript;

class RunnerDetails {
  public:
    static constexpr int kFootprintsPerFoot = 8;

    // Builds under the body of `runner`, whose skeleton is built (RunnerBody::Build).
    static void Build(PersScript& runner);
};

}  // namespace holdrun
