#pragma once
// Which characters the select screen offers, and where the arrow keys go.
#include <array>
#include <optional>
#include <string_view>

namespace zwerk {

struct NavigationRule {
  bool yoxelUnlocked;
  bool monkUnlocked;
  std::array<int, 6> offered;  // in rising order; unused places are 0
};

// The rule for the two unlock flags (any flag not 0 counts as set).
const NavigationRule& RuleFor(int yoxelUnlocked, int monkUnlocked);
int HighestOffered(const NavigationRule& rule);

// The character to show after `key` with `shown` on screen, or nothing when
// the key is not a move. Right steps down and wraps from 1 to the highest;
// Left steps up and wraps from the highest to 1.
std::optional<int> Navigate(const NavigationRule& rule, int shown, std::string_view key);

}  // namespace zwerk
