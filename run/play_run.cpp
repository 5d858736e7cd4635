// Placeholder until the run lands.
#include "run/play_run.h"
namespace zwerk {
TopState PlayRun(Game&) { return TopState::kMainMenu; }
}  // namespace zwerk
