# Drives the built program like a user (xdotool input on the Xvfb display, a local backend and
# recitation server) for the journeys, the fault drills and the whole-program benchmarks.
find_package(PkgConfig REQUIRED)
if(NOT TARGET PkgConfig::XCB)
  pkg_check_modules(XCB REQUIRED IMPORTED_TARGET xcb)
endif()

add_library(mirvale_program_driver STATIC
    ${CMAKE_CURRENT_LIST_DIR}/program_session.cpp ${CMAKE_CURRENT_LIST_DIR}/program_session.h
    ${CMAKE_CURRENT_LIST_DIR}/local_backend.cpp ${CMAKE_CURRENT_LIST_DIR}/local_backend.h
    ${CMAKE_CURRENT_LIST_DIR}/x11_probe.cpp ${CMAKE_CURRENT_LIST_DIR}/x11_probe.h)
target_include_directories(mirvale_program_driver PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(mirvale_program_driver PUBLIC mirvale_test_support Qt6::Network PkgConfig::XCB)
target_compile_definitions(mirvale_program_driver PUBLIC MIRVALE_PROGRAM="$<TARGET_FILE:mirvale>")
add_dependencies(mirvale_program_driver mirvale app)
