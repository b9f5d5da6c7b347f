mirvale_add_test(NAME recitation_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/recitation_test.cpp)
mirvale_add_test(NAME recitation_options_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/recitation_options_test.cpp)
mirvale_add_test(NAME recitation_stream_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/recitation_stream_test.cpp)
