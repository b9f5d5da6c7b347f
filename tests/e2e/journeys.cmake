# Whole-program journeys and fault drills: the built program on the Xvfb display with a local
# backend and recitation server, driven by real input.
mirvale_add_test(NAME journeys_test DISPLAY xvfb AUDIO TIMEOUT 900
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/journeys_test.cpp ${CMAKE_CURRENT_LIST_DIR}/journey_support.h
    LIBS mirvale_program_driver)

mirvale_add_test(NAME fault_drills_test DISPLAY xvfb AUDIO TIMEOUT 900
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/fault_drills_test.cpp ${CMAKE_CURRENT_LIST_DIR}/journey_support.h
    LIBS mirvale_program_driver)

# Real input and time stamps want the machine to themselves: a busy machine drops or delays them.
set_tests_properties(journeys_test fault_drills_test PROPERTIES RUN_SERIAL TRUE)

# A short journey with the software renderer and with the default one (OpenGL through Mesa on the X
# server): the test takes the renderer out of the program's environment for its second row.
mirvale_add_test(NAME renderer_journey_test DISPLAY xvfb TIMEOUT 600
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/renderer_journey_test.cpp ${CMAKE_CURRENT_LIST_DIR}/journey_support.h
    LIBS mirvale_program_driver)
set_tests_properties(renderer_journey_test PROPERTIES RUN_SERIAL TRUE)

mirvale_add_test(NAME recitation_journeys_test DISPLAY xvfb AUDIO TIMEOUT 900
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/recitation_journeys_test.cpp ${CMAKE_CURRENT_LIST_DIR}/journey_support.h
    LIBS mirvale_program_driver)
set_tests_properties(recitation_journeys_test PROPERTIES RUN_SERIAL TRUE)

# Switching to traditional characters while reading, searching and listening.
mirvale_add_test(NAME script_journeys_test DISPLAY xvfb AUDIO TIMEOUT 900
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/script_journeys_test.cpp ${CMAKE_CURRENT_LIST_DIR}/journey_support.h
    LIBS mirvale_program_driver)
set_tests_properties(script_journeys_test PROPERTIES RUN_SERIAL TRUE)
