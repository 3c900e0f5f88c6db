# On the x87 builds: the check, over the disassembly of the built program, that every x87
# fault arrives while the frame of the routine that raised it is in place (so that the
# report names every active routine, as the software arithmetic's does).
if(NEWTON_ARITHMETIC STREQUAL "x87")
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  if(NOT CMAKE_OBJDUMP)
    message(FATAL_ERROR "the x87 fault frame check needs objdump (Debian package binutils)")
  endif()
  add_test(NAME x87_faults_arrive_in_their_frames
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/fault_frame_check.py ${CMAKE_OBJDUMP}
      $<TARGET_FILE:newton-calc> $<TARGET_FILE:newton_core> $<TARGET_OBJECTS:newton-calc>)
endif()
