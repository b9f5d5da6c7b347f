# Reading views on the generated content database with the real repositories.
set(reading_frame ${CMAKE_CURRENT_LIST_DIR}/reading_frame.h)
mirvale_add_test(NAME reading_screens_test
                 SOURCES ${CMAKE_CURRENT_LIST_DIR}/reading_screens_test.cpp ${reading_frame})
mirvale_add_test(NAME reading_card_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/reading_card_test.cpp)
mirvale_add_test(NAME reading_screenshot_test DISPLAY xvfb
                 SOURCES ${CMAKE_CURRENT_LIST_DIR}/reading_screenshot_test.cpp ${reading_frame})
mirvale_add_test(NAME recitation_follow_test
                 SOURCES ${CMAKE_CURRENT_LIST_DIR}/recitation_follow_test.cpp ${reading_frame})
