# Content store: records and row mapping, text and link helpers.
mirvale_add_test(NAME content_records_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/content_records_test.cpp)
# Local time is UTC+8 here, so the conversion of offsets to local time shows.
set_property(TEST content_records_test APPEND PROPERTY ENVIRONMENT "TZ=CST-8")
mirvale_add_test(NAME helpers_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/helpers_test.cpp)
mirvale_add_test(NAME search_text_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/search_text_test.cpp)
