# The built program under Xvfb: window, exit codes, installed bundle.
find_package(PkgConfig REQUIRED)
if(NOT TARGET PkgConfig::XCB)
  pkg_check_modules(XCB REQUIRED IMPORTED_TARGET xcb)
endif()

mirvale_add_test(NAME host_e2e_test DISPLAY xvfb TIMEOUT 600
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/host_e2e_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/x11_probe.cpp ${CMAKE_CURRENT_LIST_DIR}/x11_probe.h
    LIBS PkgConfig::XCB)
target_include_directories(host_e2e_test PRIVATE ${CMAKE_CURRENT_LIST_DIR})
target_compile_definitions(host_e2e_test PRIVATE
    MIRVALE_PROGRAM="$<TARGET_FILE:mirvale>" MIRVALE_BUILD_DIR="${CMAKE_BINARY_DIR}"
    CMAKE_COMMAND="${CMAKE_COMMAND}")
add_dependencies(host_e2e_test mirvale app)
