// The whole program through pipes: transcripts byte for byte.
#include <gtest/gtest.h>

#include "support/run_program.h"

namespace {

using testing_support::RunProgram;

TEST(Transcript, ExampleRunIsExact) {
  // The first four lines answer the value prompts and the empty fifth answers the closing one.
  // Each line's \n is echoed as \r\n, so the line end after the closing prompt is the echo of that
  // empty line.
  const auto run = RunProgram("1\n1\n0.5\n3\n\n");
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.output,
            "Введите следующие значения:\r\n"
            "     x  = 1\r\n"
            " aNach  = 1\r\n"
            " da_shag= 0.5\r\n"
            " аN= 3\r\n"
            "Результат вычисления по Ньютону: b= 1.31597377779629E+000\r\n"
            "a= 1.00000000000000E+000   y= 2.32249570159024E+000\r\n"
            "a= 1.50000000000000E+000   y= 2.82249570159024E+000\r\n"
            "a= 2.00000000000000E+000   y= 3.32249570159024E+000\r\n"
            " Для выхода из программы нажмите клавишу Enter\r\n");
}

}  // namespace
