# The reader's desk: night reading and the keyboard, on a real window over the generated content.
mirvale_add_test(NAME desk_keyboard_test DISPLAY xvfb
                 SOURCES ${CMAKE_CURRENT_LIST_DIR}/desk_keyboard_test.cpp ${reading_frame})
