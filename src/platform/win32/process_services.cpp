// The process services on Windows: standard handles, WriteFile, the thread's stack from
// its information block, ExitProcess.
#include "platform/process_services.h"

#include <windows.h>

#include <initializer_list>

#include "platform/win32/write_all.h"

namespace platform {
namespace {

DWORD IdOf(StandardHandle handle) {
  switch (handle) {
    case StandardHandle::kInput:
      return STD_INPUT_HANDLE;
    case StandardHandle::kOutput:
      return STD_OUTPUT_HANDLE;
    case StandardHandle::kError:
      return STD_ERROR_HANDLE;
  }
  return STD_OUTPUT_HANDLE;
}

}  // namespace

void PrepareStandardHandles() {
  // A process started without a handle gets the null device in its place. (A write to a
  // pipe whose reader has gone fails on Windows anyway; no signal ends the process.)
  for (const DWORD id : {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE}) {
    const HANDLE handle = GetStdHandle(id);
    if (handle != nullptr && handle != INVALID_HANDLE_VALUE) continue;
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    const HANDLE null_device =
        CreateFileA("NUL", id == STD_INPUT_HANDLE ? GENERIC_READ : GENERIC_WRITE,
                    FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0, nullptr);
    if (null_device != INVALID_HANDLE_VALUE) SetStdHandle(id, null_device);
  }
}

bool IsCharacterDevice(StandardHandle handle) {
  return GetFileType(GetStdHandle(IdOf(handle))) == FILE_TYPE_CHAR;
}

bool WriteToHandle(StandardHandle handle, const char* data, std::size_t size) {
  return win32::WriteAll(GetStdHandle(IdOf(handle)), data, size);
}

std::size_t ReadFromHandle(StandardHandle handle, std::uint8_t* data, std::size_t size) {
  DWORD read = 0;
  if (!ReadFile(GetStdHandle(IdOf(handle)), data, static_cast<DWORD>(size), &read, nullptr))
    return 0;  // a closed pipe, or a handle that cannot be read
  return read;
}

bool InputReady(StandardHandle) {
  return false;  // every wait shows the held output first
}

StackBounds CurrentStackBounds() {
  // The thread's information block: at fs:4 the stack's base (its top end), at fs:8 its
  // limit (the lowest committed page, below every frame).
  std::uintptr_t base = 0, limit = 0;
  asm("movl %%fs:4, %0\n\tmovl %%fs:8, %1" : "=r"(base), "=r"(limit));
  return StackBounds{limit, base};
}

void EndProcess(int exit_code) {
  ExitProcess(static_cast<UINT>(exit_code));
}

}  // namespace platform
