/*
 * Answers all five level calls with an exception from one shared helper, so a caller must expect a
 * throw.
 */
#include "services/IosQualitySetter.h"

#include <stdexcept>
#include <string>

namespace holdrun {
namespace {
// Builds the message from the method's name, for example "IosQualitySetter.SetHigh: not
// implemented".
[[noreturn]] void NotImplemented(const char* level) {
    throw std::logic_error(std::string("IosQualitySetter.") + level + ": not implemented");
}
}  // namespace

void IosQualitySetter::SetHigh() {
    NotImplemented("SetHigh");
}
void IosQualitySetter::SetLow() {
    NotImplemented("SetLow");
}
void IosQualitySetter::SetMaximum() {
    NotImplemented("SetMaximum");
}
void IosQualitySetter::SetMedium() {
    NotImplemented("SetMedium");
}
void IosQualitySetter::SetMinimum() {
    NotImplemented("SetMinimum");
}

}  // namespace holdrun
