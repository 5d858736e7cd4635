// A request to end (the window closed, a termination signal) ends the wait
// the game is in and every key wait after it at once; the next plain poll
// ends the program: so what follows a wait, a save above all, still happens.
#include <gtest/gtest.h>

#include <functional>

#include "device/device.h"
#include "host/close_request.h"
#include "tests/support/test_support.h"

namespace zwerk {
namespace {

using test::Ms;

TEST(CloseRequestTest, WaitsAfterTheCloseEndAtOnceAndThePollAfterEndsTheProgram) {
  const struct {
    const char* what;
    std::function<void(Device&)> before;  // what runs up to the close and past it
    int status;
  } cases[] = {
      {"a key wait, then another",
       [](Device& d) {
         EXPECT_EQ(d.WaitForKey(), host::kCloseKey);
         EXPECT_EQ(d.WaitForKey(), host::kCloseKey);
         d.WaitSeconds(5);
       },
       0},
      {"a ride's poll, then a key wait",
       [](Device& d) {
         while (d.PollKey().empty()) {
         }
         EXPECT_EQ(d.WaitForKey(), host::kCloseKey);  // the level end's wait
       },
       0},
      {"a timed wait, then a key wait",
       [](Device& d) {
         d.WaitSeconds(5);
         EXPECT_LT(d.Now(), Ms(1100)) << "the close ended the timed wait";
         d.WaitSeconds(5);
         d.WaitForKey();
         EXPECT_LT(d.Now(), Ms(1100));
       },
       0},
      {"a fatal error's prompt", [](Device& d) { d.Fatal("File not found", "x"); }, 255},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir dir;
    HeadlessHost host;
    host.CloseAt(Ms(1000));
    host.StopAt(Ms(60'000));
    Device device(host, dir.path());
    bool after = false;
    const int status = test::ExitStatusOf([&] {
      c.before(device);
      after = true;  // reached: the save after the wait would be made here
      device.PollKey();
    });
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(after, c.status == 0);
    EXPECT_LT(host.Now(), Ms(2000)) << "nothing waited on for long after the close";
  }
}

}  // namespace
}  // namespace zwerk
