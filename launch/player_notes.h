#pragma once
// What the game says outside its window (a bad command line, a window that
// cannot open, the settings file's warnings, a fatal error), where the
// player reads it: on stderr when that is read, else in a message box.
#include <functional>
#include <span>
#include <sstream>
#include <streambuf>
#include <string>
#include <string_view>

namespace zwerk::launch {

class PlayerNotes {
 public:
  enum class Kind { kWarning, kError };
  using Show = std::function<void(Kind, const std::string& text)>;

  // When `stderrRead` is false, everything written to std::cerr from here on
  // is gathered for `show` instead.
  PlayerNotes(bool stderrRead, Show show);
  ~PlayerNotes();
  PlayerNotes(const PlayerNotes&) = delete;
  PlayerNotes& operator=(const PlayerNotes&) = delete;

  // Shows what was gathered since the last time, if anything, in one box
  // (cut short when very long), but the lines that begin with one of
  // `routine`: what the player was told elsewhere already. Returns once the
  // player has closed the box.
  void ShowGathered(Kind kind, std::span<const std::string_view> routine = {});

 private:
  Show show_;
  std::ostringstream gathered_;
  std::streambuf* before_ = nullptr;  // std::cerr's own buffer, when gathering
};

}  // namespace zwerk::launch
