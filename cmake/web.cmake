# The web platform: its sources, and the link of a module for the page and the node runner.
set(NEWTON_PLATFORM_SOURCES
  src/platform/web/call_chain.cpp
  src/platform/web/captured_stack.cpp
  src/platform/web/fault_handler.cpp
  src/platform/web/main_routine_call.cpp
  src/platform/web/process_services.cpp
  src/platform/web/standard_console.cpp
  src/platform/web/web_key_input.cpp
  ${NEWTON_VT_SOURCES})

# Debug information in every object: the shipped module has it stripped, with its code
# unchanged, so that the report's module offsets resolve against the -g module beside it.
target_compile_options(newton_flags INTERFACE -g)

# The stack first, below the data: a stack run past its end leaves the memory (a trap the
# host maps to 202) instead of overwriting data.
set(NEWTON_WEB_STACK_SIZE 65536)
function(newton_web_module target)
  target_link_options(${target} PRIVATE
    -Wl,--stack-first -Wl,-z,stack-size=${NEWTON_WEB_STACK_SIZE}
    -Wl,--export=__stack_pointer -Wl,--export=__heap_base)
endfunction()

# The web tests' fault probe: the program's start-up with the probe's main routine
# (web/test/fault_probe.cpp) in place of the dialogue.
add_executable(web_fault_probe ${CMAKE_SOURCE_DIR}/src/main.cpp
  ${CMAKE_SOURCE_DIR}/web/test/fault_probe.cpp)
target_link_libraries(web_fault_probe PRIVATE newton_core)
target_compile_options(web_fault_probe PRIVATE -fno-exceptions)
newton_web_module(web_fault_probe)
