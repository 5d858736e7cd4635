#include "settings/ini_edit.h"

#include <algorithm>
#include <cctype>

#include "settings/ini_lines.h"

namespace zwerk::settings {
namespace {

bool Space(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

bool SameName(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  });
}

// The text's lines as ReadIniLines numbers them, each with its '\n'.
std::vector<std::string> RawLines(std::string_view text) {
  std::vector<std::string> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::size_t length = end == std::string_view::npos ? text.size() : end + 1;
    lines.emplace_back(text.substr(0, length));
    text.remove_prefix(length);
  }
  return lines;
}

// A setting's line with another value: the name, the spaces around the
// value and a comment after it as they were.
std::string Replaced(const std::string& raw, const std::string& value) {
  const std::size_t equals = raw.find('=');
  std::size_t end = raw.size();
  for (std::size_t i = equals + 1; i < raw.size(); ++i)
    if (raw[i] == ';' && Space(raw[i - 1])) {
      end = i;
      break;
    }
  std::size_t first = equals + 1;
  while (first < end && Space(raw[first])) ++first;
  std::size_t last = end;
  while (last > first && Space(raw[last - 1])) --last;
  if (first == last) return raw.substr(0, equals + 1) + " " + value + raw.substr(equals + 1);
  return raw.substr(0, first) + value + raw.substr(last);
}

// The line end the file uses, for the lines added to it.
std::string LineEnd(const std::vector<std::string>& raw) {
  for (const std::string& line : raw)
    if (line.ends_with('\n')) return line.ends_with("\r\n") ? "\r\n" : "\n";
  return "\n";
}

}  // namespace

std::string WithValues(std::string_view text, std::string_view section,
                       const std::vector<IniValue>& values) {
  const std::vector<IniLine> lines = ReadIniLines(text);
  std::vector<std::string> raw = RawLines(text);
  std::vector<bool> set(values.size(), false);
  bool inSection = section.empty();
  std::ptrdiff_t sectionEnd = -1;  // the last line of the section's last part
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const IniLine& line = lines[i];
    if (line.kind == IniLine::Kind::kSection) inSection = SameName(line.name, section);
    if (!inSection) continue;
    if (line.kind != IniLine::Kind::kBlank) sectionEnd = static_cast<std::ptrdiff_t>(i);
    if (line.kind != IniLine::Kind::kSetting) continue;
    for (std::size_t v = 0; v < values.size(); ++v) {
      if (!SameName(line.name, values[v].name)) continue;
      std::string edited = Replaced(raw[i], values[v].value);
      // A line grown past what the reader takes stays as it was; the value
      // added after it then wins, whatever lines of the name came before.
      const std::size_t content = edited.size() - (edited.ends_with('\n') ? 1 : 0);
      set[v] = content <= kMaxIniLine;
      if (set[v]) raw[i] = std::move(edited);
    }
  }

  const std::string end = LineEnd(raw);
  std::string added;
  for (std::size_t v = 0; v < values.size(); ++v)
    if (!set[v]) added += values[v].name + " = " + values[v].value + end;
  if (!added.empty()) {
    std::size_t at = raw.size();
    if (sectionEnd >= 0) {
      at = static_cast<std::size_t>(sectionEnd) + 1;
    } else {
      // A blank line before the new section, unless it is the first thing.
      const bool first = text.find_first_not_of(" \t\r\n") == std::string_view::npos;
      added = (first ? "" : end) + "[" + std::string(section) + "]" + end + added;
    }
    if (at > 0 && !raw[at - 1].ends_with('\n')) raw[at - 1] += end;
    raw.insert(raw.begin() + static_cast<std::ptrdiff_t>(at), added);
  }
  std::string out;
  for (const std::string& line : raw) out += line;
  return out;
}

}  // namespace zwerk::settings
