/*
 * Runs a two-row menu as a polling loop that ends only on Enter, returning the state for the
 * marked row. The row is kept in the game state, where DrawMenu reads it, so it must be set before
 * each drawing.
 */
#include "run/play_again_menu.h"

#include "device/cp437.h"
#include "device/key_string.h"

namespace zwerk {

namespace {

constexpr const char* kMenuPicture = "pa._dt";
constexpr int kNewGameRow = 8;
constexpr int kMainMenuRow = 10;
constexpr int kMarkColumn = 17;
constexpr int kTextColour = 2;

void DrawMenu(Game& game) {
  static const std::string kMark = Utf8ToCp437("►");
  Device& device = game.device;
  device.LoadPicture(kMenuPicture);
  device.SetTextColour(kTextColour);
  device.SetTextCursor(game.state.menuRow, kMarkColumn);
  device.PrintLine(kMark);
}

// Takes the row as an argument, because it must name the old place of the mark.
void EraseMark(Game& game, int row) {
  game.device.SetTextCursor(row, kMarkColumn);
  game.device.PrintLine(" ");
}

}  // namespace

TopState PlayAgainMenu(Game& game) {
  GameState& s = game.state;
  s.menuRow = kNewGameRow;
  DrawMenu(game);
  for (;;) {
    s.menuKey = game.device.PollKey();
    // Down counts only on row 8 and Up only on row 10, so the mark does not wrap around.
    if (s.menuKey == keys::kDown && s.menuRow == kNewGameRow) {
      EraseMark(game, kNewGameRow);
      s.menuRow = kMainMenuRow;
      DrawMenu(game);
    } else if (s.menuKey == keys::kUp && s.menuRow == kMainMenuRow) {
      EraseMark(game, kMainMenuRow);
      s.menuRow = kNewGameRow;
      DrawMenu(game);
    } else if (s.menuKey == keys::kEnter && s.menuRow == kNewGameRow) {
      return TopState::kCharacterSelect;
    } else if (s.menuKey == keys::kEnter && s.menuRow == kMainMenuRow) {
      return TopState::kMainMenu;
    }
  }
}

}  // namespace zwerk
