#pragma once
// The fixed texts of the front end: the help, story, speed and pause panels,
// the bio boxes of the select screen and the two marks. Written as they read
// on screen (UTF-8); PrintPanel turns them into code page 437 bytes.
#include <array>
#include <span>
#include <string>
#include <string_view>

namespace zwerk {

// The only text colour the game sets, and the blue behind its full-screen panels.
inline constexpr int kTextColour = 2;
inline constexpr int kPanelColour = 9;

// Lines printed one under another, each from `column`, starting at `firstRow`.
struct TextPanel {
  int firstRow;
  int column;
  std::span<const std::string_view> lines;
};

inline constexpr std::string_view kMarkRight = "►";
inline constexpr std::string_view kMarkLeft = "◄";

TextPanel HelpPanel();
TextPanel StoryPanel();
TextPanel SpeedPanel();
TextPanel PauseBox();
// The seven-line bio box of character 1..6.
TextPanel BioBox(int character);
// The name its bio box gives character 1..6.
std::string SkaterName(int character);

}  // namespace zwerk
