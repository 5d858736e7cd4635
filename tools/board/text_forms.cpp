/*
 * Escapes text for JSON and HTML and takes request targets apart. The writers go byte by byte and
 * let UTF-8 sequences through as they are. QueryValue splits the query at & and = before it
 * decodes, so an encoded %26 or %3D stays part of a value.
 */
#include "tools/board/text_forms.h"

#include <cstdio>

namespace zwerk::board {

std::string JsonString(std::string_view utf8) {
  std::string out = "\"";
  for (const char c : utf8) {
    // Where char is signed, UTF-8 bytes from 0x80 up are negative and would pass for control
    // characters below.
    const auto b = static_cast<unsigned char>(c);
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '<':
        out += "\\u003c";
        break;
      case '>':
        out += "\\u003e";
        break;
      case '&':
        out += "\\u0026";
        break;
      default:
        if (b < 0x20 || b == 0x7F) {
          char hex[8];
          std::snprintf(hex, sizeof hex, "\\u%04x", b);
          out += hex;
        } else {
          out += c;
        }
    }
  }
  return out + "\"";
}

std::string HtmlText(std::string_view utf8) {
  std::string out;
  for (const char c : utf8) {
    switch (c) {
      // Each input character is handled once, so the & of an entity written here is not escaped
      // again.
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::optional<std::string> UrlDecode(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '+') {
      out += ' ';
    } else if (c == '%') {
      // Two digits must follow: "%4" has size 2 and fails at i = 0, while "%41" has size 3 and
      // goes on.
      if (i + 2 >= text.size()) return std::nullopt;
      int value = 0;
      for (int k = 1; k <= 2; ++k) {
        const char h = text[i + k];
        // Builds the byte from two digits: %2F gives 2 * 16 + 15 = 47, a slash.
        value *= 16;
        if (h >= '0' && h <= '9')
          value += h - '0';
        else if (h >= 'a' && h <= 'f')
          value += h - 'a' + 10;
        else if (h >= 'A' && h <= 'F')
          value += h - 'A' + 10;
        else
          return std::nullopt;
      }
      out += static_cast<char>(value);
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

std::string_view TargetPath(std::string_view target) { return target.substr(0, target.find('?')); }

std::optional<std::string> QueryValue(std::string_view target, std::string_view key) {
  const std::size_t q = target.find('?');
  if (q == std::string_view::npos) return std::nullopt;
  std::string_view rest = target.substr(q + 1);
  std::optional<std::string> found;
  while (!rest.empty()) {
    const std::size_t amp = rest.find('&');
    const std::string_view pair = rest.substr(0, amp);
    rest = amp == std::string_view::npos ? std::string_view() : rest.substr(amp + 1);
    const std::size_t eq = pair.find('=');
    // The key is compared as sent, not decoded.
    if (pair.substr(0, eq) != key) continue;
    if (found) return std::nullopt;
    // A key without = counts as present with an empty value.
    found = UrlDecode(eq == std::string_view::npos ? std::string_view() : pair.substr(eq + 1));
    if (!found) return std::nullopt;
  }
  return found;
}

}  // namespace zwerk::board
