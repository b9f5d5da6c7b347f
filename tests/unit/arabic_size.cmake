mirvale_add_test(NAME arabic_size_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/arabic_size_test.cpp)
