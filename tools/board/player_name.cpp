/*
 * Decides whether a player's name may be shown on the board. NameProblem decodes the UTF-8 to
 * UTF-16 with ICU, then checks length, characters and normal form in turn. It returns nothing for
 * a good name, or a phrase saying what is wanted, and never alters the name.
 */
#include "tools/board/player_name.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/ustring.h>

#include <vector>

namespace zwerk::board {

namespace {

// Controls that reorder the text around them: a name could turn the rest of
// its table row round.
bool TurnsDirection(UChar32 c) {
  return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || c == 0x200E ||
         c == 0x200F || c == 0x061C;
}

}  // namespace

std::optional<std::string> NameProblem(std::string_view utf8) {
  if (utf8.empty()) return "a name is needed";
  // Far more bytes than 24 characters take: refused before it is decoded.
  if (utf8.size() > 4 * kMaxNameCharacters) return "a name of at most 24 characters";
  // UTF-16 never needs more units than UTF-8 has bytes, so this always fits, with one to spare for
  // the closing zero.
  std::vector<UChar> units(utf8.size() + 1);
  int32_t length = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strFromUTF8(units.data(), static_cast<int32_t>(units.size()), &length, utf8.data(),
                static_cast<int32_t>(utf8.size()), &status);
  if (U_FAILURE(status)) return "a name in UTF-8";
  // This only points into units, which has to outlive it.
  const icu::UnicodeString name(false, units.data(), length);
  // Counts code points, so a character stored as two units counts once.
  if (name.countChar32() > kMaxNameCharacters) return "a name of at most 24 characters";
  bool seen = false;
  // Steps by code point, so a surrogate pair is never split.
  for (int32_t i = 0; i < name.length(); i = name.moveIndex32(i, 1)) {
    const UChar32 c = name.char32At(i);
    const auto kind = static_cast<UCharCategory>(u_charType(c));
    if (kind == U_CONTROL_CHAR || kind == U_LINE_SEPARATOR || kind == U_PARAGRAPH_SEPARATOR ||
        TurnsDirection(c))
      return "a name with no control characters";
    if (!u_isUWhiteSpace(c)) seen = true;
  }
  if (!seen) return "a name that is not only spaces";
  const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
  if (U_FAILURE(status)) return "a name the board can read";
  // An e followed by a combining accent is refused, while the single accented letter passes.
  if (!nfc->isNormalized(name, status) || U_FAILURE(status))
    return "a name in Unicode's composed form (NFC)";
  return std::nullopt;
}

}  // namespace zwerk::board
