#pragma once
// The developer panel's rows over the stored tuning values: one for every first-launch default
// except "Level", which the panel steps with its own buttons. A row is a switch (1 is on) or a
// value with a range: the haptic percentages span 0..100, as a row's own range would give them;
// the others span v - v/2 .. v + v/2 around the value stored when the rows were made, and a row
// whose range would be a single value (a stored 0 or 1) is free instead of stuck.
#include <string_view>
#include <vector>

namespace holdrun {

enum class ETuningRowKind { Slider, Toggle, Free };

struct TuningRow {
    std::string_view name;
    ETuningRowKind kind;
    int minValue;
    int maxValue;
};

class TuningRows {
  public:
    // Takes the ranges around the values stored now: when the panel opens and after the defaults
    // are written again.
    void Refresh();
    const std::vector<TuningRow>& rows() const { return list; }

  private:
    std::vector<TuningRow> list;
};

}  // namespace holdrun
