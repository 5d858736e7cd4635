/*
 * Runs the main menu as two nested loops. RunUntilEnter draws the picture with a mark beside the
 * chosen entry, polls keys and moves the mark until Enter; MainMenu then looks the row up in
 * kEntries and acts on it. The two share GameState: mainMenuRow is the choice, and menuDrawn, when
 * 0, asks for a redraw on the next pass. Help and story come back to the menu with the mark where
 * it was, while play returns kCharacterSelect.
 */
#include "shell/main_menu.h"

#include <string>

#include "device/key_string.h"
#include "save/saved_files.h"
#include "screens/exit_screen.h"
#include "screens/panel_texts.h"
#include "screens/panels.h"
#include "screens/print_panel.h"

namespace zwerk {

namespace {

// The entry labels are part of the picture; the game prints only the mark.
constexpr int kFirstRow = 9, kLastRow = 15, kRowStep = 2, kMarkColumn = 17;
constexpr int kUnlockRow = 10, kUnlockColumn = 10;

enum class Entry { kPlay, kStory, kHelp, kExit };
struct MenuEntry {
  int row;
  Entry entry;
};
// In the order Enter tests them.
constexpr MenuEntry kEntries[] = {
    {15, Entry::kExit},
    {9, Entry::kPlay},
    {13, Entry::kHelp},
    {11, Entry::kStory},
};

void UnlockTheYoxel(Device& device, GameState& s) {
  device.SetTextCursor(kUnlockRow, kUnlockColumn);
  PrintText(device, "UNLOCKED THE YOXEL!");
  // The stored flags are read before one is set: the other way round, the read could undo the
  // change.
  ReadUnlockFlags(device, s);
  s.yoxelUnlocked = 1;
  WriteUnlockFlags(device, s);
  device.WaitForKey();
  // The redraw on the next pass takes the message off the picture.
  s.menuDrawn = 0;
}

// Passes of the menu until Enter is pressed.
void RunUntilEnter(Game& game) {
  Device& device = game.device;
  GameState& s = game.state;
  const std::string unlockKey(1, kUnlockKey);
  for (;;) {
    if (s.menuDrawn == 0) {
      // A move redraws the whole picture rather than erasing the old mark.
      device.LoadPicture("mm._dt");
      device.SetTextCursor(s.mainMenuRow, kMarkColumn);
      PrintText(device, kMarkRight);
      s.menuDrawn = 1;
    }
    s.lastKey = device.PollKey();
    if (s.lastKey == keys::kUp && s.mainMenuRow > kFirstRow) {
      s.mainMenuRow = Add16(s.mainMenuRow, -kRowStep);
      s.menuDrawn = 0;
    }
    // The tests keep the row within 9 to 15: Down from 13 gives 15, and a further Down does
    // nothing, as the menu does not wrap.
    if (s.lastKey == keys::kDown && s.mainMenuRow < kLastRow) {
      s.mainMenuRow = Add16(s.mainMenuRow, kRowStep);
      s.menuDrawn = 0;
    }
    if (s.lastKey == unlockKey) UnlockTheYoxel(device, s);
    if (s.lastKey == keys::kEnter) return;
  }
}

}  // namespace

TopState MainMenu(Game& game) {
  Device& device = game.device;
  GameState& s = game.state;
  for (;;) {
    device.ClearScreen();
    device.SetTextColour(kTextColour);
    s.menuDrawn = 0;
    RunUntilEnter(game);
    for (const MenuEntry& e : kEntries) {
      if (e.row != s.mainMenuRow) continue;
      switch (e.entry) {
        case Entry::kExit:
          ExitScreen(game);
        case Entry::kPlay:
          return TopState::kCharacterSelect;
        case Entry::kHelp:
          ShowHelp(game);
          break;
        case Entry::kStory:
          ShowStory(game);
          break;
      }
      break;
    }
  }
}

}  // namespace zwerk
