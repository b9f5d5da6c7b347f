mirvale_add_test(NAME note_and_settings_test
                 SOURCES ${CMAKE_CURRENT_LIST_DIR}/note_and_settings_test.cpp ${CMAKE_CURRENT_LIST_DIR}/shell_frame.h)
