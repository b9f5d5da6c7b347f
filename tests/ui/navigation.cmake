# Navigation: the drawer, the more menu, the about sheet and the search screen in the real frame.
set(navigation_ui_support ${CMAKE_CURRENT_LIST_DIR}/navigation_frame.h
    ${CMAKE_CURRENT_LIST_DIR}/../unit/navigation_fakes.h)
mirvale_add_test(NAME navigation_ui_test
                 SOURCES ${CMAKE_CURRENT_LIST_DIR}/navigation_ui_test.cpp ${navigation_ui_support})
mirvale_add_test(NAME navigation_screenshot_test DISPLAY xvfb
                 SOURCES ${CMAKE_CURRENT_LIST_DIR}/navigation_screenshot_test.cpp ${navigation_ui_support})
