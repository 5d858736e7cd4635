#include "screens/panels.h"

#include "device/key_string.h"
#include "screens/panel_texts.h"
#include "screens/print_panel.h"

namespace zwerk {

namespace {

void ShowFullScreenPanel(Device& device, const TextPanel& panel) {
  device.ClearScreen();
  device.FillRect(0, 0, 320, 200, kPanelColour);  // clipped to the frame: the whole screen
  device.SetTextColour(kTextColour);
  PrintPanel(device, panel);
  device.WaitForKey();
}

}  // namespace

void ShowHelp(Game& game) { ShowFullScreenPanel(game.device, HelpPanel()); }

void ShowStory(Game& game) { ShowFullScreenPanel(game.device, StoryPanel()); }

void PauseGame(Game& game) {
  Device& device = game.device;
  // A Space already waiting ends the pause before the box is drawn.
  while (device.PollKey() != keys::kSpace) {
    device.SetTextColour(kTextColour);
    PrintPanel(device, PauseBox());
  }
}

}  // namespace zwerk
