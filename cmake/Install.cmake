# `cmake --install` lays out a self-contained bundle: the program with its data folder (application
# library and assets) beside it. The bundle folder runs from wherever it is copied. On Linux it goes to
# lib/mirvale under the prefix, with bin/mirvale linked to it, a desktop entry and icons.
if(WIN32)
  set(default_bundle_dir ".")
else()
  set(default_bundle_dir "lib/mirvale")
endif()
set(MIRVALE_INSTALL_BUNDLE_DIR "${default_bundle_dir}" CACHE STRING
    "Folder under the install prefix that holds the program and its data folder")
set(bundle ${MIRVALE_INSTALL_BUNDLE_DIR})

install(TARGETS mirvale RUNTIME DESTINATION ${bundle})
install(TARGETS app
        LIBRARY DESTINATION ${bundle}/data
        RUNTIME DESTINATION ${bundle}/data
        ARCHIVE DESTINATION ${bundle}/data EXCLUDE_FROM_ALL)
# Assets as the build assembled them, generated ones included.
install(DIRECTORY ${MIRVALE_ASSETS_DIR} DESTINATION ${bundle}/data)
# Windows has no shared OpenCC data: the dictionaries go beside the program. Traditional to simplified
# for the search; simplified to Taiwan's and Hong Kong's standard characters for reading. The compiled
# dictionaries are the same on every platform, so those the SDK lacks come from the build machine's.
if(WIN32)
  get_filename_component(opencc_prefix ${OPENCC_INCLUDE_DIR} DIRECTORY)
  set(MIRVALE_OPENCC_DATA_DIR "/usr/share/opencc" CACHE PATH
      "OpenCC's data folder for the dictionaries the Windows SDK does not carry")
  install(FILES ${opencc_prefix}/share/opencc/t2s.json ${opencc_prefix}/share/opencc/TSPhrases.ocd2
                ${opencc_prefix}/share/opencc/TSCharacters.ocd2
          DESTINATION ${bundle}/opencc)
  set(display_dictionaries)
  foreach(file s2tw.json s2hk.json STPhrases.ocd2 STCharacters.ocd2 TWVariants.ocd2 HKVariants.ocd2)
    if(EXISTS ${opencc_prefix}/share/opencc/${file})
      list(APPEND display_dictionaries ${opencc_prefix}/share/opencc/${file})
    elseif(EXISTS ${MIRVALE_OPENCC_DATA_DIR}/${file})
      list(APPEND display_dictionaries ${MIRVALE_OPENCC_DATA_DIR}/${file})
    else()
      message(FATAL_ERROR "OpenCC's ${file} is missing: install libopencc-dev (scripts/bootstrap.sh)")
    endif()
  endforeach()
  install(FILES ${display_dictionaries} DESTINATION ${bundle}/opencc)
endif()

if(UNIX AND NOT APPLE)
  set(icons ${CMAKE_SOURCE_DIR}/src/host/icons)
  install(FILES ${icons}/mirvale.png DESTINATION share/icons/hicolor/48x48/apps)
  install(FILES ${icons}/mirvale-256.png DESTINATION share/icons/hicolor/256x256/apps RENAME mirvale.png)
  install(FILES ${icons}/mirvale.svg DESTINATION share/icons/hicolor/scalable/apps)

  # The desktop entry and the bin/ link name the program where this install puts it, which is only
  # known at install time (cmake --install --prefix).
  file(RELATIVE_PATH link_target /prefix/bin /prefix/${bundle}/mirvale)
  set(desktop_template ${CMAKE_SOURCE_DIR}/src/host/linux/mirvale.desktop.in)
  set(desktop_file ${CMAKE_BINARY_DIR}/install-generated/mirvale.desktop)
  install(CODE "
    set(MIRVALE_EXEC \"\${CMAKE_INSTALL_PREFIX}/${bundle}/mirvale\")
    configure_file(\"${desktop_template}\" \"${desktop_file}\" @ONLY)
    file(INSTALL \"${desktop_file}\" DESTINATION \"\${CMAKE_INSTALL_PREFIX}/share/applications\")
    file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin\")
    message(STATUS \"Installing: \$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin/mirvale -> ${link_target}\")
    file(CREATE_LINK \"${link_target}\" \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin/mirvale\" SYMBOLIC)
  ")
endif()
