# The reader's desk: night reading, the keyboard, the sizes and the copy action, in a window over
# the generated content.
mirvale_add_test(NAME desk_keyboard_test
                 SOURCES ${CMAKE_CURRENT_LIST_DIR}/desk_keyboard_test.cpp ${CMAKE_CURRENT_LIST_DIR}/reading_frame.h)
# Text of the cards selected with the mouse and copied with Ctrl+C, in a window on the display.
mirvale_add_test(NAME text_selection_test DISPLAY xvfb
                 SOURCES ${CMAKE_CURRENT_LIST_DIR}/text_selection_test.cpp ${CMAKE_CURRENT_LIST_DIR}/reading_frame.h)
