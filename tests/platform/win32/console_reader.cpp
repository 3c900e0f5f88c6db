// Test helper: reads back the visible window of another program's console.
//   console_reader PROGRAM.exe OUTPUT [COLUMNSxROWS | buffer]
// Finds the running process of that image name, attaches to its console, and writes the
// window's rows (trailing blanks removed) as UTF-8 lines to OUTPUT, then a last line
// "cursor=COLUMN,ROW" (0-based, relative to the window). With a size, it only makes the
// screen buffer that small (and the window, which must fit in it), as dragging the
// window's edge does; with "buffer", it writes every row of the buffer instead of the
// window's. Exit code 0 on success.
#include <windows.h>
// (after windows.h, whose types it uses)
#include <tlhelp32.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

DWORD FindProcess(const char* image) {
  const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return 0;
  PROCESSENTRY32 entry{};
  entry.dwSize = sizeof entry;
  DWORD found = 0;
  for (BOOL more = Process32First(snapshot, &entry); more && found == 0;
       more = Process32Next(snapshot, &entry))
    if (lstrcmpiA(entry.szExeFile, image) == 0) found = entry.th32ProcessID;
  CloseHandle(snapshot);
  return found;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) return 2;
  const DWORD process = FindProcess(argv[1]);
  if (process == 0) return 3;
  FreeConsole();
  if (!AttachConsole(process)) return 4;
  const HANDLE output =
      CreateFileA("CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, OPEN_EXISTING, 0, nullptr);
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (output == INVALID_HANDLE_VALUE || !GetConsoleScreenBufferInfo(output, &info)) return 5;
  if (argc == 4 && lstrcmpA(argv[3], "buffer") == 0) {
    info.srWindow = SMALL_RECT{0, 0, static_cast<SHORT>(info.dwSize.X - 1),
                               static_cast<SHORT>(info.dwSize.Y - 1)};
  } else if (argc == 4) {
    int columns = 0, rows = 0;
    if (std::sscanf(argv[3], "%dx%d", &columns, &rows) != 2) return 2;
    const SMALL_RECT fits{0, 0, static_cast<SHORT>(columns - 1), static_cast<SHORT>(rows - 1)};
    SetConsoleWindowInfo(output, TRUE, &fits);
    if (!SetConsoleScreenBufferSize(output,
                                    COORD{static_cast<SHORT>(columns), static_cast<SHORT>(rows)}))
      return 7;
    return 0;
  }
  FILE* file = std::fopen(argv[2], "wb");
  if (file == nullptr) return 6;
  const SHORT width = info.srWindow.Right - info.srWindow.Left + 1;
  for (SHORT row = info.srWindow.Top; row <= info.srWindow.Bottom; ++row) {
    std::vector<wchar_t> cells(width);
    DWORD read = 0;
    ReadConsoleOutputCharacterW(output, cells.data(), width, COORD{info.srWindow.Left, row}, &read);
    while (read > 0 && cells[read - 1] == L' ') --read;
    char utf8[1024];
    const int n = WideCharToMultiByte(CP_UTF8, 0, cells.data(), static_cast<int>(read), utf8,
                                      sizeof utf8, nullptr, nullptr);
    std::fwrite(utf8, 1, n, file);
    std::fputc('\n', file);
  }
  std::fprintf(file, "cursor=%d,%d\n", info.dwCursorPosition.X - info.srWindow.Left,
               info.dwCursorPosition.Y - info.srWindow.Top);
  std::fclose(file);
  return 0;
}
