# The built program under Xvfb: window, exit codes, installed bundle.
mirvale_add_test(NAME host_e2e_test DISPLAY xvfb TIMEOUT 600
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/host_e2e_test.cpp
    LIBS mirvale_program_driver)
target_compile_definitions(host_e2e_test PRIVATE MIRVALE_BUILD_DIR="${CMAKE_BINARY_DIR}" CMAKE_COMMAND="${CMAKE_COMMAND}")
