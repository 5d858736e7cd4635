/*
 * Converts text between code page 437 bytes and UTF-8. Going out, each byte indexes a table of
 * code points and the result is encoded; coming in, each code point is decoded, checked and
 * searched for in a sorted reverse of that table. The reverse table is built on first use and then
 * shared. Input that cannot be converted ends in an exception, so no partly converted text is
 * returned.
 */
#include "device/cp437.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <stdexcept>
#include <utility>

namespace zwerk {
namespace {

// Code page 437 in its graphical reading, 16 codes to a line.
// clang-format off
constexpr std::array<char32_t, 256> kCp437 = {
    // 0x00: nothing shown, then the control-code pictures
    U' ', U'☺', U'☻', U'♥', U'♦', U'♣', U'♠', U'•', U'◘', U'○', U'◙', U'♂', U'♀', U'♪', U'♫', U'☼',
    U'►', U'◄', U'↕', U'‼', U'¶', U'§', U'▬', U'↨', U'↑', U'↓', U'→', U'←', U'∟', U'↔', U'▲', U'▼',
    // 0x20: ASCII
    U' ', U'!', U'"', U'#', U'$', U'%', U'&', U'\'', U'(', U')', U'*', U'+', U',', U'-', U'.', U'/',
    U'0', U'1', U'2', U'3', U'4', U'5', U'6', U'7', U'8', U'9', U':', U';', U'<', U'=', U'>', U'?',
    U'@', U'A', U'B', U'C', U'D', U'E', U'F', U'G', U'H', U'I', U'J', U'K', U'L', U'M', U'N', U'O',
    U'P', U'Q', U'R', U'S', U'T', U'U', U'V', U'W', U'X', U'Y', U'Z', U'[', U'\\', U']', U'^', U'_',
    U'`', U'a', U'b', U'c', U'd', U'e', U'f', U'g', U'h', U'i', U'j', U'k', U'l', U'm', U'n', U'o',
    U'p', U'q', U'r', U's', U't', U'u', U'v', U'w', U'x', U'y', U'z', U'{', U'|', U'}', U'~', U'⌂',
    // 0x80: accented letters, currency and punctuation
    U'Ç', U'ü', U'é', U'â', U'ä', U'à', U'å', U'ç', U'ê', U'ë', U'è', U'ï', U'î', U'ì', U'Ä', U'Å',
    U'É', U'æ', U'Æ', U'ô', U'ö', U'ò', U'û', U'ù', U'ÿ', U'Ö', U'Ü', U'¢', U'£', U'¥', U'₧', U'ƒ',
    U'á', U'í', U'ó', U'ú', U'ñ', U'Ñ', U'ª', U'º', U'¿', U'⌐', U'¬', U'½', U'¼', U'¡', U'«', U'»',
    // 0xB0: shades and box drawing
    U'░', U'▒', U'▓', U'│', U'┤', U'╡', U'╢', U'╖', U'╕', U'╣', U'║', U'╗', U'╝', U'╜', U'╛', U'┐',
    U'└', U'┴', U'┬', U'├', U'─', U'┼', U'╞', U'╟', U'╚', U'╔', U'╩', U'╦', U'╠', U'═', U'╬', U'╧',
    U'╨', U'╤', U'╥', U'╙', U'╘', U'╒', U'╓', U'╫', U'╪', U'┘', U'┌', U'█', U'▄', U'▌', U'▐', U'▀',
    // 0xE0: Greek and mathematics; 0xFF is the no-break space
    U'α', U'ß', U'Γ', U'π', U'Σ', U'σ', U'µ', U'τ', U'Φ', U'Θ', U'Ω', U'δ', U'∞', U'φ', U'ε', U'∩',
    U'≡', U'±', U'≥', U'≤', U'⌠', U'⌡', U'÷', U'≈', U'°', U'∙', U'·', U'√', U'ⁿ', U'²', U'■', U'\u00A0',
};
// clang-format on

// Code point to code, sorted by code point. Space comes from code 32, not from
// code 0, which only borrows its picture.
using ReverseTable = std::array<std::pair<char32_t, std::uint8_t>, 255>;

// Code 0 is left out, which leaves 255 entries and makes a space convert back to 32. Pairs sort by
// their first member, the code point, as the binary search needs.
ReverseTable BuildReverse() {
  ReverseTable table{};
  for (int code = 1; code < 256; ++code)
    table[code - 1] = {kCp437[code], static_cast<std::uint8_t>(code)};
  std::sort(table.begin(), table.end());
  return table;
}

const ReverseTable& Reverse() {
  static const ReverseTable table = BuildReverse();
  return table;
}

// At least four hex digits, as in U+00E9. The largest decoded value, U+10FFFF, takes 8 characters
// and fits the buffer.
std::string CodePointName(char32_t cp) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(cp));
  return buf;
}

// Writes one to three bytes. U+00E9 becomes C3 A9, and U+263A becomes E2 98 BA.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    // Every picture of the code page lies in the Basic Multilingual Plane.
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

[[noreturn]] void Malformed(std::size_t offset) {
  throw std::invalid_argument("malformed UTF-8 at byte " + std::to_string(offset));
}

// Decodes the code point starting at utf8[pos] and advances pos past it.
char32_t DecodeUtf8(std::string_view utf8, std::size_t& pos) {
  // Errors name the first byte of the bad sequence, not the byte where decoding stopped.
  const std::size_t start = pos;
  // The caller must make sure pos is inside the text. The unsigned cast keeps bytes from 0x80 up
  // from turning negative where char is signed.
  const auto lead = static_cast<unsigned char>(utf8[pos++]);
  int extra = 0;
  char32_t cp = 0;
  if (lead < 0x80) return lead;
  // The lead byte's high bits tell how many bytes follow, and its low bits begin the code point. A
  // continuation byte in this place, 0x80 to 0xBF, matches no case and is malformed.
  if ((lead & 0xE0) == 0xC0) {
    extra = 1;
    cp = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2;
    cp = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3;
    cp = lead & 0x07;
  } else {
    Malformed(start);
  }
  for (int i = 0; i < extra; ++i) {
    // The text ended in the middle of a sequence.
    if (pos >= utf8.size()) Malformed(start);
    const auto next = static_cast<unsigned char>(utf8[pos++]);
    if ((next & 0xC0) != 0x80) Malformed(start);
    cp = (cp << 6) | (next & 0x3F);
  }
  // Smallest code point that needs each number of extra bytes. C0 80 decodes to 0 with one extra
  // byte, below 0x80, so this overlong form is refused. Surrogates and values past U+10FFFF are
  // refused too.
  constexpr char32_t kShortest[] = {0, 0x80, 0x800, 0x10000};
  if (cp < kShortest[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) Malformed(start);
  return cp;
}

}  // namespace

char32_t Cp437ToUnicode(std::uint8_t code) { return kCp437[code]; }

std::string Cp437ToUtf8(std::string_view cp437) {
  std::string out;
  // No code needs more than three UTF-8 bytes, so the string does not have to grow again.
  out.reserve(cp437.size() * 3);
  for (const char byte : cp437) AppendUtf8(out, kCp437[static_cast<std::uint8_t>(byte)]);
  return out;
}

// Control characters are not passed through: a newline, U+000A, throws, because code 10 stands for
// its picture U+25D9. An empty text gives an empty result.
std::string Utf8ToCp437(std::string_view utf8) {
  const ReverseTable& table = Reverse();
  std::string out;
  // Each code point takes at least one byte of input and gives exactly one byte of output, so this
  // is always enough.
  out.reserve(utf8.size());
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    const char32_t cp = DecodeUtf8(utf8, pos);
    // Finds the first entry not below cp, which may be a larger one or the end, so the match still
    // has to be checked before its code is used.
    const auto it = std::lower_bound(table.begin(), table.end(), cp,
                                     [](const auto& entry, char32_t c) { return entry.first < c; });
    if (it == table.end() || it->first != cp)
      throw std::invalid_argument(CodePointName(cp) + " has no code in code page 437");
    out += static_cast<char>(it->second);
  }
  return out;
}

}  // namespace zwerk
