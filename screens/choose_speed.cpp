#include "screens/choose_speed.h"

#include <string>

#include "device/key_string.h"
#include "screens/panel_texts.h"
#include "screens/print_panel.h"

namespace zwerk {

namespace {
constexpr int kSlowest = 1, kFastest = 3;
// A space, the digit, a space: the digit lands in the middle of the value cell.
constexpr int kValueRow = 15, kValueColumn = 18;
}  // namespace

void ChooseSpeed(Game& game) {
  Device& device = game.device;
  GameState& s = game.state;
  device.ClearScreen();
  device.FillRect(0, 0, 320, 200, kPanelColour);
  device.SetTextColour(kTextColour);
  PrintPanel(device, SpeedPanel());
  for (;;) {
    // Only the value is printed again, over the old one.
    device.SetTextCursor(kValueRow, kValueColumn);
    device.PrintNumberLine(s.gameSpeed);
    const std::string key = device.PollKey();
    if (key == keys::kRight && s.gameSpeed > kSlowest) s.gameSpeed = Add16(s.gameSpeed, -1);
    if (key == keys::kLeft && s.gameSpeed < kFastest) s.gameSpeed = Add16(s.gameSpeed, 1);
    if (key == keys::kEnter) return;
  }
}

}  // namespace zwerk
