#pragma once
// The story scene of the intro as a list of steps, and its nine dialogue boxes.
#include <array>
#include <span>
#include <string_view>

namespace zwerk {

// Who stands in a cutscene; the sprite catalogue says which slot shows them.
enum class Figure { kKyrel, kWex, kCop };

enum class IntroOp {
  kClear,     // clear the screen
  kText,      // print `text` at (row, column) and end the line
  kPicture,   // load the plain picture `text`
  kFigure,    // draw `figure` standing at (x, y)
  kBox,       // print dialogue box `number`
  kKeyCheck,  // one poll: a key skips the rest of the scene
  kPause,     // the timed pause of `number` seconds
};

struct IntroStep {
  IntroOp op = IntroOp::kClear;
  int number = 0;  // box number or seconds
  int row = 0, column = 0;
  int x = 0, y = 0;
  Figure figure = Figure::kKyrel;
  std::string_view text;
};

// A dialogue box: the speaker line and up to five text lines (UTF-8).
struct DialogueBox {
  std::string_view speaker;
  std::array<std::string_view, 5> text;  // rows past the last line stay empty
};

// Every box is printed over the last at column 3, rows 2 to 9.
inline constexpr int kBoxRow = 2, kBoxColumn = 3;
inline constexpr std::string_view kBoxTop = "╔═════════════════════════════════╗";
inline constexpr std::string_view kBoxBlank = "║                                 ║";
inline constexpr std::string_view kBoxBottom = "╚═════════════════════════════════╝";

std::span<const IntroStep> StoryScene();
const DialogueBox& IntroBox(int number);  // 1..9

}  // namespace zwerk
