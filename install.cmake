# What `cmake --install` puts under the prefix, and the Debian package made
# from it with CPack (`make package`):
#   bin/velmora, bin/velmora-cli
#   lib/velmora/libZIR.so                    the auxiliary library
#   share/velmora/VELMORA.HLP, samples/     the help text and the bundled data directory
#   share/applications, mime/packages, metainfo, icons/hicolor, man/man1
# The program finds share/velmora and lib/velmora relative to its bin/ folder.

install(TARGETS velmora velmora-cli RUNTIME DESTINATION bin)
install(TARGETS ZIR LIBRARY DESTINATION ${VELMORA_INSTALL_LIBDIR})
install(FILES ${CMAKE_BINARY_DIR}/VELMORA.HLP DESTINATION ${VELMORA_INSTALL_DATADIR})
install(FILES ${VELMORA_BUILD_SAMPLES} DESTINATION ${VELMORA_INSTALL_DATADIR}/samples)

install(FILES desktop/velmora.desktop DESTINATION share/applications)
install(FILES desktop/velmora-mime.xml DESTINATION share/mime/packages RENAME velmora.xml)
install(FILES desktop/velmora.metainfo.xml DESTINATION share/metainfo)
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
add_custom_target(velmora_desktop_files ALL DEPENDS ${VELMORA_ICON_FILES} ${VELMORA_MAN_FILES})

# The Debian package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velmora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Velmora developers <velmora@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "design sprinkler irrigation layouts and check their uniformity")
set(CPACK_PACKAGE_DESCRIPTION
    "Velmora lays out sprinkler heads on a field grid from measured catch-can data and\n\
computes the application rate at every point, its distribution uniformity (DU),\n\
coefficient of uniformity (CU) and scheduling coefficient (SC), with a densogram\n\
and printed reports. velmora-cli runs the same analysis without a window.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Found at run time, so no library dependency names them: the fonts the
# drawings and reports are measured in, and Qt's Wayland plug-in (without it
# Qt draws through X11).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "qt6-wayland")
set(CPACK_STRIP_FILES ON)
include(CPack)
