/*
 * Cuts the text at each newline and sorts the pieces into IniLine values, one for each line, so
 * that a reader can number its warnings. ReadIniLines does the cutting and counting; Classify
 * tests a line for length, then for blank or comment, then for section or setting. Names and
 * values are copied into strings, so the result outlives the text.
 */
#include "settings/ini_lines.h"

#include <cctype>

namespace zwerk::settings {
namespace {

bool Space(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && Space(text.front())) text.remove_prefix(1);
  while (!text.empty() && Space(text.back())) text.remove_suffix(1);
  return text;
}

// A ';' after a space starts a comment; one inside a word does not, so
// "4;3" stays a value.
std::string_view WithoutComment(std::string_view line) {
  // Starts at 1 because the test looks one character back; Classify has already dealt with a ';'
  // in front.
  for (std::size_t i = 1; i < line.size(); ++i)
    if (line[i] == ';' && Space(line[i - 1])) return line.substr(0, i);
  return line;
}

IniLine Classify(std::string_view raw) {
  IniLine line;
  if (raw.size() > kMaxIniLine || raw.find('\0') != std::string_view::npos) {
    line.kind = IniLine::Kind::kTooLong;
    return line;
  }
  const std::string_view t = Trimmed(raw);
  if (t.empty() || t.front() == ';' || t.front() == '#') return line;
  if (t.front() == '[') {
    // An opening '[' without a ']' ends as kNotIni even when it holds an '=': "[a = b" is no
    // setting.
    if (const std::size_t close = t.find(']'); close != std::string_view::npos) {
      line.kind = IniLine::Kind::kSection;
      line.name = Trimmed(t.substr(1, close - 1));
      return line;
    }
  } else {
    const std::string_view kept = WithoutComment(t);
    if (const std::size_t equals = kept.find('='); equals != std::string_view::npos) {
      line.kind = IniLine::Kind::kSetting;
      line.name = Trimmed(kept.substr(0, equals));
      line.value = Trimmed(kept.substr(equals + 1));
      return line;
    }
  }
  line.kind = IniLine::Kind::kNotIni;
  line.text = t;
  return line;
}

}  // namespace

std::vector<IniLine> ReadIniLines(std::string_view text) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  std::vector<IniLine> lines;
  int number = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view raw = text.substr(0, end);
    // After the last newline nothing is left, so "a\n" gives one line and no blank one after it.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    IniLine line = Classify(raw);
    line.number = ++number;
    lines.push_back(std::move(line));
  }
  return lines;
}

}  // namespace zwerk::settings
