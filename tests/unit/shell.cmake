mirvale_add_test(NAME shell_screen_config_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/shell_screen_config_test.cpp)
mirvale_add_test(NAME shell_router_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/shell_router_test.cpp)
mirvale_add_test(NAME shell_services_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/shell_services_test.cpp)
mirvale_add_test(NAME shell_fonts_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/shell_fonts_test.cpp)
