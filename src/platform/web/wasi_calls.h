// The WASI (preview 1) calls the web platform makes, declared here with the layouts of the
// records they pass. The host (web/host/*.js) implements them: the page on the terminal
// widget, the node runner on the process's standard streams.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform::web::wasi {

using Errno = std::uint16_t;
inline constexpr Errno kSuccess = 0;
inline constexpr Errno kInterrupted = 27;  // EINTR

inline constexpr std::uint8_t kFileTypeCharacterDevice = 2;

struct IoVector {
  const void* base;
  std::size_t size;
};

// fd_fdstat_get's record: the file type first.
struct FdStat {
  std::uint8_t file_type;
  std::uint16_t flags;
  std::uint64_t rights_base;
  std::uint64_t rights_inheriting;
};
static_assert(sizeof(FdStat) == 24);

// poll_oneoff's subscriptions and events, for a clock and for readable input.
inline constexpr std::uint8_t kEventClock = 0;
inline constexpr std::uint8_t kEventFdRead = 1;
inline constexpr std::uint32_t kClockMonotonic = 1;

struct Subscription {
  std::uint64_t user_data;
  std::uint8_t tag;
  union {
    struct {
      std::uint32_t id;
      std::uint64_t timeout_ns;
      std::uint64_t precision_ns;
      std::uint16_t flags;  // 0: the timeout is relative
    } clock;
    struct {
      std::uint32_t fd;
    } fd_read;
  } u;
};
static_assert(sizeof(Subscription) == 48);

struct Event {
  std::uint64_t user_data;
  Errno error;
  std::uint8_t type;
  std::uint64_t bytes_available;
  std::uint16_t flags;
};
static_assert(sizeof(Event) == 32);

#define NEWTON_WASI_IMPORT(name) \
  __attribute__((import_module("wasi_snapshot_preview1"), import_name(#name)))

extern "C" {
NEWTON_WASI_IMPORT(fd_write)
Errno fd_write(std::uint32_t fd, const IoVector* vectors, std::size_t count, std::size_t* written);
NEWTON_WASI_IMPORT(fd_read)
Errno fd_read(std::uint32_t fd, const IoVector* vectors, std::size_t count, std::size_t* read);
NEWTON_WASI_IMPORT(fd_fdstat_get) Errno fd_fdstat_get(std::uint32_t fd, FdStat* stat);
NEWTON_WASI_IMPORT(poll_oneoff)
Errno poll_oneoff(const Subscription* in, Event* out, std::size_t count, std::size_t* events);
NEWTON_WASI_IMPORT(clock_time_get)
Errno clock_time_get(std::uint32_t id, std::uint64_t precision_ns, std::uint64_t* time_ns);
NEWTON_WASI_IMPORT(proc_raise) Errno proc_raise(std::uint8_t signal);
[[noreturn]] NEWTON_WASI_IMPORT(proc_exit) void proc_exit(std::uint32_t code);
}

#undef NEWTON_WASI_IMPORT

}  // namespace platform::web::wasi
