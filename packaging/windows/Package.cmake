# What a Windows user gets: the portable zip and the installer.
#
#   cmake --build build-windows --target windows_zip         (tackbloom-VERSION-windows-x64.zip)
#   cmake --build build-windows --target windows_installer   (tackbloom-VERSION-setup.exe, NSIS)
#
# Both hold the same files, laid out in build-windows/Tackbloom first: the
# program, the Qt DLLs and plugins it loads, the MinGW runtime, and the
# licences of all of them.

include(${CMAKE_SOURCE_DIR}/tests/windows/runtime.cmake)

set(tb_stage ${CMAKE_BINARY_DIR}/Tackbloom)
set(tb_zip ${CMAKE_BINARY_DIR}/tackbloom-${PROJECT_VERSION}-windows-x64.zip)
set(tb_setup ${CMAKE_BINARY_DIR}/tackbloom-${PROJECT_VERSION}-setup.exe)

# Each file as "source|name in the program folder".
set(tb_files "$<TARGET_FILE:tackbloom>|tackbloom.exe")
foreach(dll IN LISTS TB_QT_DLLS)
  list(APPEND tb_files "${TB_QT_BIN_DIR}/${dll}.dll|${dll}.dll")
endforeach()
foreach(plugin IN LISTS TB_QT_PLUGINS)
  list(APPEND tb_files "${TB_QT_PLUGIN_DIR}/${plugin}.dll|${plugin}.dll")
endforeach()
foreach(dll IN LISTS TB_MINGW_DLLS)
  get_filename_component(name ${dll} NAME)
  list(APPEND tb_files "${dll}|${name}")
endforeach()
list(APPEND tb_files "${CMAKE_SOURCE_DIR}/LICENSE|LICENSE.txt")

# The licences of what is shipped with the program, in licences/: Qt (LGPL 3,
# or GPL 2 or 3), and the MinGW-w64 runtime: the GCC support library and the
# C++ library (GPL 3 with the GCC Runtime Library Exception) and winpthreads
# (MIT and BSD). Taken from the Debian packages the build uses: the kit is
# built from Debian's qt6-base source, whose copyright file lists every
# notice; the licences it names are in common-licenses.
set(tb_licences
  "libqt6core6/copyright|Qt.txt"
  "gcc-mingw-w64-base/copyright|MinGW-w64-GCC-runtime.txt"
  "mingw-w64-common/copyright|MinGW-w64-runtime-and-winpthreads.txt")
foreach(entry IN LISTS tb_licences)
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 source)
  list(GET parts 1 name)
  if(NOT EXISTS /usr/share/doc/${source})
    message(FATAL_ERROR "/usr/share/doc/${source} is missing: its package carries the licence "
                        "the program folder must hold")
  endif()
  list(APPEND tb_files "/usr/share/doc/${source}|licences/${name}")
endforeach()
foreach(licence LGPL-3 GPL-3 GPL-2)
  if(NOT EXISTS /usr/share/common-licenses/${licence})
    message(FATAL_ERROR "/usr/share/common-licenses/${licence} is missing (base-files)")
  endif()
  list(APPEND tb_files "/usr/share/common-licenses/${licence}|licences/${licence}.txt")
endforeach()
list(APPEND tb_files "${CMAKE_CURRENT_LIST_DIR}/licences-README.txt|licences/README.txt")

# The copy commands, and the installer's lists of files to put in place and
# to remove one by one (never the whole folder: the user may have put
# something of theirs there).
set(tb_copy_commands)
set(tb_nsis_install "")
set(tb_nsis_uninstall "")
set(tb_nsis_folders "")
foreach(entry IN LISTS tb_files)
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 source)
  list(GET parts 1 name)
  get_filename_component(folder ${name} DIRECTORY)
  list(APPEND tb_copy_commands COMMAND ${CMAKE_COMMAND} -E make_directory ${tb_stage}/${folder}
                               COMMAND ${CMAKE_COMMAND} -E copy ${source} ${tb_stage}/${name})
  # Without their symbols: a third of the size.
  if(CMAKE_STRIP AND name MATCHES "\\.(exe|dll)$")
    list(APPEND tb_copy_commands COMMAND ${CMAKE_STRIP} --strip-unneeded ${tb_stage}/${name})
  endif()
  string(REPLACE "/" "\\" winname "${name}")
  string(APPEND tb_nsis_install "  File \"/oname=${winname}\" \"${tb_stage}/${name}\"\n")
  string(APPEND tb_nsis_uninstall "  Delete \"$INSTDIR\\${winname}\"\n")
  if(folder)
    string(REPLACE "/" "\\" winfolder "${folder}")
    string(APPEND tb_nsis_folders "  CreateDirectory \"$INSTDIR\\${winfolder}\"\n")
    string(APPEND tb_nsis_uninstall "  RMDir \"$INSTDIR\\${winfolder}\"\n")
  endif()
endforeach()
file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/nsis/install-files.nsh
     CONTENT "${tb_nsis_folders}${tb_nsis_install}")
file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/nsis/uninstall-files.nsh CONTENT "${tb_nsis_uninstall}")

add_custom_target(windows_stage
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${tb_stage}
  ${tb_copy_commands}
  DEPENDS tackbloom
  COMMENT "Laying out the program folder"
  VERBATIM)

# The zip holds the folder itself: unpacked anywhere, it is a program folder
# that keeps its Notes beside the program.
add_custom_target(windows_zip
  COMMAND ${CMAKE_COMMAND} -E rm -f ${tb_zip}
  COMMAND ${CMAKE_COMMAND} -E tar cf ${tb_zip} --format=zip Tackbloom
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  DEPENDS windows_stage
  COMMENT "Packing ${tb_zip}"
  VERBATIM)

find_program(MAKENSIS makensis)
if(MAKENSIS)
  add_custom_target(windows_installer
    COMMAND ${MAKENSIS} -V2 -DVERSION=${PROJECT_VERSION} -DNSH=${CMAKE_BINARY_DIR}/nsis
            -DOUTFILE=${tb_setup} -DMARK=tackbloom-installed.txt
            ${CMAKE_SOURCE_DIR}/packaging/windows/tackbloom.nsi
    DEPENDS windows_stage
    COMMENT "Making ${tb_setup}"
    VERBATIM)
endif()
