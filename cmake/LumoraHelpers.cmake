# Small helpers shared by every folder's CMakeLists.txt.

# lumora_folder_sources([EXCLUDE f...]): every .cpp/.h/.qrc/.ui of this folder and its
# subfolders goes into the library, so that adding a file needs no edit here; *_linux.cpp
# only on Linux. The .cpp files of a folder are compiled together, a few at a time.
function(lumora_folder_sources)
  cmake_parse_arguments(F "" "" "EXCLUDE" ${ARGN})
  file(GLOB_RECURSE files CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
    *.cpp *.h *.qrc *.ui)
  foreach(ex IN LISTS F_EXCLUDE)
    list(REMOVE_ITEM files ${ex})
  endforeach()
  # A platform layer's Linux side; another system brings files of its own.
  if(NOT CMAKE_SYSTEM_NAME STREQUAL "Linux")
    list(FILTER files EXCLUDE REGEX "_linux\\.cpp$")
  endif()
  list(TRANSFORM files PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
  lumora_unity_groups(${files})
  target_sources(lumora PRIVATE ${files})
endfunction()

# lumora_folder_needs([QT module...] [ZLIB] [OPENSSL] [LIBXML2] [TESSERACT] [VLC]): what this folder's own
# sources include beyond Core, Gui and Widgets, found here and linked into the library. Found
# GLOBAL, so the tests and fuzz targets of the folder can name the same targets.
function(lumora_folder_needs)
  cmake_parse_arguments(N "ZLIB;OPENSSL;LIBXML2;TESSERACT;VLC" "" "QT" ${ARGN})
  set(libs)
  if(N_QT)
    find_package(Qt5 5.15 REQUIRED COMPONENTS ${N_QT} GLOBAL)
    foreach(module IN LISTS N_QT)
      list(APPEND libs Qt5::${module})
    endforeach()
  endif()
  if(N_ZLIB)
    find_package(ZLIB REQUIRED GLOBAL)
    list(APPEND libs ZLIB::ZLIB)
  endif()
  if(N_OPENSSL)
    find_package(OpenSSL REQUIRED COMPONENTS Crypto GLOBAL)
    list(APPEND libs OpenSSL::Crypto)
  endif()
  if(N_LIBXML2)
    find_package(LibXml2 REQUIRED GLOBAL)
    list(APPEND libs LibXml2::LibXml2)
  endif()
  if(N_TESSERACT)
    # Only its headers: the library is loaded by name when text is first read, not with the
    # program (recognition/engine/tesseractlibrary.cpp).
    find_package(PkgConfig REQUIRED)
    pkg_check_modules(TESSERACT REQUIRED tesseract)
    string(REGEX MATCH "^[0-9]+" tesseract_major "${TESSERACT_VERSION}")
    target_include_directories(lumora PUBLIC ${TESSERACT_INCLUDE_DIRS})
    target_compile_definitions(lumora PRIVATE
      LUMORA_TESSERACT_LIBRARY="libtesseract.so.${tesseract_major}")
    list(APPEND libs ${CMAKE_DL_LIBS})
  endif()
  if(N_VLC)
    find_package(PkgConfig REQUIRED)
    pkg_check_modules(LIBVLC REQUIRED IMPORTED_TARGET GLOBAL libvlc)
    list(APPEND libs PkgConfig::LIBVLC)
  endif()
  target_link_libraries(lumora PUBLIC ${libs})
endfunction()

# lumora_folder_tests([XVFB name...] [SCREEN name WxH ...] [PROGRAMS name...] [TIMEOUT name seconds ...]
# [LIBS fixtures...] [SEPARATE name...]): every tst_*.cpp of this folder is one test of CTest, named
# after its file. All of them are linked into one program of the folder, tests_<folder path below
# tests, "/" as "_">, which runs the test its first argument names (tests/support/testmain.h);
# the names under SEPARATE get a program of their own (a test that must be the only one of its
# program file, as one that ends processes by their program's path). The names under XVFB need
# a real X server, those under SCREEN one whose screen has that size. The names under PROGRAMS
# start the real program (LUMORA_PROGRAM names it): they wait for it to be built, get 240 s unless
# TIMEOUT says otherwise and carry the label "program". The tests of a folder in
# LUMORA_SANITIZED_TESTS, or those named under READERS, carry the label "readers": they run once
# more against the sanitized library (the program tests never do).
# Other .cpp files of the folder are shared fixtures, compiled once into
# lumora_fixtures_<folder path below tests, "/" as "_">, with their folder on the include path;
# LIBS adds the fixtures of other folders. Fixtures for every folder live in tests/support
# (IsolatedFolders, MessageCapture).
function(lumora_folder_tests)
  cmake_parse_arguments(F "" "" "XVFB;SCREEN;PROGRAMS;TIMEOUT;LIBS;SEPARATE;READERS" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp)
  file(GLOB all CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  file(RELATIVE_PATH path ${PROJECT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  string(REPLACE "/" "_" folder ${path})
  set(fixtures ${all})
  if(tests)
    list(REMOVE_ITEM fixtures ${tests})
  endif()
  set(compiled ${fixtures})
  list(FILTER compiled INCLUDE REGEX "\\.cpp$")
  set(libraries ${F_LIBS})
  if(compiled)
    # Objects, not a static library: a fixture's static constructors run in every program.
    add_library(lumora_fixtures_${folder} OBJECT ${fixtures})
    lumora_test_settings(lumora_fixtures_${folder})
    target_include_directories(lumora_fixtures_${folder} INTERFACE ${CMAKE_CURRENT_SOURCE_DIR})
    list(PREPEND libraries lumora_fixtures_${folder})
  endif()
  if(NOT tests)
    return()
  endif()
  set(readers FALSE)
  set(readers_flag)
  foreach(sanitized IN LISTS LUMORA_SANITIZED_TESTS)
    if(path STREQUAL sanitized OR path MATCHES "^${sanitized}/")
      set(readers TRUE)
    endif()
  endforeach()
  if(readers OR F_READERS)
    set(readers_flag READERS)
  endif()

  set(merged)
  foreach(src IN LISTS tests)
    get_filename_component(name ${src} NAME_WE)
    if(name IN_LIST F_SEPARATE)
      lumora_test_program(${name} ${src} ${readers_flag} ${libraries})
      set(program_${name} ${name})
    else()
      list(APPEND merged ${src})
      set(program_${name} tests_${folder})
    endif()
  endforeach()
  if(merged)
    lumora_test_program(tests_${folder} "${merged}" ${readers_flag} ${libraries})
  endif()

  foreach(src IN LISTS tests)
    get_filename_component(name ${src} NAME_WE)
    set(program FALSE)
    if(name IN_LIST F_PROGRAMS)
      set(program TRUE)
      set_property(SOURCE ${src} APPEND PROPERTY COMPILE_DEFINITIONS
        LUMORA_PROGRAM="$<TARGET_FILE:lumorateacher>")
      add_dependencies(${program_${name}} lumorateacher)
    endif()
    set(extra)
    if(name IN_LIST F_XVFB)
      list(APPEND extra XVFB)
    endif()
    list(FIND F_SCREEN ${name} at)
    if(at GREATER -1)
      math(EXPR at "${at} + 1")
      list(GET F_SCREEN ${at} size)
      list(APPEND extra XVFB SCREEN ${size})
    endif()
    list(FIND F_TIMEOUT ${name} at)
    if(at GREATER -1)
      math(EXPR at "${at} + 1")
      list(GET F_TIMEOUT ${at} seconds)
      list(APPEND extra TIMEOUT ${seconds})
    elseif(program)
      list(APPEND extra TIMEOUT 240)
    endif()
    set(labels)
    if(program)
      list(APPEND labels program)
    endif()
    if((readers OR name IN_LIST F_READERS) AND NOT program)
      list(APPEND labels readers)
    endif()
    if(labels)
      list(APPEND extra LABELS ${labels})
    endif()
    lumora_add_test(${name} PROGRAM ${program_${name}} ${extra})
  endforeach()
endfunction()

# lumora_test_program(target sources [READERS] libraries...): a program of test sources, with the
# fixtures named and the shared main of tests/support. READERS, with LUMORA_SANITIZED_LIBRARY, links
# the same objects a second time into <target>_sanitized, which loads build/sanitized/liblumora.so
# and carries the sanitizers' runtimes: the test main starts it instead in the sanitized run.
function(lumora_test_program target sources)
  set(libraries ${ARGN})
  set(readers)
  if("READERS" IN_LIST libraries)
    set(readers READERS)
    list(REMOVE_ITEM libraries READERS)
  endif()
  add_library(${target}_objects OBJECT ${sources})
  lumora_test_settings(${target}_objects)
  target_link_libraries(${target}_objects PRIVATE ${libraries})
  set_target_properties(${target}_objects PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${LUMORA_TEST_UNITY_SIZE})
  lumora_twin_program(${target} ${readers}
    SOURCES $<TARGET_OBJECTS:${target}_objects> $<TARGET_OBJECTS:lumora_testmain>
    LIBS Qt5::Test lumora_testsupport ${libraries})
endfunction()

# lumora_twin_program(target [READERS] SOURCES s... LIBS l...): a program of the tests over the
# library; with READERS and LUMORA_SANITIZED_LIBRARY also <target>_sanitized of the same sources,
# linked with the sanitizers' runtimes, whose only library folder is that of build/sanitized.
function(lumora_twin_program target)
  cmake_parse_arguments(P "READERS" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${target} ${P_SOURCES})
  target_link_libraries(${target} PRIVATE lumora ${P_LIBS})
  set_target_properties(${target} PROPERTIES BUILD_RPATH "$<TARGET_FILE_DIR:lumora>")
  if(P_READERS AND LUMORA_SANITIZED_LIBRARY)
    add_executable(${target}_sanitized ${P_SOURCES})
    target_link_libraries(${target}_sanitized PRIVATE lumora ${P_LIBS})
    # Linked against the plain library, whose interface is the same.
    set_target_properties(${target}_sanitized PROPERTIES SKIP_BUILD_RPATH ON)
    target_link_options(${target}_sanitized PRIVATE -fsanitize=address,undefined,float-cast-overflow
      "-Wl,-rpath,$<TARGET_FILE_DIR:lumora_sanitized>")
    add_dependencies(${target}_sanitized lumora_sanitized)
    add_dependencies(${target} ${target}_sanitized)
  endif()
  # Sources made of objects have nothing for moc, uic or rcc.
  if(P_SOURCES MATCHES "^\\$<TARGET_OBJECTS:")
    set_target_properties(${target} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
    if(TARGET ${target}_sanitized)
      set_target_properties(${target}_sanitized PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
    endif()
  endif()
endfunction()

# lumora_test_command(variable name): the command that runs the test of that name (for a test
# of the same program under other conditions).
function(lumora_test_command variable name)
  get_property(program GLOBAL PROPERTY LUMORA_TEST_PROGRAM_${name})
  if(NOT program)
    message(FATAL_ERROR "lumora_test_command: no test ${name}")
  endif()
  set(${variable} $<TARGET_FILE:${program}> ${name} PARENT_SCOPE)
endfunction()

# lumora_test_variant(name FROM test ENVIRONMENT values...): the test once more, with the
# environment given; it carries the labels of the test it repeats.
function(lumora_test_variant name)
  cmake_parse_arguments(V "" "FROM" "ENVIRONMENT" ${ARGN})
  lumora_test_command(command ${V_FROM})
  add_test(NAME ${name} COMMAND ${command})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${V_ENVIRONMENT}")
  get_test_property(${V_FROM} LABELS labels)
  if(labels)
    set_tests_properties(${name} PROPERTIES LABELS "${labels}")
  endif()
  get_property(program GLOBAL PROPERTY LUMORA_TEST_PROGRAM_${V_FROM})
  set_property(GLOBAL PROPERTY LUMORA_TEST_PROGRAM_${name} ${program})
endfunction()

# Precompiled Qt headers: only the headers the code really uses; the umbrella
# <QtWidgets> made the build slower.
function(lumora_precompile_qt target)
  target_precompile_headers(${target} PRIVATE
    <QObject> <QString> <QStringList> <QList> <QVector> <QHash> <QMap> <QVariant>
    <QByteArray> <QDebug> <QPointer> <QTimer> <QFile> <QDir> <QFileInfo> <QSettings>
    <QColor> <QPen> <QBrush> <QPainter> <QPainterPath> <QPixmap> <QImage> <QRectF>
    <QWidget> <QGraphicsItem> <QGraphicsScene>)
endfunction()

# What every compiled test source gets: the library, Qt Test and the shared fixtures, its
# folder's data paths, and the precompiled Qt and Qt Test headers of tests/support.
function(lumora_test_settings target)
  target_link_libraries(${target} PRIVATE lumora Qt5::Test lumora_testsupport)
  target_compile_definitions(${target} PRIVATE
    TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data"
    TESTS_SOURCE_DIR="${PROJECT_SOURCE_DIR}/tests"
    TEST_BINARY_DIR="${CMAKE_CURRENT_BINARY_DIR}")
  target_precompile_headers(${target} REUSE_FROM lumora_testsupport)
  # Test code need not be fast, only quick to build: the library keeps its own flags.
  target_compile_options(${target} PRIVATE ${LUMORA_TEST_FLAGS})
endfunction()

# lumora_add_test(name PROGRAM target [XVFB [SCREEN WxH]] [LABELS l...] [TIMEOUT s]): the test of
# that name, run by the test program given. XVFB runs it under a real X server, 1280x800 unless
# SCREEN says otherwise.
function(lumora_add_test name)
  cmake_parse_arguments(T "XVFB" "PROGRAM;TIMEOUT;SCREEN" "LABELS" ${ARGN})
  set_property(GLOBAL PROPERTY LUMORA_TEST_PROGRAM_${name} ${T_PROGRAM})
  if(T_XVFB)
    if(NOT T_SCREEN)
      set(T_SCREEN 1280x800)
    endif()
    add_test(NAME ${name} COMMAND xvfb-run -a -s "-screen 0 ${T_SCREEN}x24" $<TARGET_FILE:${T_PROGRAM}> ${name})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=xcb")
  else()
    add_test(NAME ${name} COMMAND ${T_PROGRAM} ${name})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  endif()
  # Tesseract's OpenMP threads, one set per test program that reads ink or pictures, spin against
  # each other when the suite runs in parallel, until readings overrun their deadline: one each.
  set_tests_properties(${name} PROPERTIES ENVIRONMENT_MODIFICATION "OMP_THREAD_LIMIT=set:1")
  if(T_LABELS)
    set_tests_properties(${name} PROPERTIES LABELS "${T_LABELS}")
  endif()
  if(T_TIMEOUT)
    set_tests_properties(${name} PROPERTIES TIMEOUT ${T_TIMEOUT})
    # Qt Test stops a test function after 300 s of its own; a test given longer needs it as well,
    # or a loaded machine ends a slow row before the test's own limit.
    math(EXPR function_ms "${T_TIMEOUT} * 1000")
    set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT_MODIFICATION
                 "QTEST_FUNCTION_TIMEOUT=set:${function_ms}")
  endif()
endfunction()

# lumora_add_bench(name SOURCES f...): a Google Benchmark program (not a test).
function(lumora_add_bench name)
  cmake_parse_arguments(B "" "" "SOURCES" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE lumora benchmark::benchmark)
  set_target_properties(${name} PROPERTIES BUILD_RPATH "$<TARGET_FILE_DIR:lumora>")
endfunction()

# lumora_header_check(): every header of the library compiled on its own, without the
# precompiled header, so that none works only thanks to what another header or the PCH
# brought in. One generated source per header, compiled with the build (a header that does not
# compile alone stops it); the test "headers_compile_alone" compiles whatever changed since.
function(lumora_header_check)
  get_property(sources GLOBAL PROPERTY LUMORA_LIBRARY_SOURCES)
  list(FILTER sources INCLUDE REGEX "\\.h$")
  set(generated)
  foreach(header IN LISTS sources)
    file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${header})
    set(unit ${CMAKE_BINARY_DIR}/headercheck/${relative}.cpp)
    file(CONFIGURE OUTPUT ${unit} CONTENT "#include \"${relative}\"\n" @ONLY)
    list(APPEND generated ${unit})
  endforeach()
  add_library(lumora_headercheck OBJECT ${generated})
  set_target_properties(lumora_headercheck PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
  target_include_directories(lumora_headercheck PRIVATE $<TARGET_PROPERTY:lumora,INCLUDE_DIRECTORIES>)
  target_compile_definitions(lumora_headercheck PRIVATE
    $<TARGET_PROPERTY:lumora,COMPILE_DEFINITIONS>
    $<TARGET_PROPERTY:lumora,INTERFACE_COMPILE_DEFINITIONS>)
  target_link_libraries(lumora_headercheck PRIVATE $<TARGET_PROPERTY:lumora,LINK_LIBRARIES>)
  # Declarations only: no optimiser, no debug information.
  target_compile_options(lumora_headercheck PRIVATE -O0 -g0)
  add_test(NAME headers_compile_alone
    COMMAND ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} --target lumora_headercheck --parallel 2)
endfunction()
