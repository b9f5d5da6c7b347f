# Navigation: search holder, drawer tables and part lookup, more menu actions and the about text.
mirvale_add_test(NAME navigation_search_test
                 SOURCES ${CMAKE_CURRENT_LIST_DIR}/navigation_search_test.cpp ${CMAKE_CURRENT_LIST_DIR}/navigation_fakes.h)
mirvale_add_test(NAME navigation_drawer_test
                 SOURCES ${CMAKE_CURRENT_LIST_DIR}/navigation_drawer_test.cpp ${CMAKE_CURRENT_LIST_DIR}/navigation_fakes.h)
mirvale_add_test(NAME navigation_menu_test
                 SOURCES ${CMAKE_CURRENT_LIST_DIR}/navigation_menu_test.cpp ${CMAKE_CURRENT_LIST_DIR}/navigation_fakes.h)
