# On the x87 builds: the check, over the disassembly of the built program, that every x87
# fault arrives while the frame of the routine that raised it is in place (so that the
# report names every active routine, as the software arithmetic's does). Not on a sanitized
# build, whose checks call into the sanitizer's run-time between any two operations.
if(NEWTON_ARITHMETIC STREQUAL "x87" AND NOT NEWTON_SANITIZE)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  if(NOT CMAKE_OBJDUMP)
    message(FATAL_ERROR "the x87 fault frame check needs objdump (Debian package binutils)")
  endif()
  add_test(NAME x87_faults_arrive_in_their_frames
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/fault_frame_check.py ${CMAKE_OBJDUMP}
      $<TARGET_FILE:newton-calc> $<TARGET_FILE:newton_core> $<TARGET_OBJECTS:newton-calc>)
  set_tests_properties(x87_faults_arrive_in_their_frames PROPERTIES LABELS program)
  # The check itself, on small listings of the faults it must find.
  add_test(NAME x87_fault_frame_check_finds_the_faults
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/fault_frame_check_test.py)
  set_tests_properties(x87_fault_frame_check_finds_the_faults PROPERTIES LABELS unit)
endif()

# On x86-64 Linux: the same program on the software arithmetic, built beside the x87 one from
# the same sources with the same flags, so that the tests compare the two programs' reports
# on one machine.
if(NEWTON_ARITHMETIC STREQUAL "x87" AND NOT WIN32 AND TARGET newton_program_tests)
  get_target_property(soft_core_sources newton_core SOURCES)
  list(FILTER soft_core_sources EXCLUDE REGEX "/src/arith/x87/")
  file(GLOB_RECURSE soft_arithmetic_sources CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/src/arith/soft/*.cpp)
  list(APPEND soft_core_sources ${soft_arithmetic_sources})
  list(REMOVE_DUPLICATES soft_core_sources)
  add_library(newton_core_soft STATIC EXCLUDE_FROM_ALL ${soft_core_sources})
  target_include_directories(newton_core_soft PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(newton_core_soft PUBLIC newton_flags)
  target_compile_definitions(newton_core_soft PUBLIC NEWTON_SOFT_EXTENDED)
  target_compile_options(newton_core_soft PUBLIC -fno-tree-slp-vectorize)
  get_target_property(core_options newton_core COMPILE_OPTIONS)
  target_compile_options(newton_core_soft PRIVATE ${core_options})

  add_executable(newton-calc-soft EXCLUDE_FROM_ALL ${CMAKE_SOURCE_DIR}/src/main.cpp)
  target_link_libraries(newton-calc-soft PRIVATE newton_core_soft)
  foreach(property COMPILE_OPTIONS LINK_OPTIONS LINK_DEPENDS)
    get_target_property(value newton-calc ${property})
    if(value)
      set_property(TARGET newton-calc-soft PROPERTY ${property} ${value})
    endif()
  endforeach()
  add_dependencies(newton_program_tests newton-calc-soft)
  target_compile_definitions(newton_program_tests PRIVATE
    NEWTON_CALC_SOFT_BINARY="$<TARGET_FILE:newton-calc-soft>")
endif()
