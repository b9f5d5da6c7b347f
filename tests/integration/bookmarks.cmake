# Bookmarks: the store on a real SQLite file in a temporary folder, with export and import.
mirvale_add_test(NAME bookmark_store_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/bookmark_store_test.cpp)
