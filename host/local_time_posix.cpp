/*
 * Converts through localtime_r, which fills the caller's own struct rather than shared storage.
 */
#include "host/local_time.h"

namespace zwerk::host {

std::tm LocalTime(std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  return local;
}

}  // namespace zwerk::host
