/* The least a process can do to answer the example session: read its input to the end and
 * write the bytes newton-calc writes for it (in the C locale). The whole-process benchmark
 * compares newton-calc's wall time and peak memory with this program's. */
#include <unistd.h>

static const char kTranscript[] =
    "Введите следующие значения:\r\n"
    "     x  = 1\r\n"
    " aNach  = 1\r\n"
    " da_shag= 0.5\r\n"
    " аN= 3\r\n"
    "Результат вычисления по Ньютону: b= 1.31597377779629E+000\r\n"
    "a= 1.00000000000000E+000   y= 2.32249570159024E+000\r\n"
    "a= 1.50000000000000E+000   y= 2.82249570159024E+000\r\n"
    "a= 2.00000000000000E+000   y= 3.32249570159024E+000\r\n"
    " Для выхода из программы нажмите клавишу Enter\r\n";

int main(void) {
  char input[4096];
  while (read(0, input, sizeof input) > 0) {
  }
  return write(1, kTranscript, sizeof kTranscript - 1) == (ssize_t)(sizeof kTranscript - 1) ? 0 : 1;
}
