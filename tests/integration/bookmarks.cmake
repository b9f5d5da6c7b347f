# Bookmarks: the store on a real SQLite file in a temporary folder, with export and import.
mirvale_add_test(NAME bookmark_store_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/bookmark_store_test.cpp)
# The study file: the earlier bookmark file migrated, notes and highlights, the study list, the
# export of everything.
mirvale_add_test(NAME study_store_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/study_store_test.cpp)
target_compile_definitions(study_store_test PRIVATE
    MIRVALE_EARLIER_BOOKMARKS="${CMAKE_SOURCE_DIR}/tests/fixtures/bookmarks-before-study.db")
# Highlights in the cards' text: drawn into the HTML, kept in a real study file, found again.
mirvale_add_test(NAME highlights_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/highlights_test.cpp)
