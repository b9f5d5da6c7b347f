# Every C++ file laid out as .clang-format says: the check lists each file and line that differs.
get_filename_component(kind ${CMAKE_CURRENT_LIST_DIR} NAME)
add_test(NAME code_format_test COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/check-format.sh)
set_tests_properties(code_format_test PROPERTIES LABELS ${kind} TIMEOUT 300)

# clang-tidy's checks over the program's sources: any new finding fails (label tidy, part of the test command).
add_test(NAME tidy_test COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/tidy.sh ${CMAKE_BINARY_DIR})
set_tests_properties(tidy_test PROPERTIES LABELS tidy TIMEOUT 1500)
