// The nine riding poses every skater shares, as skeletons in sprite pixels.
#include <stdexcept>

#include "tools/art/figure.h"

namespace zwerk::art {
namespace {

using B = BoardView;

// head, neck, shoulders{back, front}, elbows, hands, hips, knees, feet, board
const Pose kPoses[9] = {
    // Standing: rolling with soft knees, arms loose.
    {{19, 7},
     {18, 11},
     {{{14, 13}, {21, 13}}},
     {{{11, 19}, {24, 19}}},
     {{{9, 24}, {26, 24}}},
     {{{15, 26}, {20, 26}}},
     {{{12, 35}, {23, 35}}},
     {{{10, 43}, {25, 43}}},
     B::kFlat},
    // Ollie, pop: the back foot snaps the tail down, the front foot drags the nose up.
    {{17, 8},
     {16, 12},
     {{{12, 14}, {19, 14}}},
     {{{8, 16}, {23, 17}}},
     {{{4, 12}, {27, 14}}},
     {{{13, 25}, {18, 25}}},
     {{{9, 33}, {22, 29}}},
     {{{7, 42}, {19, 36}}},
     B::kPopped},
    // Ollie, air: board level under the feet, knees tucked up.
    {{18, 14},
     {17, 18},
     {{{13, 20}, {20, 20}}},
     {{{8, 19}, {25, 19}}},
     {{{3, 15}, {30, 15}}},
     {{{14, 32}, {19, 32}}},
     {{{8, 30}, {25, 30}}},
     {{{10, 42}, {23, 42}}},
     B::kFlat},
    // Kickflip, first: feet flicked off, the board rolls and shows its grip.
    {{18, 9},
     {17, 13},
     {{{13, 15}, {20, 15}}},
     {{{8, 14}, {25, 17}}},
     {{{4, 10}, {29, 21}}},
     {{{14, 27}, {19, 27}}},
     {{{9, 31}, {24, 30}}},
     {{{6, 37}, {27, 36}}},
     B::kGripFace},
    // Kickflip, second: the board's underside comes round; feet ready to catch.
    {{18, 9},
     {17, 13},
     {{{13, 15}, {20, 15}}},
     {{{9, 18}, {24, 14}}},
     {{{5, 22}, {28, 10}}},
     {{{14, 27}, {19, 27}}},
     {{{9, 32}, {24, 32}}},
     {{{8, 38}, {25, 38}}},
     B::kUnderFace},
    // Indy grab: knees to the chest, the front hand holds the toe edge.
    {{19, 15},
     {17, 19},
     {{{13, 21}, {20, 21}}},
     {{{9, 17}, {24, 31}}},
     {{{5, 11}, {18, 44}}},
     {{{13, 33}, {18, 33}}},
     {{{9, 27}, {23, 27}}},
     {{{10, 42}, {24, 42}}},
     B::kFlat},
    // Impossible: the board wraps on end round the back foot, front leg kicked out.
    {{18, 7},
     {17, 11},
     {{{13, 13}, {20, 13}}},
     {{{9, 12}, {25, 15}}},
     {{{5, 8}, {29, 12}}},
     {{{13, 25}, {18, 25}}},
     {{{11, 31}, {22, 32}}},
     {{{9, 36}, {27, 39}}},
     B::kWrapped},
    // Shuv-it, first: feet lifted, the board spins flat and looks short.
    {{18, 8},
     {17, 12},
     {{{13, 14}, {20, 14}}},
     {{{9, 18}, {24, 18}}},
     {{{5, 22}, {28, 22}}},
     {{{14, 26}, {19, 26}}},
     {{{10, 31}, {22, 31}}},
     {{{9, 38}, {24, 38}}},
     B::kQuarter},
    // Shuv-it, second: the board seen end-on, half way round.
    {{18, 8},
     {17, 12},
     {{{13, 14}, {20, 14}}},
     {{{8, 16}, {25, 16}}},
     {{{4, 13}, {29, 13}}},
     {{{14, 26}, {19, 26}}},
     {{{9, 31}, {23, 31}}},
     {{{8, 38}, {24, 38}}},
     B::kEndOn},
};

// Everybody's look. Colours are 6-bit RGB; the palette's nearest entries are used.
const Look kLooks[6] = {
    // Kyrel: backwards red cap, white tee with a red stripe, blue jeans.
    {"Kyrel",
     {60, 46, 36},
     {54, 8, 8},
     {58, 58, 58},
     {54, 8, 8},
     {14, 22, 44},
     {40, 40, 40},
     {50, 30, 10},
     HairStyle::kCapBackwards,
     TopStyle::kTee,
     LegStyle::kJeans,
     1.0,
     1.0,
     1.0,
     1.0},
    // Wex: tall and thin, bleached spikes, orange tank top, khaki shorts.
    {"Wex",
     {58, 42, 30},
     {63, 60, 30},
     {63, 34, 4},
     {63, 60, 30},
     {44, 38, 22},
     {16, 16, 20},
     {10, 10, 10},
     HairStyle::kSpiky,
     TopStyle::kTank,
     LegStyle::kShorts,
     1.05,
     0.9,
     0.85,
     1.0},
    // Nev: the youngest and smallest, green beanie, purple hoodie, baggy greys.
    {"Nev",
     {40, 26, 16},
     {10, 44, 14},
     {36, 12, 46},
     {50, 40, 58},
     {30, 30, 30},
     {56, 56, 56},
     {20, 50, 30},
     HairStyle::kBeanie,
     TopStyle::kHoodie,
     LegStyle::kBaggy,
     0.9,
     1.0,
     1.0,
     1.1},
    // Jelk: stocky, long black hair, black band tee, dark red cargo pants.
    {"Jelk",
     {62, 50, 40},
     {8, 6, 10},
     {14, 14, 16},
     {63, 63, 20},
     {36, 8, 8},
     {24, 14, 6},
     {16, 16, 16},
     HairStyle::kLong,
     TopStyle::kTee,
     LegStyle::kBaggy,
     0.97,
     1.2,
     1.25,
     1.0},
    // The Yoxel: green alien with a big head and antennae, silver suit.
    {"The Yoxel",
     {20, 52, 20},
     {20, 52, 20},
     {44, 46, 50},
     {20, 63, 63},
     {36, 38, 44},
     {20, 63, 63},
     {50, 50, 63},
     HairStyle::kAlien,
     TopStyle::kSuit,
     LegStyle::kSuit,
     0.95,
     0.85,
     0.8,
     1.35},
    // The Skating Monk: saffron robe, shaved head, white beard, wooden board.
    {"Skating Monk",
     {54, 40, 28},
     {60, 60, 60},
     {60, 34, 0},
     {44, 16, 0},
     {60, 34, 0},
     {30, 18, 8},
     {40, 24, 10},
     HairStyle::kBald,
     TopStyle::kRobe,
     LegStyle::kRobe,
     0.95,
     1.1,
     1.0,
     1.0},
};

}  // namespace

const Pose& RiderPose(int pose) {
  if (pose < 0 || pose >= 9) throw std::out_of_range("no pose " + std::to_string(pose));
  return kPoses[pose];
}

const Look& CharacterLook(int character) {
  if (character < 1 || character > 6)
    throw std::out_of_range("no character " + std::to_string(character));
  return kLooks[character - 1];
}

}  // namespace zwerk::art
