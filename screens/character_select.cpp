/*
 * Resets the run's progress, then loops over the skater panels until Enter or Esc. The outer loop
 * repaints the whole screen once for each selection, while the inner loop polls keys and prints
 * the panel again on each pass. The unlock flags are read from the file on each pass as well, and
 * the navigation rule is chosen from them.
 */
#include "screens/character_select.h"

#include "assets/sprite_catalogue.h"
#include "device/key_string.h"
#include "save/saved_files.h"
#include "screens/panel_texts.h"
#include "screens/print_panel.h"
#include "screens/select_navigation.h"

namespace zwerk {

namespace {

constexpr int kPortraitX = 125, kPortraitY = 50;
constexpr int kArrowRow = 13, kLeftArrowColumn = 2, kRightArrowColumn = 39;

void DrawCharacterPanel(Game& game) {
  Device& device = game.device;
  GameState& s = game.state;
  // This runs on each pass of the inner loop, but the portrait is drawn just once per selection;
  // moving the cursor clears the flag.
  if (s.portraitDrawn == 0) {
    const CharacterInfo& who = Character(s.selectCursor);
    device.DrawSprite(game.slots[static_cast<std::size_t>(who.portraitSlot)], kPortraitX,
                      kPortraitY, who.portraitAction);
    s.portraitDrawn = 1;
  }
  device.SetTextCursor(kArrowRow, kLeftArrowColumn);
  device.SetTextColour(kTextColour);
  PrintText(device, kMarkLeft);
  device.SetTextCursor(kArrowRow, kRightArrowColumn);
  PrintText(device, kMarkRight);
  device.SetTextColour(kTextColour);
  PrintPanel(device, BioBox(s.selectCursor));
}

bool IsBaseCharacter(int k) { return k >= 1 && k <= 4; }
bool IsHiddenCharacter(int k) { return k == 5 || k == 6; }

}  // namespace

TopState CharacterSelect(Game& game) {
  Device& device = game.device;
  GameState& s = game.state;
  device.SetDisplayMode(13);  // already current: changes nothing
  s.selectCursor = 2;
  s.portraitDrawn = 0;
  s.score = 0;
  s.level = 1;
  s.screenNumber = 1;
  s.lives = 3;

  for (;;) {
    device.ClearScreen();
    device.SetTextColour(kTextColour);
    device.LoadPicture("cs._dt");

    for (bool changed = false; !changed;) {
      // A hidden character's panel follows the read of the unlock file.
      if (IsBaseCharacter(s.selectCursor)) DrawCharacterPanel(game);
      ReadUnlockFlags(device, s);
      if (IsHiddenCharacter(s.selectCursor)) DrawCharacterPanel(game);

      s.lastKey = device.PollKey();
      const NavigationRule& rule = RuleFor(s.yoxelUnlocked, s.monkUnlocked);
      // Without a key the pass ends here and the unlock file is read again.
      if (s.lastKey.empty()) continue;
      // Navigation is asked first, so Esc and Enter act only when the rule gives no move for them.
      if (const auto next = Navigate(rule, s.selectCursor, s.lastKey)) {
        s.selectCursor = static_cast<std::int16_t>(*next);
        s.portraitDrawn = 0;
        changed = true;
      } else if (s.lastKey == keys::kEsc) {
        return TopState::kMainMenu;
      } else if (s.lastKey == keys::kEnter) {
        // The choice is stored only on Enter; Esc leaves the earlier character in place.
        s.character = s.selectCursor;
        return TopState::kPlayRun;
      } else {
        device.WaitRetrace();
      }
    }
  }
}

}  // namespace zwerk
