mirvale_add_test(NAME shell_frame_test
                 SOURCES ${CMAKE_CURRENT_LIST_DIR}/shell_frame_test.cpp ${CMAKE_CURRENT_LIST_DIR}/shell_frame.h)
mirvale_add_test(NAME shell_screenshot_test DISPLAY xvfb
                 SOURCES ${CMAKE_CURRENT_LIST_DIR}/shell_screenshot_test.cpp ${CMAKE_CURRENT_LIST_DIR}/shell_frame.h)
