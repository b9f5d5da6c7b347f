mirvale_add_test(NAME font_size_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/font_size_test.cpp)
