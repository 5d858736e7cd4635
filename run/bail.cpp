#include "run/bail.h"

#include <array>
#include <string>

#include "device/cp437.h"
#include "device/key_string.h"

namespace zwerk {

namespace {

constexpr int kPanelColour = 9;
constexpr int kTextColour = 2;
constexpr int kPanelColumn = 17;

struct PanelLine {
  int row;
  std::string text;  // code page 437
};

const std::array<PanelLine, 3>& BailPanel() {
  static const std::array<PanelLine, 3> panel = {{
      {12, Utf8ToCp437("╔═══════╗")},
      {13, Utf8ToCp437("║BAILED!║")},
      {14, Utf8ToCp437("╚═══════╝")},
  }};
  return panel;
}

}  // namespace

void Bail(Game& game) {
  Device& device = game.device;
  // Clipped to the frame: the whole picture turns blue, whatever was drawn so far.
  device.FillRect(0, 0, 320, 200, kPanelColour);
  // The panel is printed again on every pass; every key but Space is dropped.
  while (device.PollKey() != keys::kSpace) {
    device.SetTextColour(kTextColour);
    for (const PanelLine& line : BailPanel()) {
      device.SetTextCursor(line.row, kPanelColumn);
      device.PrintLine(line.text);
    }
  }
  GameState& s = game.state;
  s.lives = Add16(s.lives, -1);
  s.skaterX = 1;
}

}  // namespace zwerk
