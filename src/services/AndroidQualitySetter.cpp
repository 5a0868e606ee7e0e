/*
 * Implements each of the five levels as a failure through one shared helper, so no call changes a
 * setting.
 */
#include "services/AndroidQualitySetter.h"

#include <stdexcept>
#include <string>

namespace holdrun {
namespace {
// Puts the level's method in the message, for example "AndroidQualitySetter.SetLow: not
// implemented".
[[noreturn]] void NotImplemented(const char* level) {
    throw std::logic_error(std::string("AndroidQualitySetter.") + level + ": not implemented");
}
}  // namespace

void AndroidQualitySetter::SetHigh() {
    NotImplemented("SetHigh");
}
void AndroidQualitySetter::SetLow() {
    NotImplemented("SetLow");
}
void AndroidQualitySetter::SetMaximum() {
    NotImplemented("SetMaximum");
}
void AndroidQualitySetter::SetMedium() {
    NotImplemented("SetMedium");
}
void AndroidQualitySetter::SetMinimum() {
    NotImplemented("SetMinimum");
}

}  // namespace holdrun
