// The calls the module makes to its host beyond WASI (import module "newton_host").
#pragma once

#include <cstdint>

namespace platform::web::host {

extern "C" {
// Writes the module offsets of the engine's current stack trace into `offsets`, innermost
// wasm frame first (the frame that made this call), at most `capacity`; returns how many.
// The JavaScript frames around the module are left out.
__attribute__((import_module("newton_host"), import_name("capture_stack"))) std::uint32_t
CaptureStack(std::uint32_t* offsets, std::uint32_t capacity);

// Whether the host maps the engine's traps to run-time errors (the fault handler's state).
__attribute__((import_module("newton_host"), import_name("catch_traps"))) void CatchTraps(
    std::uint32_t on);
}

}  // namespace platform::web::host
