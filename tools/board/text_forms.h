#pragma once
// Text as the board writes it into JSON and HTML, and read from a URL.
#include <optional>
#include <string>
#include <string_view>

namespace zwerk::board {

// A JSON string, quotes included; control characters and the characters
// that could end a script element escaped.
std::string JsonString(std::string_view utf8);
// Text for an HTML element or a quoted attribute.
std::string HtmlText(std::string_view utf8);
// A query's value decoded (%XX and + for a space); nothing when malformed.
std::optional<std::string> UrlDecode(std::string_view text);
// The value of `key` in a target's query ("/path?a=1&b=2"); nothing when
// absent, or when it appears more than once.
std::optional<std::string> QueryValue(std::string_view target, std::string_view key);
// The path of a target, without its query.
std::string_view TargetPath(std::string_view target);

}  // namespace zwerk::board
