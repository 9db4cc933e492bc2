# The program's texts in the user's language: translations/tackbloom_*.ts,
# made into .qm files by Qt's lrelease (the build machine's, also for the
# Windows build) and built into the program as resources under :/i18n, so
# every way the program is shipped carries them.
#
#   cmake --build build --target update_translations   (lupdate: new texts
#   of the sources into every .ts, for translators)

set(TB_LANGUAGES en de fr es pt_BR it pl ru ja zh_CN)

find_program(TB_LRELEASE NAMES lrelease lrelease-qt6
  HINTS ${QT_HOST_PATH}/lib/qt6/bin /usr/lib/qt6/bin ${QT6_INSTALL_PREFIX}/bin
  NO_CMAKE_FIND_ROOT_PATH)
find_program(TB_LUPDATE NAMES lupdate lupdate-qt6
  HINTS ${QT_HOST_PATH}/lib/qt6/bin /usr/lib/qt6/bin ${QT6_INSTALL_PREFIX}/bin
  NO_CMAKE_FIND_ROOT_PATH)
if(NOT TB_LRELEASE)
  message(FATAL_ERROR "lrelease not found: install qt6-l10n-tools (scripts/setup.sh does)")
endif()

set(tb_qm_dir ${CMAKE_BINARY_DIR}/i18n)
set(tb_qm_files)
foreach(lang IN LISTS TB_LANGUAGES)
  set(ts ${CMAKE_SOURCE_DIR}/translations/tackbloom_${lang}.ts)
  set(qm ${tb_qm_dir}/tackbloom_${lang}.qm)
  add_custom_command(OUTPUT ${qm}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${tb_qm_dir}
    COMMAND ${TB_LRELEASE} -silent ${ts} -qm ${qm}
    DEPENDS ${ts} VERBATIM)
  set_source_files_properties(${qm} PROPERTIES GENERATED TRUE QT_RESOURCE_ALIAS tackbloom_${lang}.qm)
  list(APPEND tb_qm_files ${qm})
endforeach()
qt_add_resources(tackbloom_app tackbloom_translations PREFIX /i18n FILES ${tb_qm_files})

# Qt's own texts: on Linux from the system's Qt translations (Debian's
# qt6-translations-l10n); Qt for Windows has none beside the program, so
# the Windows build carries those of the shipped languages, and of the
# right-to-left ones, taken from the build machine's.
if(WIN32)
  find_path(TB_QT_TRANSLATIONS qtbase_de.qm
    HINTS ${QT_HOST_PATH}/share/qt6/translations /usr/share/qt6/translations
    NO_CMAKE_FIND_ROOT_PATH)
  if(NOT TB_QT_TRANSLATIONS)
    message(FATAL_ERROR "Qt's translations not found: install qt6-translations-l10n (scripts/setup.sh does)")
  endif()
  set(tb_qt_qm)
  foreach(lang IN LISTS TB_LANGUAGES ITEMS ar he)
    set(src ${TB_QT_TRANSLATIONS}/qtbase_${lang}.qm)
    if(EXISTS ${src})
      set_source_files_properties(${src} PROPERTIES QT_RESOURCE_ALIAS qtbase_${lang}.qm)
      list(APPEND tb_qt_qm ${src})
    endif()
  endforeach()
  qt_add_resources(tackbloom_app tackbloom_qt_translations PREFIX /i18n/qt FILES ${tb_qt_qm})
endif()

if(TB_LUPDATE)
  set(tb_ts_files)
  foreach(lang IN LISTS TB_LANGUAGES)
    list(APPEND tb_ts_files ${CMAKE_SOURCE_DIR}/translations/tackbloom_${lang}.ts)
  endforeach()
  add_custom_target(update_translations
    COMMAND ${TB_LUPDATE} -silent -locations none -no-obsolete ${CMAKE_SOURCE_DIR}/src -ts ${tb_ts_files}
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} VERBATIM)
endif()
