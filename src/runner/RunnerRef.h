#pragma once
// A runner, named by its carrier. The body under the carrier, with its PersScript, may be replaced
// by a copy (the cut does this); the runner stays the same, so lists of runners (the roster, the
// finish order) follow it to the new body.
#include <string_view>

#include "platform/core/Fields.h"
#include "platform/core/Object.h"

namespace holdrun {

class PersScript;
class Transform;

class RunnerRef {
  public:
    RunnerRef() = default;
    RunnerRef(PersScript* runner);  // NOLINT: converts implicitly, as a handle does

    // The carrier's current runner: the last one found while its body is shown, else a shown body
    // under the carrier, else the last one found; nullptr once both are gone.
    PersScript* Get() const;
    PersScript* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const RunnerRef& other) const;
    bool operator==(const PersScript* runner) const {
        return *this == RunnerRef(const_cast<PersScript*>(runner));
    }

    // Lists both handles for a copy's remap, under the owner's field name.
    void Describe(FieldVisitor& v, std::string_view name);

  private:
    Handle<Transform> carrier;
    mutable Handle<PersScript> body;  // a cache: the body last found under the carrier
};

template <class List>
void DescribeRunners(FieldVisitor& v, std::string_view name, List& runners) {
    for (RunnerRef& r : runners) r.Describe(v, name);
}

}  // namespace holdrun
