# What a release ships, and how it is packaged.
#
# Linux: `cmake --install` lays out the library, the host's header, demon,
# the documents and the web page (when built) by GNUInstallDirs, with a
# pkg-config file and a CMake package for host developers; `cpack -G DEB`
# makes the Debian package of the same files.
# Windows: `cpack` makes B_KORDUN-<version>-win32.zip with the DLL, the
# host's header and the .def file, demon.exe (with its window), the page
# (when built), and the guide to loading the DLL as its README.
#
# Shipped binaries are stripped; their debugging information is kept in the
# build tree (debug/<file>.debug), tied to the shipped file by a GNU debug
# link, so a crash report from a shipped file can still be read.

# The page another preset builds (the `web` preset); shipped when it exists
# by the time of installing or packaging.
set(KORDUN_WEB_PAGE ${CMAKE_SOURCE_DIR}/build/web/demon.html CACHE FILEPATH
    "The web page shipped beside demon when this file exists")

set(KORDUN_DEBUG_DIR ${PROJECT_BINARY_DIR}/debug)

# Installs the web page into destination when it has been built.
function(kordun_install_web_page destination)
  install(CODE "
    if(EXISTS \"${KORDUN_WEB_PAGE}\")
      file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${destination}\" TYPE FILE
           FILES \"${KORDUN_WEB_PAGE}\" RENAME demon.html)
    else()
      message(STATUS \"No web page at ${KORDUN_WEB_PAGE} (the web preset builds it): not shipped\")
    endif()")
endfunction()

# Installs target into destination (relative to the prefix), then strips the
# installed copy and links it to its debugging information in the build.
function(kordun_install_stripped target destination)
  if(NOT CMAKE_OBJCOPY)
    return()
  endif()
  set(name $<TARGET_FILE_NAME:${target}>)
  install(CODE "
    set(built \"$<TARGET_FILE:${target}>\")
    set(shipped \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${destination}/${name}\")
    set(debug \"${KORDUN_DEBUG_DIR}/${name}.debug\")
    file(MAKE_DIRECTORY \"${KORDUN_DEBUG_DIR}\")
    execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --only-keep-debug \"\${built}\" \"\${debug}\"
                    COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --strip-debug --strip-unneeded
                            \"--add-gnu-debuglink=\${debug}\" \"\${shipped}\"
                    COMMAND_ERROR_IS_FATAL ANY)
    message(STATUS \"Stripped: \${shipped} (debugging information: \${debug})\")")
endfunction()

if(NOT CMAKE_OBJCOPY)
  message(WARNING "objcopy was not found (binutils): installed and packaged files keep their debugging information")
endif()

set(CPACK_PACKAGE_VENDOR "B_KORDUN")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "B_KORDUN developers <b-kordun@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Maxwell's demon chamber library and its host program")
# Stripped above, with the debugging information kept: CPack's own strip
# would throw it away.
set(CPACK_STRIP_FILES FALSE)

if(WIN32)
  # The import library stays out: hosts load the DLL at run time (README).
  install(TARGETS B_KORDUN RUNTIME DESTINATION . ARCHIVE DESTINATION lib EXCLUDE_FROM_ALL)
  kordun_install_stripped(B_KORDUN .)
  install(FILES ${PROJECT_BINARY_DIR}/library/include/B_KORDUN.h DESTINATION .)
  get_property(KORDUN_DEF_FILE GLOBAL PROPERTY KORDUN_DEF_FILE)
  install(FILES ${KORDUN_DEF_FILE} DESTINATION .)
  install(FILES ${PROJECT_SOURCE_DIR}/docs/windows.md DESTINATION . RENAME README.md)
  install(FILES ${PROJECT_SOURCE_DIR}/CHANGELOG.md DESTINATION .)
  if(TARGET demon)
    install(TARGETS demon RUNTIME DESTINATION .)
    kordun_install_stripped(demon .)
  endif()
  kordun_install_web_page(.)

  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_NAME B_KORDUN)
  set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Maxwell's demon chamber library for 32-bit Windows hosts")
  # The default convention is the plain name; the others say theirs.
  set(CPACK_PACKAGE_FILE_NAME B_KORDUN-${PROJECT_VERSION}-win32)
  if(NOT KORDUN_CALLING_CONVENTION STREQUAL "stdcall")
    string(APPEND CPACK_PACKAGE_FILE_NAME -${KORDUN_CALLING_CONVENTION})
  endif()
  include(CPack)
  return()
endif()

# ---- Linux ------------------------------------------------------------------
include(CMakePackageConfigHelpers)

# The header alone, for hosts that load the library at run time (the usual
# way: dlopen of the installed file, B_KORDUN::B_KORDUN's location).
add_library(kordun_header INTERFACE)
set_target_properties(kordun_header PROPERTIES EXPORT_NAME Header)
target_include_directories(kordun_header INTERFACE $<BUILD_INTERFACE:${PROJECT_BINARY_DIR}/library/include>
                                                   $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
add_library(B_KORDUN::Header ALIAS kordun_header)
target_include_directories(B_KORDUN INTERFACE $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)

install(TARGETS B_KORDUN kordun_header EXPORT B_KORDUNTargets
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT library)
kordun_install_stripped(B_KORDUN ${CMAKE_INSTALL_LIBDIR})
install(FILES ${PROJECT_BINARY_DIR}/library/include/B_KORDUN.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
if(TARGET demon)
  install(TARGETS demon RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  kordun_install_stripped(demon ${CMAKE_INSTALL_BINDIR})
endif()
install(FILES README.md CHANGELOG.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The README links docs/*.md, so they keep that place beside it.
install(DIRECTORY docs/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs FILES_MATCHING PATTERN "*.md" PATTERN "*.png")
kordun_install_web_page(${CMAKE_INSTALL_DATADIR}/${KORDUN_PACKAGE_NAME})

# find_package(B_KORDUN): B_KORDUN::B_KORDUN (the library, with the header's
# folder) and B_KORDUN::Header (the header alone).
set(kordun_cmake_dir ${CMAKE_INSTALL_LIBDIR}/cmake/B_KORDUN)
install(EXPORT B_KORDUNTargets NAMESPACE B_KORDUN:: DESTINATION ${kordun_cmake_dir})
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/B_KORDUNConfig.cmake.in
                              ${PROJECT_BINARY_DIR}/package/B_KORDUNConfig.cmake
                              INSTALL_DESTINATION ${kordun_cmake_dir})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/package/B_KORDUNConfigVersion.cmake
                                 COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/package/B_KORDUNConfig.cmake
              ${PROJECT_BINARY_DIR}/package/B_KORDUNConfigVersion.cmake DESTINATION ${kordun_cmake_dir})

# pkg-config B_KORDUN: the header's flags, and the library's path as the
# variable `library` for hosts that load it. The prefix is found from the
# file's own place, so the installed tree may move (as into the package).
set(pkgconfig_dir ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
file(RELATIVE_PATH KORDUN_PC_PREFIX_FROM_PC_DIR ${CMAKE_INSTALL_PREFIX}/${pkgconfig_dir} ${CMAKE_INSTALL_PREFIX})
string(REGEX REPLACE "/$" "" KORDUN_PC_PREFIX_FROM_PC_DIR "${KORDUN_PC_PREFIX_FROM_PC_DIR}")
set(KORDUN_DL_FLAG "")
if(CMAKE_DL_LIBS)
  set(KORDUN_DL_FLAG -l${CMAKE_DL_LIBS})
endif()
configure_file(${PROJECT_SOURCE_DIR}/cmake/B_KORDUN.pc.in ${PROJECT_BINARY_DIR}/package/B_KORDUN.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/package/B_KORDUN.pc DESTINATION ${pkgconfig_dir})

# The Debian package: b-kordun_<version>_<architecture>.deb, installed under
# /usr, its dependencies read from the shipped binaries by dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${KORDUN_PACKAGE_NAME})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
# CPack puts the summary above this and indents the lines.
string(CONCAT CPACK_DEBIAN_PACKAGE_DESCRIPTION
       "B_KORDUN is a plug-in library that simulates a box of 1000 gas atoms split\n"
       "by a partition with a door; the host program plays the demon. The package\n"
       "holds the library (B_KORDUN.so), its C header, pkg-config and CMake files\n"
       "for host developers, and demon, the host: headless runs with automatic\n"
       "demons, files of what happened, and a window to play the demon yourself.")
# The library is found by dlopen through the system's library folders.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
include(CPack)
