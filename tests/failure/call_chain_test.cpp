// The call chain the failure layer locates its errors with (platform/call_chain.h): the
// caller's site at each depth, and the frames read from there towards the callers.
#include "platform/call_chain.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// What each routine of a three-deep chain sees of itself: its frame and where it returns.
struct Seen {
  std::uintptr_t frame;
  std::uintptr_t return_location;
};
Seen outer_seen, middle_seen, inner_seen;
platform::CallSite site_at_depth[2];
// Middle's and Outer's frames as read from the innermost routine, while they are live.
struct Read {
  bool readable;
  std::uintptr_t return_location;
  std::uintptr_t caller_frame;
};
Read middle_read, outer_read;

[[gnu::noinline]] void Inner() {
  inner_seen = {reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0)),
                reinterpret_cast<std::uintptr_t>(__builtin_return_address(0))};
  site_at_depth[0] = platform::CallerSite(0);
  site_at_depth[1] = platform::CallerSite(1);
  middle_read.readable =
      platform::ReadFrame(middle_seen.frame, middle_read.return_location, middle_read.caller_frame);
  outer_read.readable =
      platform::ReadFrame(outer_seen.frame, outer_read.return_location, outer_read.caller_frame);
}

[[gnu::noinline]] void Middle() {
  middle_seen = {reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0)),
                 reinterpret_cast<std::uintptr_t>(__builtin_return_address(0))};
  Inner();
  asm volatile("" ::: "memory");  // keeps the call of Inner a call, not a jump
}

[[gnu::noinline]] void Outer() {
  outer_seen = {reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0)),
                reinterpret_cast<std::uintptr_t>(__builtin_return_address(0))};
  Middle();
  asm volatile("" ::: "memory");
}

// Depth 0 from Inner: where Inner returns (inside Middle), in Middle's frame; depth 1:
// where Middle returns (inside Outer), in Outer's frame.
TEST(CallChain, CallerSiteNamesTheReturnPointAndTheFrameItReturnsInto) {
  Outer();
  EXPECT_EQ(site_at_depth[0].location, inner_seen.return_location);
  EXPECT_EQ(site_at_depth[0].frame, middle_seen.frame);
  EXPECT_EQ(site_at_depth[1].location, middle_seen.return_location);
  EXPECT_EQ(site_at_depth[1].frame, outer_seen.frame);
}

// From the caller's frame the chain goes on towards the callers: Middle's frame gives
// Middle's return location and Outer's frame, each farther out than the one before.
TEST(CallChain, ReadFrameFollowsTheChainOutwards) {
  Outer();
  ASSERT_TRUE(middle_read.readable);
  EXPECT_EQ(middle_read.return_location, middle_seen.return_location);
  EXPECT_EQ(middle_read.caller_frame, outer_seen.frame);
  EXPECT_GT(middle_read.caller_frame, middle_seen.frame);
  ASSERT_TRUE(outer_read.readable);
  EXPECT_EQ(outer_read.return_location, outer_seen.return_location);
  EXPECT_GT(outer_read.caller_frame, outer_seen.frame);
}

// References that are no frame of this thread's stack are refused, and nothing is read.
TEST(CallChain, ReadFrameRefusesWhatIsNoFrame) {
  static std::uintptr_t outside_the_stack[2] = {0, 0x401000};
  std::uintptr_t on_the_stack[3] = {0, 0x401000, 0};
  const std::uintptr_t refused[] = {
      0,
      reinterpret_cast<std::uintptr_t>(outside_the_stack),
      reinterpret_cast<std::uintptr_t>(on_the_stack) + 1,  // misaligned
      0x10,
  };
  for (const std::uintptr_t frame : refused) {
    SCOPED_TRACE(frame);
    std::uintptr_t return_location = 7, caller_frame = 7;
    EXPECT_FALSE(platform::ReadFrame(frame, return_location, caller_frame));
    EXPECT_EQ(return_location, 7u);
    EXPECT_EQ(caller_frame, 7u);
  }
}

}  // namespace
