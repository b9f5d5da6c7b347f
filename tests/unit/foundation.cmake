mirvale_add_test(NAME container_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/container_test.cpp)
mirvale_add_test(NAME storage_service_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/storage_service_test.cpp)
mirvale_add_test(NAME localization_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/localization_test.cpp)
mirvale_add_test(NAME text_limit_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/text_limit_test.cpp)
