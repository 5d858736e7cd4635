/*
 * Redirects std::cerr into a string while nobody reads stderr, and hands the text over when
 * ShowGathered is called.
 */
#include "launch/player_notes.h"

#include <algorithm>
#include <iostream>
#include <sstream>

namespace zwerk::launch {
namespace {

// A box taller than the screen hides its own button.
constexpr std::size_t kMaxShown = 3000;

}  // namespace

PlayerNotes::PlayerNotes(bool stderrRead, Show show) : show_(std::move(show)) {
  // before_ stays null when stderr is read, so the destructor then restores nothing.
  if (!stderrRead) before_ = std::cerr.rdbuf(gathered_.rdbuf());
}

PlayerNotes::~PlayerNotes() {
  // std::cerr must not keep pointing into gathered_, which is about to go.
  if (before_) std::cerr.rdbuf(before_);
}

void PlayerNotes::ShowGathered(Kind kind, std::span<const std::string_view> routine) {
  std::istringstream lines(gathered_.str());
  gathered_.str({});
  std::string text, line;
  while (std::getline(lines, line)) {
    if (std::none_of(routine.begin(), routine.end(),
                     [&](std::string_view lead) { return line.starts_with(lead); }))
      text += line + '\n';
  }
  if (text.empty()) return;
  if (text.size() > kMaxShown) {
    // Cuts at a line's end where there is one.
    std::size_t cut = text.rfind('\n', kMaxShown);
    text = text.substr(0, cut == std::string::npos ? kMaxShown : cut) + "\n...";
  }
  show_(kind, text);
}

}  // namespace zwerk::launch
