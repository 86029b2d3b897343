# zelvora_subsystem(NAME [DEPENDS targets...])
# Makes the library zelvora_NAME from the sources of src/NAME.
set(CURSES_NEED_WIDE TRUE)
set(CURSES_NEED_NCURSES TRUE)
find_package(Curses REQUIRED)
set(ZELVORA_CURSES_LIBS ${CURSES_LIBRARIES})
set(ZELVORA_CURSES_INCLUDE ${CURSES_INCLUDE_DIRS})

function(zelvora_subsystem name)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${name}/*.cpp)
  if(sources)
    add_library(zelvora_${name} STATIC ${sources})
    set(scope PUBLIC)
  else()
    # A subsystem whose code has not been written yet.
    add_library(zelvora_${name} INTERFACE)
    set(scope INTERFACE)
  endif()
  target_include_directories(zelvora_${name} ${scope} ${PROJECT_SOURCE_DIR}/src)
  if(ARG_DEPENDS)
    target_link_libraries(zelvora_${name} ${scope} ${ARG_DEPENDS})
  endif()
endfunction()

# zelvora_test(NAME SOURCES... LIBS targets...)
function(zelvora_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} zelvora_test_support GTest::gtest GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS unit)
endfunction()

# The C++ runtime linked into the programs where the toolchain can: a
# program then starts without loading and relocating libstdc++ and libgcc,
# which costs time and resident memory at every start.
include(CheckLinkerFlag)
check_linker_flag(CXX "-static-libstdc++;-static-libgcc" ZELVORA_HAS_STATIC_RUNTIME)

# zelvora_dist_program(TARGET FILE_NAME): the built program copied into the
# distribution directory under FILE_NAME by the target TARGET_dist.
function(zelvora_dist_program target file_name)
  if(ZELVORA_HAS_STATIC_RUNTIME AND NOT ZELVORA_SANITIZE)
    target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc)
  endif()
  add_custom_command(
    OUTPUT ${ZELVORA_DIST_DIR}/${file_name}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${ZELVORA_DIST_DIR}
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:${target}> ${ZELVORA_DIST_DIR}/${file_name}
    DEPENDS ${target}
    VERBATIM)
  add_custom_target(${target}_dist ALL DEPENDS ${ZELVORA_DIST_DIR}/${file_name})
endfunction()
