/*
 * Plays the opening in a fixed order: two splash pictures, the scripted story scene, then the
 * title. The scene is data from the intro script, and a small interpreter here carries out its
 * steps one by one on the device. Both a skipped and a finished scene lead to the same title code.
 */
#include "screens/intro.h"

#include <string>

#include "assets/sprite_catalogue.h"
#include "screens/intro_script.h"
#include "screens/panel_texts.h"
#include "screens/print_panel.h"

namespace zwerk {

namespace {

int FigureSlot(Figure figure) {
  switch (figure) {
    case Figure::kKyrel:
      return PoseSlot(1, Pose::kStanding);
    case Figure::kWex:
      return PoseSlot(2, Pose::kStanding);
    case Figure::kCop:
      return kCopSlot;
  }
  // Reached only by a value that is none of the enumerators; it satisfies the compiler's need for
  // a return.
  return kCopSlot;
}

void PrintBox(Device& device, const DialogueBox& box) {
  int row = kBoxRow;
  // Each call sets the cursor itself and moves one row down, so the box keeps its left edge at
  // kBoxColumn.
  auto line = [&](std::string_view text) {
    device.SetTextCursor(row++, kBoxColumn);
    PrintText(device, text);
  };
  line(kBoxTop);
  line(box.speaker);
  // Unused entries are printed as blank rows. Every box thus fills the same 1 + 1 + 5 + 1 = 8
  // rows, and a short box leaves no text of a longer one behind.
  for (std::string_view text : box.text) line(text.empty() ? kBoxBlank : text);
  line(kBoxBottom);
}

// Mode 7 and straight back to 13: a black frame and the default palette.
void ResetDisplay(Device& device) {
  device.SetDisplayMode(7);
  device.SetDisplayMode(13);
}

// Runs the story scene until its end or until a key check finds a key.
void PlayStoryScene(Game& game) {
  Device& device = game.device;
  for (const IntroStep& step : StoryScene()) {
    switch (step.op) {
      case IntroOp::kClear:
        device.ClearScreen();
        break;
      case IntroOp::kText:
        device.SetTextCursor(step.row, step.column);
        PrintText(device, step.text);
        break;
      case IntroOp::kPicture:
        device.LoadPicture(step.text);
        break;
      case IntroOp::kFigure:
        device.DrawSprite(game.slots[static_cast<std::size_t>(FigureSlot(step.figure))], step.x,
                          step.y, DrawAction::kCopy);
        break;
      case IntroOp::kBox:
        PrintBox(device, IntroBox(step.number));
        break;
      case IntroOp::kKeyCheck:
        if (!device.PollKey().empty()) return;
        break;
      case IntroOp::kPause:
        device.WaitSeconds(step.number);
        break;
    }
  }
}

}  // namespace

void PlayIntro(Game& game) {
  Device& device = game.device;
  device.ClearScreen();
  device.SetDisplayMode(13);

  device.LoadPictureWithPalette("qel._dt");
  device.WaitForKey();
  device.ClearScreen();
  device.LoadPictureWithPalette("vy._dt");
  device.WaitForKey();

  device.ClearScreen();
  // The splash pictures brought their own palettes, so the default one must be back before the
  // scene draws.
  ResetDisplay(device);
  device.SetTextColour(kTextColour);
  PlayStoryScene(game);

  // The title covers the whole frame, so a skip needs no clear before it.
  device.LoadPictureWithPalette("zwrkl._dt");
  device.WaitForKey();
  ResetDisplay(device);
}

}  // namespace zwerk
