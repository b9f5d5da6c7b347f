# The Windows program under Wine (label windows). Each case needs the Windows SDK and the bundle that
# scripts/windows/build.sh makes from it; without the SDK or Wine the test is skipped (exit code 77).
mirvale_add_test(NAME windows_program_test DISPLAY xvfb AUDIO TIMEOUT 1500
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/windows_program_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/wine_prefix.cpp ${CMAKE_CURRENT_LIST_DIR}/wine_prefix.h
    LIBS mirvale_program_driver)
target_compile_definitions(windows_program_test PRIVATE
    MIRVALE_WINDOWS_BUILD_DIR="${CMAKE_SOURCE_DIR}/build-windows")
# Its screenshots are of the whole display: no other window may cover the program.
set_tests_properties(windows_program_test PROPERTIES LABELS windows SKIP_RETURN_CODE 77 RUN_SERIAL TRUE)
