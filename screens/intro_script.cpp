/*
 * Holds the story scene as constant tables: a list of steps to be carried out in order, and the
 * dialogue boxes those steps name by number. Small constexpr builders make the steps, so the scene
 * reads like a script and is laid out at compile time. Callers get views and references into these
 * tables, which live as long as the program, and nothing is copied.
 */
#include "screens/intro_script.h"

#include <stdexcept>
#include <string>

namespace zwerk {

namespace {

// Fields that a builder doesn't set keep the defaults of IntroStep; the player reads only those
// its operation uses.
constexpr IntroStep Step(IntroOp op) {
  IntroStep step;
  step.op = op;
  return step;
}
constexpr IntroStep Clear() { return Step(IntroOp::kClear); }
constexpr IntroStep Text(int row, int column, std::string_view text) {
  IntroStep step = Step(IntroOp::kText);
  step.row = row;
  step.column = column;
  step.text = text;
  return step;
}
// The file name travels in the same `text` field that a text step prints.
constexpr IntroStep Picture(std::string_view file) {
  IntroStep step = Step(IntroOp::kPicture);
  step.text = file;
  return step;
}
constexpr IntroStep Place(Figure figure, int x, int y) {
  IntroStep step = Step(IntroOp::kFigure);
  step.figure = figure;
  step.x = x;
  step.y = y;
  return step;
}
// The number isn't checked here: a wrong one shows only when the step is played and IntroBox
// throws.
constexpr IntroStep Box(int number) {
  IntroStep step = Step(IntroOp::kBox);
  step.number = number;
  return step;
}
// A key acts on the scene only at these steps, so most pauses have one on either side; without the
// second, a key pressed during the pause would wait for a later check.
constexpr IntroStep KeyCheck() { return Step(IntroOp::kKeyCheck); }
constexpr IntroStep Pause(int seconds) {
  IntroStep step = Step(IntroOp::kPause);
  step.number = seconds;
  return step;
}

// clang-format off
constexpr IntroStep kStoryScene[] = {
    // The four base skaters, one in each corner.
    Text(23, 1, "Kyrel"), KeyCheck(), Pause(2),
    Text(1, 35, "Wex"),   KeyCheck(), Pause(2),
    Text(1, 1, "Nev"),    KeyCheck(), Pause(2),
    Text(23, 35, "Jelk"), KeyCheck(), Pause(2),

    // In front of the shop.
    Picture("shop._dt"),
    Place(Figure::kKyrel, 100, 145), Place(Figure::kWex, 150, 145), Place(Figure::kCop, 270, 145),
    KeyCheck(), Pause(2),
    Box(1), KeyCheck(), Pause(3), KeyCheck(),
    Box(2), KeyCheck(), Pause(5), KeyCheck(),
    Box(3), KeyCheck(), Pause(5), KeyCheck(),
    Box(4), KeyCheck(), Pause(3), KeyCheck(),

    Clear(), Text(10, 10, "Five Minutes Later..."), Pause(2), KeyCheck(),

    // Out in the street.
    Clear(), Picture("bg._dt"),
    Place(Figure::kKyrel, 150, 145), Place(Figure::kWex, 200, 145),
    Box(5), KeyCheck(), Pause(5), KeyCheck(),
    Box(6), KeyCheck(), Pause(5), KeyCheck(),
    Box(7), KeyCheck(), Pause(5), KeyCheck(),
    Box(8), KeyCheck(), Pause(5), KeyCheck(),
    // No key check after the last pause: a key pressed in it is left for the title.
    Box(9), KeyCheck(), Pause(3),
    Clear(),
};
// clang-format on

constexpr std::string_view kKyrel = "║Kyrel:                           ║";
// Speaker and text lines carry their own borders and are padded to 33 characters between them, the
// width of the frame. A shorter line would pull the right border in and leave part of the old box
// visible. Count characters, not bytes: each border character takes three bytes in UTF-8.
constexpr std::string_view kWex = "║Wex:                             ║";
constexpr std::string_view kFatCop = "║Fat Cop:                         ║";

// The order is the numbering: the first entry is box 1. Text entries not given are empty views,
// and box 6 uses all five.
constexpr DialogueBox kBoxes[] = {
    {kKyrel, {"║Cool skate spot Wex!             ║"}},
    {kWex,
     {"║Yeah, some dude at school told me║", "║about it. Move for a second. Now ║",
      "║lemme try that Zwerk i've been   ║", "║working on...                    ║"}},
    {kFatCop,
     {"║HEY! You over there! Can't you   ║", "║see the NO SKATEBOARDING sign up ║",
      "║there? That's the last time! I'll║", "║have to confiscate your boards!  ║"}},
    {kKyrel, {"║RUN WEX-O!                       ║"}},
    {kWex,
     {"║Man, was that close! I'm not     ║", "║letting that guy sell my board   ║",
      "║for some fresh doughnuts!        ║"}},
    {kKyrel,
     {"║I'm really tired of this crap! I ║", "║say we start a revolt! We should ║",
      "║go through the town and skate    ║", "║every spot here! We'll have      ║",
      "║everyone in yOxEl come!          ║"}},
    {kWex, {"║Good idea! It's time we split    ║", "║this town Zwerk with the cops!   ║"}},
    {kKyrel,
     {"║I'll gather the others up and    ║", "║meet us in front of the general  ║",
      "║store tommorow at twelve.        ║"}},
    {kWex, {"║Catch you later!                 ║"}},
};

}  // namespace

std::span<const IntroStep> StoryScene() { return kStoryScene; }

const DialogueBox& IntroBox(int number) {
  // Box 9 is kBoxes[8]; 0 and 10 both throw. The cast keeps the comparison signed.
  if (number < 1 || number > static_cast<int>(std::size(kBoxes)))
    throw std::out_of_range("no dialogue box " + std::to_string(number));
  return kBoxes[number - 1];
}

}  // namespace zwerk
