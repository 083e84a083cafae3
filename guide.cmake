# The user guide (`make guide`, and part of every build): docs/guide/*.md as
# one HTML page a chapter in guide/ of the build folder, where the program
# finds it when it runs from there, with the pictures that
# velmora_guide_pictures takes of the real window and the real output of every
# command-line example (scripts/build_guide.sh). Installed in
# share/doc/velmora/guide.

find_program(VELMORA_PANDOC pandoc REQUIRED)
file(STRINGS docs/guide/chapters VELMORA_GUIDE_CHAPTERS)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/docs/guide/chapters)
set(VELMORA_GUIDE_SOURCES docs/guide/chapters docs/guide/guide.css scripts/build_guide.sh)
set(VELMORA_GUIDE_PAGES)
foreach(chapter IN LISTS VELMORA_GUIDE_CHAPTERS)
  list(APPEND VELMORA_GUIDE_SOURCES docs/guide/${chapter}.md)
  list(APPEND VELMORA_GUIDE_PAGES ${CMAKE_BINARY_DIR}/guide/${chapter}.html)
endforeach()
list(TRANSFORM VELMORA_GUIDE_SOURCES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)

set(VELMORA_GUIDE_DIR ${CMAKE_BINARY_DIR}/guide)
add_custom_command(
  OUTPUT ${VELMORA_GUIDE_PAGES} ${VELMORA_GUIDE_DIR}/guide.css
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${VELMORA_GUIDE_DIR}
  # Leaks are the sanitizer tests' business, not the pictures'.
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0
          $<TARGET_FILE:velmora_guide_pictures> ${VELMORA_GUIDE_DIR}/pictures ${CMAKE_BINARY_DIR}
  COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
          bash ${CMAKE_CURRENT_SOURCE_DIR}/scripts/build_guide.sh ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_BINARY_DIR}
          ${VELMORA_GUIDE_DIR}
  DEPENDS ${VELMORA_GUIDE_SOURCES} ${VELMORA_BUILD_SAMPLES} velmora_guide_pictures velmora-cli ZIR velmora_help
  COMMENT "Making the user guide: its pictures, its examples and its pages"
  VERBATIM)
add_custom_target(velmora_guide ALL DEPENDS ${VELMORA_GUIDE_PAGES})

install(DIRECTORY ${VELMORA_GUIDE_DIR}/ DESTINATION ${VELMORA_INSTALL_GUIDEDIR})
# The guide in the desktop's documentation index (doc-base).
install(FILES packaging/velmora-guide.doc-base DESTINATION share/doc-base RENAME velmora-guide)

# The examples' output in the checked-in text is what the program prints.
add_test(NAME guide.Examples
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/scripts/build_guide.sh --check ${CMAKE_CURRENT_SOURCE_DIR}
                 ${CMAKE_BINARY_DIR})
