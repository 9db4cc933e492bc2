# Installing Tackbloom as a desktop program, and its Debian package.
#
#   cmake --install build --prefix /usr/local
#   cmake --build build --target deb        (or: cd build && cpack -G DEB)
#
# An installed copy cannot keep notes beside itself; the program finds that
# out by itself and keeps them in its data directory instead.

include(GNUInstallDirs)

install(TARGETS tackbloom RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The menu entry, icon theme and Debian package are for Linux desktops
# (freedesktop.org); elsewhere only the program is installed.
if(NOT (UNIX AND NOT APPLE))
  return()
endif()

# A stripped program (`cmake --install --strip`, and the package) loses what
# Debian's dh_strip also takes out: the compilers' names (.comment) and .note.
if(CMAKE_STRIP)
  install(CODE "if(CMAKE_INSTALL_DO_STRIP)
  execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
                  \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/tackbloom\")
endif()")
endif()

# The icon files are rendered from the program's own drawing at build time.
add_executable(tackbloom_icons tools/render_icons.cpp)
target_link_libraries(tackbloom_icons PRIVATE tackbloom_tray)

set(TACKBLOOM_ICON_SIZES 32 64 128)
set(TACKBLOOM_ICON_DIR ${CMAKE_BINARY_DIR}/icons)
set(tb_icon_files)
foreach(size IN LISTS TACKBLOOM_ICON_SIZES)
  list(APPEND tb_icon_files ${TACKBLOOM_ICON_DIR}/${size}x${size}/apps/tackbloom.png)
endforeach()
add_custom_command(
  OUTPUT ${tb_icon_files}
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
          $<TARGET_FILE:tackbloom_icons> ${TACKBLOOM_ICON_DIR} ${TACKBLOOM_ICON_SIZES}
  DEPENDS tackbloom_icons
  COMMENT "Rendering the icon files"
  VERBATIM)
add_custom_target(tackbloom_icon_files ALL DEPENDS ${tb_icon_files})

install(FILES packaging/tackbloom.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size IN LISTS TACKBLOOM_ICON_SIZES)
  install(FILES ${TACKBLOOM_ICON_DIR}/${size}x${size}/apps/tackbloom.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

# What Debian asks of every package: the copyright (machine-readable, with
# the licence's terms from LICENSE), the changelog and the manual page, the
# last two compressed as Debian does (gzip -9n: no name or time stored, so
# the same sources make the same bytes).
find_program(TACKBLOOM_GZIP gzip REQUIRED)
set(TACKBLOOM_DOC_DIR ${CMAKE_BINARY_DIR}/doc)
set(tb_doc_files ${TACKBLOOM_DOC_DIR}/copyright ${TACKBLOOM_DOC_DIR}/changelog.gz
                 ${TACKBLOOM_DOC_DIR}/tackbloom.1.gz)
add_custom_command(
  OUTPUT ${TACKBLOOM_DOC_DIR}/copyright
  COMMAND ${CMAKE_COMMAND} -DHEADER=${CMAKE_SOURCE_DIR}/packaging/copyright
          -DLICENSE=${CMAKE_SOURCE_DIR}/LICENSE -DOUTPUT=${TACKBLOOM_DOC_DIR}/copyright
          -P ${CMAKE_SOURCE_DIR}/cmake/DebianCopyright.cmake
  DEPENDS packaging/copyright LICENSE cmake/DebianCopyright.cmake
  COMMENT "Writing the package's copyright file"
  VERBATIM)
foreach(doc changelog tackbloom.1)
  add_custom_command(
    OUTPUT ${TACKBLOOM_DOC_DIR}/${doc}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/packaging/${doc} ${TACKBLOOM_DOC_DIR}/${doc}
    COMMAND ${TACKBLOOM_GZIP} -9nf ${TACKBLOOM_DOC_DIR}/${doc}
    DEPENDS packaging/${doc}
    COMMENT "Compressing packaging/${doc}"
    VERBATIM)
endforeach()
add_custom_target(tackbloom_doc_files ALL DEPENDS ${tb_doc_files})

# share/doc/tackbloom, whatever the project's name (CMAKE_INSTALL_DOCDIR
# would say Tackbloom).
install(FILES ${TACKBLOOM_DOC_DIR}/copyright ${TACKBLOOM_DOC_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tackbloom)
install(FILES ${TACKBLOOM_DOC_DIR}/tackbloom.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# ---------------------------------------------------------------------------
# The Debian package

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tackbloom)
set(CPACK_PACKAGE_VENDOR "Larkspur Softworks")
set(CPACK_PACKAGE_CONTACT "Larkspur Softworks <tackbloom@larkspursoft.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "small desktop notes kept from the system tray")
# One string: separate arguments would join with semicolons.
string(CONCAT CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Tackbloom keeps small yellow notes on the desktop. Its only other window\n"
    "is an icon in the system tray, whose menu adds notes, rolls them up and\n"
    "shows or hides them together. Each note is a text file in the user's\n"
    "data directory.")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "http://www.larkspursoft.example/")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

# Qt finds its xcb platform plugin at run time, so no library lookup sees it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS qt6-qpa-plugins)
find_program(TACKBLOOM_DPKG_SHLIBDEPS dpkg-shlibdeps)
find_program(TACKBLOOM_FILE file)
if(TACKBLOOM_DPKG_SHLIBDEPS AND TACKBLOOM_FILE)
  # The linked libraries, with the versions they were built against.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  message(STATUS "dpkg-shlibdeps or file not found: the .deb names its dependencies by hand")
  list(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS
       "libqt6core6 (>= 6.4)" "libqt6gui6 (>= 6.4)" "libqt6widgets6 (>= 6.4)"
       "libqt6network6 (>= 6.4)" "libqt6dbus6 (>= 6.4)"
       libc6 libstdc++6 libgcc-s1 libxcb1)
endif()
list(JOIN CPACK_DEBIAN_PACKAGE_DEPENDS ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
# The size grip draws its dots with the Marlett font when it is there, and
# emoji in a note's text show in colour with a colour emoji font. The
# program's own texts are built into it; Qt's own (a note's context menu)
# come in the user's language from Debian's Qt translations.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-wine, fonts-noto-color-emoji, qt6-translations-l10n")

# The package's version is the project's; the changelog's latest entry must
# name it (tests/install/deb.sh checks the package it makes).
file(STRINGS ${CMAKE_SOURCE_DIR}/packaging/changelog tb_changelog_top LIMIT_COUNT 1)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS packaging/changelog)
string(REGEX MATCH "^tackbloom \\(([^)]*)\\)" tb_changelog_top "${tb_changelog_top}")
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(WARNING "packaging/changelog's latest entry is for version '${CMAKE_MATCH_1}', "
                  "the package's is ${PROJECT_VERSION}")
endif()

include(CPack)

# Builds only what the package holds, not every test.
add_custom_target(deb
  COMMAND ${CMAKE_CPACK_COMMAND} -G DEB --config ${CMAKE_BINARY_DIR}/CPackConfig.cmake
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  DEPENDS tackbloom tackbloom_icon_files tackbloom_doc_files
  COMMENT "Building the Debian package"
  VERBATIM)

# ---------------------------------------------------------------------------
# The README's screenshot: notes and the open tray menu on a virtual desktop.

add_custom_target(screenshot
  COMMAND bash ${CMAKE_SOURCE_DIR}/tools/screenshot.sh $<TARGET_FILE:tackbloom>
          ${CMAKE_SOURCE_DIR}/docs/screenshot.png
  DEPENDS tackbloom
  COMMENT "Taking docs/screenshot.png"
  VERBATIM)

# ---------------------------------------------------------------------------
# Tests of the installed program and the package. The ones on a virtual
# desktop share the X tools with the end-to-end tests, hence RUN_SERIAL.

set(tb_install_args ${CMAKE_BINARY_DIR} ${CMAKE_COMMAND} ${CMAKE_CPACK_COMMAND})
add_test(NAME install_layout
  COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/layout.sh ${tb_install_args})
add_test(NAME install_deb
  COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/deb.sh ${tb_install_args})
add_test(NAME install_data_dir
  COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/installed_copy.sh ${tb_install_args})
add_test(NAME install_late_tray
  COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/late_tray.sh $<TARGET_FILE:tackbloom>
          ${TACKBLOOM_ICON_DIR}/32x32/apps/tackbloom.png)
add_test(NAME install_wayland_session
  COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/wayland_session.sh $<TARGET_FILE:tackbloom>)
set_tests_properties(install_layout install_deb PROPERTIES LABELS install TIMEOUT 180)
set_tests_properties(install_data_dir install_late_tray install_wayland_session PROPERTIES
  LABELS install TIMEOUT 120 RUN_SERIAL TRUE)
# A machine that lets no one make a folder read-only for root cannot run it.
set_tests_properties(install_data_dir PROPERTIES SKIP_RETURN_CODE 77)
