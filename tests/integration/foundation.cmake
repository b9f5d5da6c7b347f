mirvale_add_test(NAME provisioning_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/provisioning_test.cpp)
mirvale_add_test(NAME dio_service_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/dio_service_test.cpp)
mirvale_add_test(NAME startup_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/startup_test.cpp)
