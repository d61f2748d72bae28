# How the one library is compiled: its sources in unity groups of a folder each, as two object
# libraries (the readers of outside input, and the rest) that make liblumora.so; with
# LUMORA_SANITIZED_LIBRARY also build/sanitized/liblumora.so, the same library with the readers
# compiled under AddressSanitizer and UBSan. The tests load it instead of the plain one when run
# with LUMORA_SANITIZED_RUN=1 (tests/support/testmain.cpp).

# Sources compiled as one unit at most: on a machine of many cores a folder still builds in
# parallel, and a unit's memory stays small.
set(LUMORA_UNITY_SIZE 16 CACHE STRING "Sources of a folder compiled as one unit at most")

# lumora_unity_groups(files...): the .cpp files of one folder (absolute paths, sorted) get unity
# groups of at most LUMORA_UNITY_SIZE files, named after their folder.
function(lumora_unity_groups)
  set(by_folder)
  foreach(file IN LISTS ARGN)
    if(NOT file MATCHES "\\.cpp$")
      continue()
    endif()
    get_filename_component(folder ${file} DIRECTORY)
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${folder})
    string(MAKE_C_IDENTIFIER "${folder}" key)
    if(NOT DEFINED files_${key})
      list(APPEND by_folder ${key})
      set(name_${key} ${folder})
    endif()
    list(APPEND files_${key} ${file})
  endforeach()
  foreach(key IN LISTS by_folder)
    set(index 0)
    set(count 0)
    foreach(file IN LISTS files_${key})
      if(count EQUAL LUMORA_UNITY_SIZE)
        math(EXPR index "${index} + 1")
        set(count 0)
      endif()
      set_source_files_properties(${file} DIRECTORY ${PROJECT_SOURCE_DIR}
        PROPERTIES UNITY_GROUP "${key}_${index}")
      math(EXPR count "${count} + 1")
    endforeach()
  endforeach()
endfunction()

# An object library of some of the library's sources, compiled as the library is.
function(lumora_library_part name)
  add_library(${name} OBJECT ${ARGN})
  foreach(property INCLUDE_DIRECTORIES COMPILE_DEFINITIONS COMPILE_OPTIONS LINK_LIBRARIES)
    get_target_property(value lumora ${property})
    if(value)
      set_property(TARGET ${name} PROPERTY ${property} "${value}")
    endif()
  endforeach()
  get_target_property(depends lumora MANUALLY_ADDED_DEPENDENCIES)
  if(depends)
    add_dependencies(${name} ${depends})
  endif()
  set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
endfunction()

# Called once every folder has added its sources to lumora: moves them into the parts.
function(lumora_build_library)
  get_target_property(sources lumora SOURCES)
  set_property(GLOBAL PROPERTY LUMORA_LIBRARY_SOURCES "${sources}")
  set(readers)
  foreach(folder IN LISTS LUMORA_SANITIZED_FOLDERS)
    set(inside ${sources})
    list(FILTER inside INCLUDE REGEX "^${PROJECT_SOURCE_DIR}/${folder}/")
    list(APPEND readers ${inside})
  endforeach()
  set(rest ${sources})
  if(readers)
    list(REMOVE_ITEM rest ${readers})
  endif()

  lumora_library_part(lumora_common ${rest})
  lumora_precompile_qt(lumora_common)
  lumora_library_part(lumora_readers ${readers})
  target_precompile_headers(lumora_readers REUSE_FROM lumora_common)

  # The shared library itself holds only the parts' objects.
  set(empty ${CMAKE_BINARY_DIR}/lumora_parts.cpp)
  file(CONFIGURE OUTPUT ${empty} CONTENT "// liblumora is made of the objects of its parts.\n")
  set_property(TARGET lumora PROPERTY SOURCES ${empty})
  set_target_properties(lumora PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
  target_sources(lumora PRIVATE $<TARGET_OBJECTS:lumora_common> $<TARGET_OBJECTS:lumora_readers>)

  if(LUMORA_SANITIZED_LIBRARY)
    # Float-to-int overflow is named: GCC leaves it out of "undefined". The objects of the rest
    # are the plain library's own.
    set(flags -fsanitize=address,undefined,float-cast-overflow -fno-sanitize=vptr
      -fno-sanitize-recover=all -fno-omit-frame-pointer)
    lumora_library_part(lumora_readers_sanitized ${readers})
    # -O1, as sanitizers are usually run: the findings are the same, the build quicker.
    target_compile_options(lumora_readers_sanitized PRIVATE ${flags} -O1 -g1)
    add_library(lumora_sanitized SHARED ${empty})
    set_target_properties(lumora_sanitized PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF
      OUTPUT_NAME lumora LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/sanitized)
    get_target_property(libraries lumora LINK_LIBRARIES)
    target_link_libraries(lumora_sanitized PRIVATE ${libraries})
    target_link_options(lumora_sanitized PRIVATE -fsanitize=address,undefined,float-cast-overflow)
    target_sources(lumora_sanitized PRIVATE
      $<TARGET_OBJECTS:lumora_common> $<TARGET_OBJECTS:lumora_readers_sanitized>)
  endif()
endfunction()
