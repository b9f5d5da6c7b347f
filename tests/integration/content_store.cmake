# Content store: repositories and search on fixture databases, the note report against a local
# server, the generated content database and its generator.
mirvale_add_test(NAME content_repositories_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/content_repositories_test.cpp)
mirvale_add_test(NAME content_search_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/content_search_test.cpp)
mirvale_add_test(NAME range_report_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/range_report_test.cpp)
mirvale_add_test(NAME shipped_content_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/shipped_content_test.cpp)
add_dependencies(shipped_content_test mirvale_assets)

# The generator's own checks, run with the packages the build installed.
add_test(NAME content_generator_test
         COMMAND ${MIRVALE_NODE} --test test/content.test.mjs
         WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tools/content)
set_tests_properties(content_generator_test PROPERTIES TIMEOUT 120 LABELS integration)
mirvale_add_test(NAME search_index_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/search_index_test.cpp)
