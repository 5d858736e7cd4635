#pragma once
// The skaters: one skeleton per pose, shared by everybody, and one look per
// character (build, hair, clothes, colours), rendered into 32x50 riding sprites.
#include <array>
#include <string>

#include "device/palette.h"
#include "tools/art/canvas.h"

namespace zwerk::art {

inline constexpr int kRiderWidth = 32;
inline constexpr int kRiderHeight = 50;

enum class BoardView {
  kFlat,       // rolling, wheels down
  kPopped,     // tail on the ground, nose up
  kGripFace,   // rolled a quarter turn: the grip tape faces us
  kUnderFace,  // rolled three quarters: graphic, trucks and wheels face us
  kWrapped,    // standing on end round the back foot
  kQuarter,    // spun flat by 45 degrees: foreshortened
  kEndOn,      // spun flat most of a quarter turn: nearly end-on
};

// Joint positions in sprite pixels; [0] is the skater's back side (left), [1] the front.
struct Pose {
  Point head, neck;
  std::array<Point, 2> shoulder, elbow, hand, hip, knee, foot;
  BoardView board = BoardView::kFlat;
};

enum class HairStyle { kCapBackwards, kSpiky, kBeanie, kLong, kAlien, kBald };
enum class TopStyle { kTee, kHoodie, kTank, kSuit, kRobe };
enum class LegStyle { kJeans, kShorts, kBaggy, kSuit, kRobe };

struct Look {
  std::string name;
  Rgb6 skin, hair, top, trim, legs, shoes, deck;
  HairStyle hair_style = HairStyle::kSpiky;
  TopStyle top_style = TopStyle::kTee;
  LegStyle leg_style = LegStyle::kJeans;
  double height = 1.0;  // stretches the body above the board
  double width = 1.0;   // shoulder and hip spread
  double limb = 1.0;    // limb thickness
  double head = 1.0;    // head size
};

// Character 1..6.
const Look& CharacterLook(int character);
// Pose 0..8 in the game's pose order.
const Pose& RiderPose(int pose);

// Draws a rider; every pixel not covered by the figure is `background`.
Canvas RenderRider(const Look& look, const Pose& pose, std::uint8_t background);

// Board and figure helpers shared with the portraits and the policeman.
struct Material {
  std::array<std::uint8_t, 3> shade;  // dark, mid, light
};
Material MaterialOf(Rgb6 colour);
void ShadedCapsule(Canvas& c, Point a, Point b, double r, const Material& m);
void ShadedEllipse(Canvas& c, double cx, double cy, double rx, double ry, const Material& m);

}  // namespace zwerk::art
