# What `cmake --install` puts under the prefix, and the Debian package made
# from it with CPack (`make package`):
#   bin/velmora, bin/velmora-cli
#   lib/velmora/libZIR.so                    the auxiliary library
#   share/velmora/VELMORA.HLP, samples/     the help text and the bundled data directory
#   share/applications, mime/packages, metainfo, icons/hicolor, man/man1
#   share/doc/velmora/                      copyright, changelog.gz, README.md
#   share/doc/velmora/guide/                the user guide, registered in share/doc-base (guide.cmake)
#   share/lintian/overrides/velmora         the lintian tags left, each with its reason
# The program finds share/velmora and lib/velmora relative to its bin/ folder.

set(VELMORA_MAINTAINER "Velmora developers <maintainers@velmora.org>")

install(TARGETS velmora velmora-cli RUNTIME DESTINATION bin)
install(TARGETS ZIR LIBRARY DESTINATION ${VELMORA_INSTALL_LIBDIR})
# The compilers' version notes (.comment) are of no use in an install.
install(CODE "
  foreach(file bin/velmora bin/velmora-cli ${VELMORA_INSTALL_LIBDIR}/libZIR.so)
    execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
                            \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/\${file}\" COMMAND_ERROR_IS_FATAL ANY)
  endforeach()")
install(FILES ${CMAKE_BINARY_DIR}/VELMORA.HLP DESTINATION ${VELMORA_INSTALL_DATADIR})
install(FILES ${VELMORA_BUILD_SAMPLES} DESTINATION ${VELMORA_INSTALL_DATADIR}/samples)

install(FILES desktop/velmora.desktop DESTINATION share/applications)
install(FILES desktop/velmora-mime.xml DESTINATION share/mime/packages RENAME velmora.xml)
install(FILES desktop/org.velmora.velmora.metainfo.xml DESTINATION share/metainfo)
install(FILES desktop/velmora.svg DESTINATION share/icons/hicolor/scalable/apps)

# The PNG icons, drawn from the SVG.
find_program(VELMORA_RSVG_CONVERT rsvg-convert REQUIRED)
set(VELMORA_ICON_SIZES 16 22 24 32 48 64 128 256)
set(VELMORA_ICON_FILES)
foreach(size IN LISTS VELMORA_ICON_SIZES)
  set(png ${CMAKE_BINARY_DIR}/icons/${size}x${size}/velmora.png)
  add_custom_command(
    OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}x${size}
    COMMAND ${VELMORA_RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${CMAKE_CURRENT_SOURCE_DIR}/desktop/velmora.svg
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/desktop/velmora.svg
    COMMENT "Drawing the ${size}x${size} icon")
  list(APPEND VELMORA_ICON_FILES ${png})
  install(FILES ${png} DESTINATION share/icons/hicolor/${size}x${size}/apps)
endforeach()

# The manual pages, compressed as Debian keeps them.
set(VELMORA_MAN_FILES)
foreach(page velmora velmora-cli)
  set(gz ${CMAKE_BINARY_DIR}/man/${page}.1.gz)
  add_custom_command(
    OUTPUT ${gz}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
    COMMAND gzip -9 -n -c ${CMAKE_CURRENT_SOURCE_DIR}/docs/man/${page}.1 > ${gz}
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/docs/man/${page}.1
    COMMENT "Compressing the manual page ${page}.1")
  list(APPEND VELMORA_MAN_FILES ${gz})
  install(FILES ${gz} DESTINATION share/man/man1)
endforeach()

# /usr/share/doc/velmora: the licence in Debian's machine-readable form, the
# project's changelog in the form Debian reads it, and the README.
set(VELMORA_CHANGELOG ${CMAKE_BINARY_DIR}/doc/changelog.gz)
add_custom_command(
  OUTPUT ${VELMORA_CHANGELOG}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/doc
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/packaging/changelog.sh ${CMAKE_CURRENT_SOURCE_DIR}/docs/CHANGELOG.md velmora
          ${VELMORA_MAINTAINER} ${VELMORA_CHANGELOG}
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/docs/CHANGELOG.md ${CMAKE_CURRENT_SOURCE_DIR}/packaging/changelog.sh
  COMMENT "Writing the changelog"
  VERBATIM)
install(FILES packaging/copyright ${VELMORA_CHANGELOG} README.md DESTINATION share/doc/velmora)
install(FILES packaging/lintian-overrides DESTINATION share/lintian/overrides RENAME velmora)

add_custom_target(velmora_desktop_files ALL DEPENDS ${VELMORA_ICON_FILES} ${VELMORA_MAN_FILES} ${VELMORA_CHANGELOG})

# The Debian package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velmora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${VELMORA_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "design sprinkler irrigation layouts and check their uniformity")
set(CPACK_PACKAGE_DESCRIPTION
    "Velmora lays out sprinkler heads on a field grid from measured catch-can\n\
data and computes the application rate at every point, its distribution\n\
uniformity (DU), coefficient of uniformity (CU) and scheduling coefficient\n\
(SC), with a densogram and printed reports. velmora-cli runs the same\n\
analysis without a window.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
# The dependencies are dpkg-shlibdeps' for the programs and the library
# (packaging/cpack_project.cmake.in runs it when CPack starts): CPack's own run
# would also add maintainer scripts calling ldconfig for any library under
# /usr/lib, which the private libZIR.so, opened by its full path, has no need of.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
set(VELMORA_PACKAGED_ELF_FILES $<TARGET_FILE:velmora> $<TARGET_FILE:velmora-cli> $<TARGET_FILE:ZIR>)
# Found at run time, so no library dependency names them: the fonts the
# drawings and reports are measured in, and Qt's Wayland plug-in (without it
# Qt draws through X11).
set(VELMORA_RUNTIME_DEPENDS "fonts-dejavu-core")
file(READ ${CMAKE_CURRENT_SOURCE_DIR}/packaging/cpack_project.cmake.in VELMORA_CPACK_PROJECT)
string(CONFIGURE "${VELMORA_CPACK_PROJECT}" VELMORA_CPACK_PROJECT @ONLY)
file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/CPackProjectConfig.cmake CONTENT "${VELMORA_CPACK_PROJECT}")
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_BINARY_DIR}/CPackProjectConfig.cmake)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "qt6-wayland")
set(CPACK_STRIP_FILES ON)
include(CPack)
