mirvale_add_test(NAME audio_player_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/audio_player_test.cpp AUDIO)
mirvale_add_test(NAME recitation_playback_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/recitation_playback_test.cpp AUDIO)
mirvale_add_test(NAME recitation_cache_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/recitation_cache_test.cpp AUDIO)
