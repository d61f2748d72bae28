# The fuzz targets of a test folder, in both builds (included by the folder's fuzz/CMakeLists.txt):
# - with LUMORA_FUZZ (clang): lumora_fuzz_target() makes each a libFuzzer program, run by the run
#   scripts (tests/files/fuzz/run-fuzz-target.sh);
# - in the plain and the sanitizer build: lumora_fuzz_replay() compiles every target of the folder
#   into one program that feeds each of them every input its <target>.inputs file names (its seed
#   corpus and the findings kept as fixtures), registered as the test of that name. A target that
#   no longer builds, or an input that crashes one, fails the suite.
set(LUMORA_FUZZ_REPLAY_DIR ${CMAKE_CURRENT_LIST_DIR})

set(LUMORA_FUZZ_FLAGS -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize=vptr
    -fno-sanitize-recover=undefined)

# lumora_fuzz_target(name [SOURCES f...] [LIBS l...] [NO_LIBRARY]): <name>.cpp of this folder
# as a libFuzzer program. It links the whole library compiled with the fuzzer's instrumentation
# (lumora_fuzz_objects, tests/files/fuzz) unless NO_LIBRARY says that its SOURCES and LIBS are all
# it needs.
function(lumora_fuzz_target name)
  cmake_parse_arguments(T "NO_LIBRARY" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${name}.cpp ${T_SOURCES})
  set_target_properties(${name} PROPERTIES AUTOUIC OFF AUTORCC OFF)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${LUMORA_FUZZ_FLAGS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  if(NOT T_NO_LIBRARY)
    target_link_libraries(${name} PRIVATE lumora_fuzz_objects)
  endif()
  target_link_libraries(${name} PRIVATE ${T_LIBS})
endfunction()

# lumora_fuzz_replay(program TARGETS name... [LIBS l...]): the replay program of this folder's
# fuzz targets over the plain library, and its test.
function(lumora_fuzz_replay program)
  cmake_parse_arguments(R "" "" "TARGETS;LIBS" ${ARGN})
  set(declarations "")
  set(rows "")
  set(objects "")
  foreach(target IN LISTS R_TARGETS)
    # Each target's entry points under names of its own, so that all live in one program.
    add_library(${program}_${target} OBJECT ${target}.cpp)
    lumora_test_settings(${program}_${target})
    target_include_directories(${program}_${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${program}_${target} PRIVATE ${R_LIBS})
    target_compile_definitions(${program}_${target} PRIVATE
      LLVMFuzzerTestOneInput=${target}_TestOneInput LLVMFuzzerInitialize=${target}_Initialize
      LUMORA_FUZZ_REPLAY)
    list(APPEND objects ${program}_${target})
    string(APPEND declarations
      "extern \"C\" int ${target}_TestOneInput(const uint8_t *, size_t);\n"
      "extern \"C\" __attribute__((weak)) int ${target}_Initialize(int *, char ***);\n")
    string(APPEND rows
      "    {\"${target}\", ${target}_Initialize, ${target}_TestOneInput,\n"
      "     \"${CMAKE_CURRENT_SOURCE_DIR}/${target}.inputs\"},\n")
  endforeach()
  set(table ${CMAKE_CURRENT_BINARY_DIR}/${program}_targets.cpp)
  file(CONFIGURE OUTPUT ${table} CONTENT
"// Made by lumora_fuzz_replay(): the fuzz targets of ${program}.
#include \"fuzzreplay.h\"

${declarations}
const std::vector<FuzzReplay::Target> &FuzzReplay::targets()
{
    static const std::vector<Target> all = {
${rows}    };
    return all;
}
" @ONLY)
  # The replay's own main and table, then one program of objects (and its sanitized twin, which
  # the sanitized run starts in its place).
  add_library(${program}_main OBJECT ${LUMORA_FUZZ_REPLAY_DIR}/fuzzreplaymain.cpp
    ${LUMORA_FUZZ_REPLAY_DIR}/fuzzreplay.h ${table})
  lumora_test_settings(${program}_main)
  target_include_directories(${program}_main PRIVATE ${LUMORA_FUZZ_REPLAY_DIR})
  target_compile_definitions(${program}_main PRIVATE LUMORA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  set(sources $<TARGET_OBJECTS:${program}_main>)
  foreach(object IN LISTS objects)
    list(APPEND sources $<TARGET_OBJECTS:${object}>)
  endforeach()
  lumora_twin_program(${program} READERS SOURCES ${sources}
    LIBS Qt5::Test lumora_testsupport ${R_LIBS})
  # No test name in front of the arguments: they name fuzz targets.
  add_test(NAME ${program} COMMAND ${program})
  set_tests_properties(${program} PROPERTIES LABELS readers ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    ENVIRONMENT_MODIFICATION "OMP_THREAD_LIMIT=set:1")
  set_property(GLOBAL PROPERTY LUMORA_TEST_PROGRAM_${program} ${program})
endfunction()
