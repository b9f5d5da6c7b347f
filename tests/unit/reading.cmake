# Reading views: state holders over fake repositories, card and go-to-verse rules.
mirvale_add_test(NAME reading_test
                 SOURCES ${CMAKE_CURRENT_LIST_DIR}/reading_test.cpp ${CMAKE_CURRENT_LIST_DIR}/reading_fakes.h)
