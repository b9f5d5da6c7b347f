# Bookmarks in the window: the card's button, the list from the more menu, Ctrl+D, opening a bookmark.
mirvale_add_test(NAME bookmarks_ui_test
                 SOURCES ${CMAKE_CURRENT_LIST_DIR}/bookmarks_ui_test.cpp ${CMAKE_CURRENT_LIST_DIR}/reading_frame.h)
