// What every test of the hooks starts from: a device root of its own (with or without a
// preference file), a virtual clock, and this thread as the main thread.
#pragma once

#include "PrefsFileFixture.h"
#include "foundation/RunLoop.h"

#include <memory>

class TweakFixture : public PrefsFileFixture {
 protected:
  // 2014-09-17 09:41:00 UTC, as seconds since the reference date.
  static constexpr NSTimeInterval kStart = 432639660;

  void SetUp() override {
    PrefsFileFixture::SetUp();
    clock_ = useVirtualClock(kStart);
    setMainThreadToCurrent();
  }
  void runFor(NSTimeInterval seconds) { NSRunLoop::mainRunLoop().runFor(seconds); }
  bool runUntilIdle() { return NSRunLoop::mainRunLoop().runUntilIdle(); }  // whether anything ran

  std::shared_ptr<VirtualClock> clock_;
};
