#pragma once
// Device classes of the fixed quality preset.
namespace holdrun {

enum class IPhone { IPhoneLow = 0, IPhoneMedium = 1, IphoneHigh = 2, ULTRA_LOW = 3 };

}  // namespace holdrun
