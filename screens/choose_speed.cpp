// Placeholder until the speed panel lands.
#include "screens/choose_speed.h"
namespace zwerk {
void ChooseSpeed(Game&) {}
}  // namespace zwerk
