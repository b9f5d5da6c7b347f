# The host program: its portable logic, its main window on a real X display (with a stand-in
# application library), and the Windows-only files checked with the MinGW-w64 tools.
find_package(PkgConfig REQUIRED)
if(NOT TARGET PkgConfig::XCB)
  pkg_check_modules(XCB REQUIRED IMPORTED_TARGET xcb)
endif()

mirvale_add_test(NAME host_logic_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/host_logic_test.cpp
    LIBS mirvale_host)

# Stand-ins for the application library, loaded by the host from a test's data folder.
add_library(host_stub_app MODULE ${CMAKE_CURRENT_LIST_DIR}/host_stub_app.cpp)
target_link_libraries(host_stub_app PRIVATE Qt6::Quick)
add_library(host_stub_noentry MODULE ${CMAKE_CURRENT_LIST_DIR}/host_stub_noentry.cpp)
target_link_libraries(host_stub_noentry PRIVATE Qt6::Core)
set_target_properties(host_stub_app host_stub_noentry PROPERTIES
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)

mirvale_add_test(NAME host_window_test DISPLAY xvfb
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/host_window_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/../e2e/x11_probe.cpp ${CMAKE_CURRENT_LIST_DIR}/../e2e/x11_probe.h
    LIBS mirvale_host PkgConfig::XCB)
target_include_directories(host_window_test PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../e2e)
target_compile_definitions(host_window_test PRIVATE
    HOST_STUB_APP="$<TARGET_FILE:host_stub_app>" HOST_STUB_NOENTRY="$<TARGET_FILE:host_stub_noentry>")
add_dependencies(host_window_test host_stub_app host_stub_noentry)
# It reads its window's pixels off the shared display, where another test's window may lie on top.
set_tests_properties(host_window_test PROPERTIES RUN_SERIAL TRUE)

# The same at 125 %.
add_test(NAME host_window_test_scaled COMMAND host_window_test)
get_test_property(host_window_test ENVIRONMENT host_window_env)
get_test_property(host_window_test FIXTURES_REQUIRED host_window_fixtures)
set_tests_properties(host_window_test_scaled PROPERTIES
    ENVIRONMENT "${host_window_env};QT_SCALE_FACTOR=1.25"
    FIXTURES_REQUIRED "${host_window_fixtures}" TIMEOUT 300 LABELS unit RUN_SERIAL TRUE)
# And with the default renderer (OpenGL through Mesa's llvmpipe here).
add_test(NAME host_window_test_default_renderer COMMAND host_window_test)
set_tests_properties(host_window_test_default_renderer PROPERTIES
    ENVIRONMENT "${host_window_env}" ENVIRONMENT_MODIFICATION "QT_QUICK_BACKEND=unset:"
    FIXTURES_REQUIRED "${host_window_fixtures}" TIMEOUT 300 LABELS unit RUN_SERIAL TRUE)

# Windows files, where the MinGW-w64 tools are installed (skipped with a message otherwise).
add_test(NAME host_windows_resources
    COMMAND ${CMAKE_SOURCE_DIR}/scripts/check_windows.sh resources ${CMAKE_SOURCE_DIR}
            ${CMAKE_BINARY_DIR}/windows-check/resources)
add_test(NAME host_windows_sources
    COMMAND ${CMAKE_SOURCE_DIR}/scripts/check_windows.sh sources ${CMAKE_SOURCE_DIR}
            ${CMAKE_BINARY_DIR}/windows-check/sources)
set_tests_properties(host_windows_resources host_windows_sources PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300 LABELS windows)

# One running program per user and settings folder.
mirvale_add_test(NAME host_single_instance_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/host_single_instance_test.cpp
    LIBS mirvale_host)
