#include "screens/select_navigation.h"

#include <algorithm>

#include "device/key_string.h"

namespace zwerk {

namespace {

// Tested in this order; with every flag reduced to set or not, one always matches.
constexpr NavigationRule kRules[] = {
    {.yoxelUnlocked = true, .monkUnlocked = false, .offered = {1, 2, 3, 4, 5}},
    {.yoxelUnlocked = false, .monkUnlocked = true, .offered = {1, 2, 3, 4, 6}},
    {.yoxelUnlocked = false, .monkUnlocked = false, .offered = {1, 2, 3, 4}},
    {.yoxelUnlocked = true, .monkUnlocked = true, .offered = {1, 2, 3, 4, 5, 6}},
};

bool IsOffered(int character) { return character != 0; }

// The nearest offered character below `shown` (one is always there for shown > 1).
int StepDown(const NavigationRule& rule, int shown) {
  int next = 1;
  for (int c : rule.offered)
    if (IsOffered(c) && c < shown) next = c;
  return next;
}

// The nearest offered character above `shown` (shown is below the highest).
int StepUp(const NavigationRule& rule, int shown) {
  for (int c : rule.offered)
    if (IsOffered(c) && c > shown) return c;
  return HighestOffered(rule);
}

}  // namespace

const NavigationRule& RuleFor(int yoxelUnlocked, int monkUnlocked) {
  const bool yoxel = yoxelUnlocked != 0, monk = monkUnlocked != 0;
  for (const NavigationRule& rule : kRules)
    if (rule.yoxelUnlocked == yoxel && rule.monkUnlocked == monk) return rule;
  return kRules[2];  // not reached: the four rules cover every pair
}

int HighestOffered(const NavigationRule& rule) {
  return *std::max_element(rule.offered.begin(), rule.offered.end());
}

std::optional<int> Navigate(const NavigationRule& rule, int shown, std::string_view key) {
  const int highest = HighestOffered(rule);
  const bool right = key == keys::kRight, left = key == keys::kLeft;
  if (right && shown > 1) return StepDown(rule, shown);
  if (left && shown < highest) return StepUp(rule, shown);
  if (right && shown == 1) return highest;
  if (left && shown == highest) return 1;
  return std::nullopt;
}

}  // namespace zwerk
