# Where the DLLs a Windows build needs at run time are: Qt's and its
# plugins', and the MinGW runtime's (the C++ library, the GCC support
# library, POSIX threads).
get_target_property(tb_qtcore_dll Qt6::Core IMPORTED_LOCATION_RELEASE)
if(NOT tb_qtcore_dll)
  get_target_property(tb_qtcore_dll Qt6::Core IMPORTED_LOCATION)
endif()
get_filename_component(TB_QT_BIN_DIR ${tb_qtcore_dll} DIRECTORY)
get_filename_component(TB_QT_PLUGIN_DIR ${TB_QT_BIN_DIR}/../plugins ABSOLUTE)

set(TB_QT_DLLS Qt6Core Qt6Gui Qt6Widgets Qt6Network)
set(TB_QT_PLUGINS platforms/qwindows styles/qwindowsvistastyle)

set(TB_MINGW_DLLS)
foreach(name libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${name}
                  OUTPUT_VARIABLE found OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${found}" OR NOT EXISTS "${found}")
    message(FATAL_ERROR "The compiler does not know where ${name} is")
  endif()
  get_filename_component(found ${found} REALPATH)
  list(APPEND TB_MINGW_DLLS ${found})
endforeach()

set(TB_RUNTIME_DLL_DIRS ${TB_QT_BIN_DIR})
foreach(dll IN LISTS TB_MINGW_DLLS)
  get_filename_component(dir ${dll} DIRECTORY)
  list(APPEND TB_RUNTIME_DLL_DIRS ${dir})
endforeach()
list(REMOVE_DUPLICATES TB_RUNTIME_DLL_DIRS)
