# Whole-program journeys and fault drills: the built program on the Xvfb display with a local
# backend and recitation server, driven by real input.
mirvale_add_test(NAME journeys_test DISPLAY xvfb AUDIO TIMEOUT 900
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/journeys_test.cpp ${CMAKE_CURRENT_LIST_DIR}/journey_support.h
    LIBS mirvale_program_driver)

mirvale_add_test(NAME fault_drills_test DISPLAY xvfb AUDIO TIMEOUT 900
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/fault_drills_test.cpp ${CMAKE_CURRENT_LIST_DIR}/journey_support.h
    LIBS mirvale_program_driver)
