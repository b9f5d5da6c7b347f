# Journeys of the reader's desk: the place to continue reading kept across a restart, and a bookmark
# kept across a content update.
mirvale_add_test(NAME desk_journeys_test DISPLAY xvfb AUDIO TIMEOUT 600
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/desk_journeys_test.cpp ${CMAKE_CURRENT_LIST_DIR}/journey_support.h
    LIBS mirvale_program_driver)
set_tests_properties(desk_journeys_test PROPERTIES RUN_SERIAL TRUE)

# Journeys of the reader's own study: a note kept across a kill.
mirvale_add_test(NAME study_journeys_test DISPLAY xvfb TIMEOUT 300
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/study_journeys_test.cpp ${CMAKE_CURRENT_LIST_DIR}/journey_support.h
    LIBS mirvale_program_driver)
set_tests_properties(study_journeys_test PROPERTIES RUN_SERIAL TRUE)

# Highlights in a card's texts, in the light and the night theme, changed, removed and kept.
mirvale_add_test(NAME highlight_journeys_test DISPLAY xvfb TIMEOUT 600
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/highlight_journeys_test.cpp ${CMAKE_CURRENT_LIST_DIR}/journey_support.h
    LIBS mirvale_program_driver)
set_tests_properties(highlight_journeys_test PROPERTIES RUN_SERIAL TRUE)
