/*
 * Holds the panel and box texts as constant tables and hands them out as a position plus a view of
 * the lines, so nothing is copied or drawn here. Screens pass the result to PrintPanel, which does
 * the printing. The bio table serves two uses: BioBox returns a whole box for a character, and
 * SkaterName reads the name back out of that same box, so each name is written in one place.
 */
#include "screens/panel_texts.h"

#include <stdexcept>
#include <string>

namespace zwerk {

namespace {

// Help, story and speed panels: 17 lines of 35 cells at column 3, rows 2 to 18.
constexpr int kPanelRow = 2, kPanelColumn = 3;

// One line of the source per line on screen.
// clang-format off
constexpr std::string_view kHelpLines[] = {
    "╔═════════════════════════════════╗",
    "║            Game Help            ║",
    "╠═════════════════════════════════╣",
    "║Ollie                       ↑    ║",
    "║                                 ║",
    "║Kickflip                    ↑   ↓║",
    "║                                 ║",
    "║Indy Grab                   ↑   ↑║",
    "║                                 ║",
    "║Impossible                  ↑   ◄║",
    "║                                 ║",
    "║Shuv-It                     ↑   ►║",
    "║                                 ║",
    "║Pause                       Space║",
    "║                                 ║",
    "║Quit                        Esc  ║",
    "╚═════════════════════════════════╝",
};

// Width is counted in cells, not bytes: an edge character takes three bytes in UTF-8, so a 35-cell
// text line here is 33 + 2 x 3 = 39 bytes long. Keep the padding when rewording, or the right edge
// no longer lines up.
constexpr std::string_view kStoryLines[] = {
    "╔═════════════════════════════════╗",
    "║           The Story..           ║",
    "╠═════════════════════════════════╣",
    "║The local skateboarding group,   ║",
    "║yOxEl Sk8Boarding, is tired of   ║",
    "║taking crap from the cops. One   ║",
    "║day, they decide to skate through║",
    "║every spot in the town to protest║",
    "║against them. Show those Nazis   ║",
    "║you want equality and blind them ║",
    "║with your superior tricks!       ║",
    "║                                 ║",
    "║     Welcome to Zwerk Day!       ║",
    "║                                 ║",
    "║                                 ║",
    "║(yOxEl is a REAL local sk8 group)║",
    "╚═════════════════════════════════╝",
};

// The value cell of the small "Speed" box (row 15) is left blank: the panel
// prints the value into it.
constexpr std::string_view kSpeedLines[] = {
    "╔═════════════════════════════════╗",
    "║           Game Speed            ║",
    "╠═════════════════════════════════╣",
    "║Choose a game speed. This game   ║",
    "║was programmed on a slow system, ║",
    "║so if you have a newer PC, you   ║",
    "║should choose 1. Three is the    ║",
    "║fastest speed, which is good for ║",
    "║older systems.                   ║",
    "║                                 ║",
    "║            ╔═════╗              ║",
    "║            ║Speed║              ║",
    "║            ╠═════╣              ║",
    "║            ║     ║              ║",
    "║            ╚═════╝              ║",
    "║                                 ║",
    "╚═════════════════════════════════╝",
};

constexpr std::string_view kPauseLines[] = {
    "╔══════╗",
    "║PAUSED║",
    "╚══════╝",
};

// Bio boxes: seven lines of 24 cells at column 8, rows 16 to 22.
constexpr int kBioRow = 16, kBioColumn = 8;
// Shared by the six boxes; 24 cells, like the lines between.
constexpr std::string_view kBioTop = "╔══════════════════════╗";
constexpr std::string_view kBioBottom = "╚══════════════════════╝";

using BioLines = std::array<std::string_view, 7>;
// Character n is entry n - 1, in the numbering the select screen's navigation rules use: 5 is the
// Yoxel, 6 the Monk. Each box needs its "Name:" label, which SkaterName searches for.
constexpr std::array<BioLines, 6> kBios = {{
    {kBioTop,
     "║Name:Kyrel Brankovell ║",
     "║Nickname:Ulvo         ║",
     "║Age:15                ║",
     "║Years Boarding:3      ║",
     "║Deck: Birdhouse       ║",
     kBioBottom},
    {kBioTop,
     "║Name:Wex Plimb        ║",
     "║Nickname:Wex-O        ║",
     "║Age:17                ║",
     "║Years Boarding:4      ║",
     "║Deck: Blind           ║",
     kBioBottom},
    {kBioTop,
     "║Name:Nev Ostrowel     ║",
     "║Nickname:Nev-Dawg     ║",
     "║Age:13                ║",
     "║Years Boarding:1      ║",
     "║Deck: Alien Workshop  ║",
     kBioBottom},
    {kBioTop,
     "║Name:Jelk Haverlin    ║",
     "║Nickname:Ol' Whiz     ║",
     "║Age:14                ║",
     "║Years Boarding:2      ║",
     "║Deck: Black Label     ║",
     kBioBottom},
    {kBioTop,
     "║Name:The Yoxel        ║",
     "║Nickname:Oomlat       ║",
     "║Age:999 Light Years   ║",
     "║Years Boarding:Eons   ║",
     "║Deck: Heaven Cloud Pro║",
     kBioBottom},
    {kBioTop,
     "║Name:Skating Monk     ║",
     "║Nickname:Pemsho       ║",
     "║Age:80                ║",
     "║Years Boarding:1/100  ║",
     "║Deck: Wooden Board    ║",
     kBioBottom},
}};
// clang-format on

}  // namespace

// The spans point at constants that live as long as the program, so a returned panel can be kept.
TextPanel HelpPanel() { return {kPanelRow, kPanelColumn, kHelpLines}; }
TextPanel StoryPanel() { return {kPanelRow, kPanelColumn, kStoryLines}; }
// ChooseSpeed prints at its own fixed row 15, column 18, inside the blank cell: the 14th line
// falls on row 2 + 13. Moving this panel or its small box means changing those constants too.
TextPanel SpeedPanel() { return {kPanelRow, kPanelColumn, kSpeedLines}; }
// Eight cells from column 17 and three rows from 12 put the box in the middle of a 40 by 25 text
// screen.
TextPanel PauseBox() { return {12, 17, kPauseLines}; }

TextPanel BioBox(int character) {
  // Checked before the cast below, since operator[] checks nothing and 0 would wrap to a huge
  // index.
  if (character < 1 || character > static_cast<int>(kBios.size()))
    throw std::out_of_range("no bio for character " + std::to_string(character));
  return {kBioRow, kBioColumn, kBios[static_cast<std::size_t>(character - 1)]};
}

// For character 2 the second line matches, and "Wex Plimb" comes back without its padding.
std::string SkaterName(int character) {
  constexpr std::string_view kName = "Name:";
  for (const std::string_view line : BioBox(character).lines) {
    // Case matters: "Nickname:" does not contain "Name:". In a name line the label starts at byte
    // 3, after the three-byte edge.
    const std::size_t at = line.find(kName);
    if (at == std::string_view::npos) continue;
    std::string_view rest = line.substr(at + kName.size());
    // Without the blanks that pad it to the box's edge, nor the edge.
    rest = rest.substr(0, rest.find("║"));
    // A blank name gives an empty string: npos + 1 is 0.
    return std::string(rest.substr(0, rest.find_last_not_of(' ') + 1));
  }
  // Reached only if a box has no "Name:" line; a number outside 1..6 has already thrown in BioBox.
  return "skater " + std::to_string(character);
}

}  // namespace zwerk
