# The reader's notes in the window: Ctrl+N, deleting with undo, a write the study file refuses.
mirvale_add_test(NAME study_notes_ui_test
                 SOURCES ${CMAKE_CURRENT_LIST_DIR}/study_notes_ui_test.cpp ${CMAKE_CURRENT_LIST_DIR}/reading_frame.h)
