// The in-memory cell device the screen tests, benchmarks and fuzzers draw on: operations
// that reach past the buffer's edges touch exactly the cells inside it.
#include "support/memory_device.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace console {
namespace {

TEST(MemoryDevice, StoresAndFillsOnlyTheCellsInsideTheBuffer) {
  struct Case {
    const char* name;
    int column, row;
    std::string bytes;
    std::string row_after;  // of the 5-column row 2, which starts as "....."
  };
  const Case cases[] = {
      {"inside", 2, 2, "ab", ".ab.."},
      {"cut on the right", 4, 2, "abcd", "...ab"},
      {"cut on the left", -1, 2, "abcde", "cde.."},
      {"wider than the row", 0, 2, "abcdefg", "bcdef"},
      {"wholly left", -9, 2, "abc", "....."},
      {"wholly right", 6, 2, "abc", "....."},
      {"row above", 1, 0, "abc", "....."},
      {"row below", 1, 4, "abc", "....."},
  };
  for (const Case& c : cases) {
    MemoryDevice device(5, 3);
    device.FillBuffer('.', 1);
    device.StoreBytes({c.column, c.row}, reinterpret_cast<const std::uint8_t*>(c.bytes.data()),
                      c.bytes.size());
    EXPECT_EQ(device.RowText(2), c.row_after) << "store " << c.name;
    EXPECT_EQ(device.RowText(1) + device.RowText(3), std::string(10, '.')) << "store " << c.name;

    // FillRow clips the same way, with blanks in the device's attribute.
    MemoryDevice filled(5, 3);
    filled.FillBuffer('.', 1);
    filled.FillRow(c.row, c.column, static_cast<int>(c.bytes.size()));
    std::string expected = c.row_after;
    for (char& b : expected)
      if (b != '.') b = ' ';
    EXPECT_EQ(filled.RowText(2), expected) << "fill " << c.name;
    for (int column = 1; column <= 5; ++column) {
      const Cell cell = filled.CellAt(column, 2);
      EXPECT_EQ(cell.attribute, cell.byte == ' ' ? MemoryDevice::kDefaultAttribute : 1)
          << "fill " << c.name << ", column " << column;
    }
  }
}

TEST(MemoryDevice, ScrollMovesTheWindowPartOfTheBufferOnly) {
  MemoryDevice device(4, 4);
  const char* rows[] = {"abcd", "efgh", "ijkl", "mnop"};
  for (int row = 1; row <= 4; ++row)
    device.StoreBytes({1, row}, reinterpret_cast<const std::uint8_t*>(rows[row - 1]), 4);

  device.ScrollUp(Window{2, 2, 3, 4});
  EXPECT_EQ(device.RowText(1), "abcd");
  EXPECT_EQ(device.RowText(2), "ejkh");
  EXPECT_EQ(device.RowText(3), "inol");
  EXPECT_EQ(device.RowText(4), "m  p");

  // A window reaching past the buffer scrolls the part of it inside.
  device.ScrollUp(Window{-3, 0, 9, 9});
  EXPECT_EQ(device.RowText(1), "ejkh");
  EXPECT_EQ(device.RowText(3), "m  p");
  EXPECT_EQ(device.RowText(4), "    ");

  // Full rows in the middle of the buffer (moved in one block): the rows above and below
  // the window stay.
  MemoryDevice tall(3, 5);
  const char* tall_rows[] = {"abc", "def", "ghi", "jkl", "mno"};
  for (int row = 1; row <= 5; ++row)
    tall.StoreBytes({1, row}, reinterpret_cast<const std::uint8_t*>(tall_rows[row - 1]), 3);
  tall.ScrollUp(Window{1, 2, 3, 4});
  const char* scrolled[] = {"abc", "ghi", "jkl", "   ", "mno"};
  for (int row = 1; row <= 5; ++row) EXPECT_EQ(tall.RowText(row), scrolled[row - 1]) << row;
}

}  // namespace
}  // namespace console
