# One static library per source folder.
#
#   x_folder_library(NAME <target> [SUBDIRS <dir>...] [DEPS <target>...]
#                    [TEST_DEPS <target>...] [TEST_PROPERTIES <name> <value>...])
#
# Every *.cpp of the folder (and of the listed sub-folders) that is not a test
# goes into the library; every *_test.cpp goes into one GoogleTest program,
# <target>_tests, whose cases CTest discovers. Adding a source file therefore
# never means editing a CMakeLists.txt.
function(x_folder_library)
  cmake_parse_arguments(X "" "NAME" "SUBDIRS;DEPS;TEST_DEPS;TEST_PROPERTIES" ${ARGN})
  set(dirs ${CMAKE_CURRENT_SOURCE_DIR})
  # A listed sub-folder that does not exist yet is passed over, so a folder
  # can name the sub-folders its later work adds.
  foreach(sub IN LISTS X_SUBDIRS)
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${sub})
      list(APPEND dirs ${CMAKE_CURRENT_SOURCE_DIR}/${sub})
    endif()
  endforeach()

  set(sources)
  set(tests)
  foreach(dir IN LISTS dirs)
    file(GLOB found CONFIGURE_DEPENDS ${dir}/*.cpp)
    foreach(f IN LISTS found)
      if(f MATCHES "_test\\.cpp$")
        list(APPEND tests ${f})
      else()
        list(APPEND sources ${f})
      endif()
    endforeach()
  endforeach()

  if(NOT sources)
    message(STATUS "${X_NAME}: no sources yet")
    return()
  endif()

  add_library(${X_NAME} STATIC ${sources})
  target_include_directories(${X_NAME} PUBLIC ${dirs})
  set(deps)
  foreach(d IN LISTS X_DEPS)
    if(TARGET ${d} OR d MATCHES "::")
      list(APPEND deps ${d})
    endif()
  endforeach()
  target_link_libraries(${X_NAME} PUBLIC ${deps})

  if(tests)
    add_executable(${X_NAME}_tests ${tests})
    target_link_libraries(${X_NAME}_tests PRIVATE ${X_NAME} ${X_TEST_DEPS} GTest::gtest_main GTest::gmock)
    set(properties)
    if(X_TEST_PROPERTIES)
      set(properties PROPERTIES ${X_TEST_PROPERTIES})
    endif()
    gtest_discover_tests(${X_NAME}_tests DISCOVERY_MODE PRE_TEST
                         WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR} ${properties})
  endif()
endfunction()

# The handheld twin of a folder library: the same sources compiled with
# X_HANDHELD into <target>_handheld, over the handheld build of the base
# library instead of the desktop one. The twins are the read-only side of the
# card: their write paths raise XException.
#
#   x_handheld_twin(<target> DEPS <target>...)
#
# DEPS names the twin's own dependencies (other twins, xcommon_handheld,
# rijndael, md5); they may be defined later in the configure run.
function(x_handheld_twin target)
  cmake_parse_arguments(X "" "" "DEPS" ${ARGN})
  if(NOT TARGET ${target})
    return()
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "_test\\.cpp$")
  add_library(${target}_handheld STATIC ${sources})
  target_compile_definitions(${target}_handheld PUBLIC X_HANDHELD)
  target_include_directories(${target}_handheld PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${target}_handheld PUBLIC ${X_DEPS})
endfunction()
