// A check on process-wide state as a process starts with it (the random generator not yet seeded,
// the settings mirror not yet loaded). ctest runs every test in a process of its own, but a binary
// run whole shares one process between its tests, so the check runs in a new run of the binary
// that holds only the current test, and must answer true there.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

inline void expectInFreshProcess(const std::function<bool()>& check) {
  // "threadsafe" starts the binary anew instead of forking this process with its state.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::exit(check() ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

// A test whose subject is the state a process starts with (which classes exist, what is hooked):
// the body runs in this process when it is the only test the run holds (as under ctest), and in a
// new run of the binary that holds only this test when the binary runs whole. There a failure
// shows as the child's exit status; run the test alone for its messages.
inline void inFreshProcess(const std::function<void()>& body) {
  if (::testing::UnitTest::GetInstance()->test_to_run_count() == 1) {
    body();
    return;
  }
  expectInFreshProcess([&] {
    body();
    return !::testing::Test::HasFailure();
  });
}
