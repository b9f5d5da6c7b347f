mirvale_add_test(NAME night_theme_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/night_theme_test.cpp)
