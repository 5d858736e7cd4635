#pragma once
// The calendar time of the player's time zone, as the platform gives it.
#include <ctime>

namespace zwerk::host {

std::tm LocalTime(std::time_t when);

}  // namespace zwerk::host
