# Build settings. Each one is baked into a generated header and can be overridden at run time by an
# environment variable of the same name (tests and local trials use that).
set(MIRVALE_BACKEND_URL "https://api.mirvale.app/api" CACHE STRING "Backend base URL (path /api)")
set(MIRVALE_RECITATION_URL "https://recitation.mirvale.app/audio/64" CACHE STRING "Recitation base URL (per-verse MP3 folder)")
set(MIRVALE_PRODUCT_SITE "mirvale.app" CACHE STRING "Product web site (host name, https is added)")
set(MIRVALE_OWNER_SITE "tessaro.org" CACHE STRING "Owner web site (host name, https is added)")
set(MIRVALE_DEVELOPER_SITE "kelvory.dev" CACHE STRING "Developer web site (host name, https is added)")
set(MIRVALE_CONTACT_EMAIL "contact@mirvale.app" CACHE STRING "Contact e-mail address")

configure_file(${CMAKE_SOURCE_DIR}/cmake/build_settings_values.h.in
               ${CMAKE_BINARY_DIR}/generated/build_settings_values.h @ONLY)
