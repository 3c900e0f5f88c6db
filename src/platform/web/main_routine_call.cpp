// The start-up code's call of the main routine: the captured chain ends here.
#include "platform/main_routine.h"
#include "platform/web/captured_stack.h"

extern "C" __attribute__((noinline)) void RunMainRoutine(void (*routine)()) {
  platform::web::NoteMainRoutineBase();
  routine();
}
