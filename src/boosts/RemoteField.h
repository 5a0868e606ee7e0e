#pragma once
// One field of a remote record: its name in the settings, where it lives in the record, and the
// range a sane value falls in (numbers only; both ends inclusive unless minExclusive).
#include <string>
#include <string_view>
#include <variant>

namespace holdrun {

template <class Record>
struct RemoteField {
    std::string_view name;
    std::variant<bool Record::*, int Record::*, float Record::*, std::string Record::*> member;
    double min = 0.0;
    double max = 0.0;
    bool minExclusive = false;
};

}  // namespace holdrun
