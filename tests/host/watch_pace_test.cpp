// The viewer's clock of a watched run: it stands while paused, runs four
// times as fast while the fast key is held, and tells when the real clock
// reaches a moment on it, rounded so that the moment has come then.
#include "host/watch_pace.h"

#include <gtest/gtest.h>

#include <optional>

namespace zwerk::host {
namespace {

TEST(WatchPaceTest, StandsWhilePausedAndRacesWhileFast) {
  WatchPace pace(1000);
  struct Step {
    Nanos real;
    enum { kNothing, kPause, kFastOn, kFastOff } change;
    Nanos viewer;                   // the viewer's clock then, after the change
    Nanos moment;                   // a moment on it, after the change
    std::optional<Nanos> realThen;  // when the real clock reaches it
  };
  const Step steps[] = {
      {1000, Step::kNothing, 1000, 1000, 1000},  // a moment come already: now
      {1100, Step::kNothing, 1100, 1200, 1200},
      {1100, Step::kFastOn, 1100, 1200, 1125},
      {1200, Step::kNothing, 1500, 1501, 1201},  // one ns ahead still takes a real one
      {1200, Step::kPause, 1500, 1600, std::nullopt},
      {9000, Step::kNothing, 1500, 1500, 9000},  // paused while fast: stood still
      {9000, Step::kPause, 1500, 1600, 9025},    // goes on, still fast
      {9100, Step::kFastOff, 1900, 2000, 9200},
      {9050, Step::kNothing, 1900, 1950, 9150},  // counted from the last change, never before
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.real);
    switch (step.change) {
      case Step::kNothing:
        break;
      case Step::kPause:
        pace.TogglePause(step.real);
        break;
      case Step::kFastOn:
        pace.SetFast(true, step.real);
        break;
      case Step::kFastOff:
        pace.SetFast(false, step.real);
        break;
    }
    EXPECT_EQ(pace.Now(step.real), step.viewer);
    EXPECT_EQ(pace.RealAt(step.moment, step.real), step.realThen);
  }
}

}  // namespace
}  // namespace zwerk::host
