#include <gtest/gtest.h>

#include <bit>
#include <cctype>
#include <cstdint>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>

#include "device/cp437.h"
#include "device/font8x8.h"

namespace zwerk {
namespace {

// --- code page 437 <-> Unicode ---

TEST(Cp437, EveryCodeButZeroSurvivesTheRoundTripThroughUtf8) {
  std::string all;
  for (int code = 1; code < 256; ++code) all += static_cast<char>(code);
  EXPECT_EQ(Utf8ToCp437(Cp437ToUtf8(all)), all);
}

TEST(Cp437, CodeZeroReadsAsSpaceAndSpaceComesBackAs32) {
  EXPECT_EQ(Cp437ToUnicode(0), U' ');
  EXPECT_EQ(Cp437ToUtf8(std::string(1, '\0')), " ");
  EXPECT_EQ(Utf8ToCp437(" "), "\x20");
}

TEST(Cp437, TheGamesPanelAndArrowCharactersHaveTheirCodes) {
  EXPECT_EQ(Utf8ToCp437("╔═╗║╚╝╠╣"), "\xC9\xCD\xBB\xBA\xC8\xBC\xCC\xB9");
  EXPECT_EQ(Utf8ToCp437("►◄↑↓"), "\x10\x11\x18\x19");
  EXPECT_EQ(Utf8ToCp437("║BAILED!║"), "\272BAILED!\272");
}

TEST(Cp437, EncodesOneTwoAndThreeByteUtf8) {
  // 'A' is ASCII, 0x82 is U+00E9, 0xC9 is U+2554.
  EXPECT_EQ(Cp437ToUtf8("A\x82\xC9"), "A\xC3\xA9\xE2\x95\x94");
}

TEST(Cp437, CodePointsOutsideTheCodePageThrowNamingThem) {
  const struct {
    const char* utf8;
    const char* named;
  } cases[] = {
      {"\xE2\x82\xAC", "U+20AC"},      // euro sign
      {"ok\n", "U+000A"},              // line feed: 10 shows as a picture, not a control
      {"\x7F", "U+007F"},              // code 127 is the house picture
      {"\xF0\x9F\x98\x80", "U+1F600"}  // beyond the Basic Multilingual Plane
  };
  for (const auto& c : cases) {
    try {
      Utf8ToCp437(c.utf8);
      ADD_FAILURE() << "no throw for " << c.named;
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << e.what();
    }
  }
}

TEST(Cp437, MalformedUtf8Throws) {
  const char* cases[] = {
      "\xC3",          // truncated two-byte sequence
      "\x80",          // continuation byte with no lead
      "\xC0\xA0",      // overlong space
      "\xE2\x95",      // truncated three-byte sequence
      "\xE2\x41\x94",  // lead followed by a non-continuation
      "\xED\xA0\x80",  // surrogate
      "\xFF",          // never valid
  };
  for (const char* bytes : cases) EXPECT_THROW(Utf8ToCp437(bytes), std::invalid_argument);
}

// --- the 8x8 font ---

bool Lit(std::uint8_t code, int x, int y) { return Font8x8()[code][y] & (0x80 >> x); }

// The edges of a glyph as bit sets: which rows reach the left/right edge,
// which columns reach the top/bottom edge.
int LeftEdge(std::uint8_t code) {
  int rows = 0;
  for (int y = 0; y < 8; ++y) rows |= Lit(code, 0, y) << y;
  return rows;
}
int RightEdge(std::uint8_t code) {
  int rows = 0;
  for (int y = 0; y < 8; ++y) rows |= Lit(code, 7, y) << y;
  return rows;
}
int TopEdge(std::uint8_t code) { return Font8x8()[code][0]; }
int BottomEdge(std::uint8_t code) { return Font8x8()[code][7]; }

bool Blank(std::uint8_t code) {
  for (std::uint8_t row : Font8x8()[code])
    if (row) return false;
  return true;
}

std::uint8_t Code(const char* utf8) { return static_cast<std::uint8_t>(Utf8ToCp437(utf8).at(0)); }

TEST(Font8x8, NulSpaceAndNoBreakSpaceAreBlank) {
  EXPECT_TRUE(Blank(0));
  EXPECT_TRUE(Blank(32));
  EXPECT_TRUE(Blank(255));
}

TEST(Font8x8, EveryPrintableAsciiGlyphButSpaceHasPixels) {
  for (int code = 33; code < 127; ++code)
    EXPECT_FALSE(Blank(static_cast<std::uint8_t>(code))) << "code " << code;
}

TEST(Font8x8, LettersAndDigitsKeepTheOuterColumnsDarkSoTextDoesNotRunTogether) {
  // Only the four widest letters may use column 0; column 7 is always the gap.
  const std::string wide = "MWmw";
  for (int code = 33; code < 127; ++code) {
    if (!std::isalnum(code)) continue;
    const auto c = static_cast<std::uint8_t>(code);
    EXPECT_EQ(RightEdge(c), 0) << static_cast<char>(code);
    if (wide.find(static_cast<char>(code)) == std::string::npos) {
      EXPECT_EQ(LeftEdge(c), 0) << static_cast<char>(code);
    }
  }
}

// Which rows of a glyph hold any ink, as a bit set (bit y for row y).
int InkedRows(std::uint8_t code) {
  int rows = 0;
  for (int y = 0; y < 8; ++y) rows |= (Font8x8()[code][y] != 0) << y;
  return rows;
}

TEST(Font8x8, CapitalsAndDigitsStandSixRowsTallOnRowsOneToSix) {
  std::string chars;
  for (char c = 'A'; c <= 'Z'; ++c) chars += c;
  for (char c = '0'; c <= '9'; ++c) chars += c;
  for (char c : chars) {
    const int rows = InkedRows(static_cast<std::uint8_t>(c));
    EXPECT_EQ(rows & 0b1000'0001, 0) << c << ": rows 0 and 7 stay dark";
    EXPECT_EQ(rows & 0b0100'0010, 0b0100'0010) << c << ": reaches the cap line and the baseline";
  }
}

TEST(Font8x8, LowerCaseSitsOnTheXHeightWithAscendersFromRowOne) {
  const struct {
    const char* letters;
    int top;  // first inked row
  } cases[] = {
      {"acegmnopqrsuvwxyz", 3},  // x-height only
      {"bdfhklt", 1},            // ascenders
      {"ij", 1},                 // dots
  };
  for (const auto& c : cases)
    for (const char* p = c.letters; *p; ++p) {
      const int rows = InkedRows(static_cast<std::uint8_t>(*p));
      EXPECT_EQ(rows & ((1 << c.top) - 1), 0) << *p << " starts below row " << c.top;
      EXPECT_NE(rows & (1 << c.top), 0) << *p << " starts on row " << c.top;
      EXPECT_NE(rows & (1 << 6), 0) << *p << " stands on the baseline";
    }
}

TEST(Font8x8, LookAlikePairsDifferInAtLeastFourPixels) {
  // Dim green text on black blurs one-pixel differences: a slashed zero, a
  // flat-topped five and so on must stand out by more than a stray dot.
  const char* pairs[] = {"O0", "Il", "l1", "I1", "|l", "S5", "B8", "Z2", "G6", "DO", "HN", "UV"};
  for (const char* pair : pairs) {
    const Glyph& a = Font8x8()[static_cast<std::uint8_t>(pair[0])];
    const Glyph& b = Font8x8()[static_cast<std::uint8_t>(pair[1])];
    int differing = 0;
    for (int y = 0; y < 8; ++y) differing += std::popcount(static_cast<unsigned>(a[y] ^ b[y]));
    EXPECT_GE(differing, 4) << pair;
  }
}

TEST(Font8x8, OnlyGjpqyDescendIntoTheBottomRow) {
  const std::string descenders = "gjpqy";
  for (char c = 'a'; c <= 'z'; ++c)
    EXPECT_EQ(BottomEdge(static_cast<std::uint8_t>(c)) != 0,
              descenders.find(c) != std::string::npos)
        << c;
  for (char c = 'A'; c <= 'Z'; ++c) EXPECT_EQ(BottomEdge(static_cast<std::uint8_t>(c)), 0) << c;
}

TEST(Font8x8, ArrowPairsAreMirrorImagesWithinTheLetterBox) {
  // The game's cursor and help arrows keep to the letters' box, columns and
  // rows 1-6, so they line up with the text beside them.
  const std::uint8_t right = Code("►"), left = Code("◄"), up = Code("↑"), down = Code("↓");
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      EXPECT_EQ(Lit(right, x, y), Lit(left, 7 - x, y)) << x << "," << y;
      EXPECT_EQ(Lit(up, x, y), Lit(down, x, 7 - y)) << x << "," << y;
      const bool outside = x == 0 || x == 7 || y == 0 || y == 7;
      if (outside) {
        EXPECT_FALSE(Lit(right, x, y) || Lit(up, x, y)) << x << "," << y;
      }
    }
  EXPECT_FALSE(Blank(right));
  EXPECT_FALSE(Blank(up));
}

TEST(Font8x8, NoTwoCodesShareAPicture) {
  // Text is read back off the screen by matching cells against the font, so
  // every inked glyph must name one code only.
  std::set<Glyph> seen;
  for (int code = 0; code < 256; ++code) {
    const auto c = static_cast<std::uint8_t>(code);
    if (Blank(c)) continue;
    EXPECT_TRUE(seen.insert(Font8x8()[c]).second) << "code " << code;
  }
}

TEST(Font8x8, DoubleLinePanelCharactersJoinCellToCell) {
  const std::uint8_t h = Code("═"), v = Code("║");
  const std::uint8_t tl = Code("╔"), tr = Code("╗"), bl = Code("╚"), br = Code("╝");
  const std::uint8_t lt = Code("╠"), rt = Code("╣");
  ASSERT_NE(RightEdge(h), 0);
  ASSERT_NE(BottomEdge(v), 0);
  EXPECT_EQ(LeftEdge(h), RightEdge(h));
  EXPECT_EQ(TopEdge(v), BottomEdge(v));
  EXPECT_EQ(TopEdge(h), 0);
  EXPECT_EQ(LeftEdge(v), 0);
  // Corners and tees meet ═ on its rows and ║ on its columns.
  for (std::uint8_t code : {tl, bl, lt}) EXPECT_EQ(RightEdge(code), LeftEdge(h)) << int{code};
  for (std::uint8_t code : {tr, br, rt}) EXPECT_EQ(LeftEdge(code), RightEdge(h)) << int{code};
  for (std::uint8_t code : {tl, tr, lt, rt}) EXPECT_EQ(BottomEdge(code), TopEdge(v)) << int{code};
  for (std::uint8_t code : {bl, br, lt, rt}) EXPECT_EQ(TopEdge(code), BottomEdge(v)) << int{code};
  // The open sides stay open.
  for (std::uint8_t code : {tl, tr}) EXPECT_EQ(TopEdge(code), 0) << int{code};
  for (std::uint8_t code : {bl, br}) EXPECT_EQ(BottomEdge(code), 0) << int{code};
  for (std::uint8_t code : {tl, bl, lt}) EXPECT_EQ(LeftEdge(code), 0) << int{code};
  for (std::uint8_t code : {tr, br, rt}) EXPECT_EQ(RightEdge(code), 0) << int{code};
}

TEST(Font8x8, AllBoxDrawingArmsUseOneSingleAndOneDoubleProfile) {
  // Whatever two box characters stand side by side, an arm of one kind must
  // meet the other cell's arm of the same kind exactly: so across 179-218 the
  // edges show at most two distinct line profiles per direction, the same on
  // opposite edges, and every glyph reaches at least two edges.
  std::set<int> left, right, top, bottom;
  for (int code = 179; code <= 218; ++code) {
    const auto c = static_cast<std::uint8_t>(code);
    int arms = 0;
    for (auto [edge, profiles] : {std::pair{LeftEdge(c), &left}, std::pair{RightEdge(c), &right},
                                  std::pair{TopEdge(c), &top}, std::pair{BottomEdge(c), &bottom}}) {
      if (!edge) continue;
      ++arms;
      profiles->insert(edge);
    }
    EXPECT_GE(arms, 2) << "code " << code;
  }
  EXPECT_EQ(left.size(), 2u);
  EXPECT_EQ(top.size(), 2u);
  EXPECT_EQ(left, right);
  EXPECT_EQ(top, bottom);
  EXPECT_TRUE(left.count(LeftEdge(Code("─"))) && left.count(LeftEdge(Code("═"))));
  EXPECT_TRUE(top.count(TopEdge(Code("│"))) && top.count(TopEdge(Code("║"))));
}

}  // namespace
}  // namespace zwerk
