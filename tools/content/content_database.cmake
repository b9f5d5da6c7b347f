# Builds the shipped content database from the pinned npm packages:
#   npm ci (offline-capable through the lock file) -> node generate.mjs -> sqlite3 -> main.db
# Defines MIRVALE_CONTENT_DATABASE (the generated file) and MIRVALE_CONTENT_BUILD_DIR.
find_program(MIRVALE_NODE node REQUIRED)
find_program(MIRVALE_NPM npm REQUIRED)
find_program(MIRVALE_SQLITE3 sqlite3 REQUIRED)

set(content_src ${CMAKE_SOURCE_DIR}/tools/content)
set(MIRVALE_CONTENT_BUILD_DIR ${CMAKE_BINARY_DIR}/tools/content)
set(MIRVALE_CONTENT_DATABASE ${MIRVALE_ASSETS_DIR}/databases/main.db)
set(content_scripts generate.mjs lib/content.mjs lib/sql.mjs test/content.test.mjs)

set(content_modules_stamp ${MIRVALE_CONTENT_BUILD_DIR}/node_modules/.package-lock.json)
add_custom_command(
  OUTPUT ${content_modules_stamp}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${MIRVALE_CONTENT_BUILD_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${content_src}/package.json ${content_src}/package-lock.json
          ${MIRVALE_CONTENT_BUILD_DIR}
  COMMAND ${MIRVALE_NPM} ci --ignore-scripts --no-audit --no-fund --prefer-offline --loglevel=error
  WORKING_DIRECTORY ${MIRVALE_CONTENT_BUILD_DIR}
  DEPENDS ${content_src}/package.json ${content_src}/package-lock.json
  COMMENT "Installing the pinned content packages (npm ci)"
  VERBATIM)

set(copied_scripts)
foreach(script IN LISTS content_scripts)
  add_custom_command(
    OUTPUT ${MIRVALE_CONTENT_BUILD_DIR}/${script}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${content_src}/${script} ${MIRVALE_CONTENT_BUILD_DIR}/${script}
    DEPENDS ${content_src}/${script}
    VERBATIM)
  list(APPEND copied_scripts ${MIRVALE_CONTENT_BUILD_DIR}/${script})
endforeach()

# The database is written beside its final place and renamed, so a failed run leaves no half file.
add_custom_command(
  OUTPUT ${MIRVALE_CONTENT_DATABASE}
  COMMAND ${MIRVALE_NODE} generate.mjs main.sql
  COMMAND ${CMAKE_COMMAND} -E make_directory ${MIRVALE_ASSETS_DIR}/databases
  COMMAND ${CMAKE_COMMAND} -E rm -f ${MIRVALE_CONTENT_DATABASE}.part
  COMMAND ${MIRVALE_SQLITE3} -bail ${MIRVALE_CONTENT_DATABASE}.part ".read main.sql"
  COMMAND ${CMAKE_COMMAND} -E rename ${MIRVALE_CONTENT_DATABASE}.part ${MIRVALE_CONTENT_DATABASE}
  WORKING_DIRECTORY ${MIRVALE_CONTENT_BUILD_DIR}
  DEPENDS ${content_modules_stamp} ${copied_scripts}
  COMMENT "Generating the content database assets/databases/main.db"
  VERBATIM)
add_custom_target(mirvale_content_database DEPENDS ${MIRVALE_CONTENT_DATABASE})
