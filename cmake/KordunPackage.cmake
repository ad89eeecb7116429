# What a release ships, and how it is packaged.
#
# Linux: `cmake --install` lays out the library, the host's header, demon,
# its manual page and menu entries, the documents and the web page (when
# built) by GNUInstallDirs, with a pkg-config file and a CMake package for
# host developers; `cpack -G DEB` makes the Debian package of the same files
# from a build for /usr (the `deb` preset), with what Debian asks besides
# (packaging/debian/: copyright, changelog, ldconfig trigger, overrides).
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
    execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --strip-debug --strip-unneeded --remove-section=.comment
                            \"--add-gnu-debuglink=\${debug}\" \"\${shipped}\"
                    COMMAND_ERROR_IS_FATAL ANY)
    message(STATUS \"Stripped: \${shipped} (debugging information: \${debug})\")")
endfunction()

# The host authors' examples, as sources to read and build (examples/README.md).
function(kordun_install_examples destination)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/ DESTINATION ${destination}
          PATTERN CMakeLists.txt EXCLUDE)
endfunction()

if(NOT CMAKE_OBJCOPY)
  message(WARNING "objcopy was not found (binutils): installed and packaged files keep their debugging information")
endif()

set(CPACK_PACKAGE_VENDOR "B_KORDUN")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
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
  kordun_install_examples(examples)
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
kordun_install_examples(${CMAKE_INSTALL_DOCDIR}/examples)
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
# variable `library` for hosts that load it. Written when installing, with
# the prefix installed into, so that every path in it is plain and absolute
# (/usr/lib/<triplet>/B_KORDUN.so, not a path through the .pc's own folder).
set(KORDUN_DL_FLAG "")
if(CMAKE_DL_LIBS)
  set(KORDUN_DL_FLAG -l${CMAKE_DL_LIBS})
endif()
# The prefix stays a placeholder here and is filled in when installing.
set(KORDUN_PC_PREFIX @KORDUN_PC_PREFIX@)
configure_file(${PROJECT_SOURCE_DIR}/cmake/B_KORDUN.pc.in ${PROJECT_BINARY_DIR}/package/B_KORDUN.pc.in @ONLY)
install(CODE "
  set(KORDUN_PC_PREFIX \"\${CMAKE_INSTALL_PREFIX}\")
  configure_file(\"${PROJECT_BINARY_DIR}/package/B_KORDUN.pc.in\" \"${PROJECT_BINARY_DIR}/package/B_KORDUN.pc\" @ONLY)
  file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/pkgconfig\" TYPE FILE
       FILES \"${PROJECT_BINARY_DIR}/package/B_KORDUN.pc\")")

# demon's manual page, made from its own --help by help2man whenever demon
# is built, so it never drifts from the program; `man demon`.
find_program(KORDUN_HELP2MAN help2man)
find_program(KORDUN_GZIP gzip)
if(TARGET demon AND KORDUN_HELP2MAN AND KORDUN_GZIP)
  set(manual ${PROJECT_BINARY_DIR}/package/demon.1)
  add_custom_command(
    OUTPUT ${manual}.gz
    COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C.UTF-8 LANGUAGE= DISPLAY= WAYLAND_DISPLAY=
            ${KORDUN_HELP2MAN} --no-info --section 1 --source "B_KORDUN ${PROJECT_VERSION}"
            "--name=play Maxwell's demon with the B_KORDUN chamber library"
            --include ${PROJECT_SOURCE_DIR}/packaging/man/demon.h2m --output ${manual} $<TARGET_FILE:demon>
    COMMAND ${KORDUN_GZIP} -9nf ${manual}
    DEPENDS demon ${PROJECT_SOURCE_DIR}/packaging/man/demon.h2m
    COMMENT "demon.1: the manual page from demon --help" VERBATIM)
  add_custom_target(kordun_manual_page ALL DEPENDS ${manual}.gz)
  install(FILES ${manual}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
elseif(TARGET demon)
  message(STATUS "No help2man: demon's manual page is not built (Debian's help2man makes it)")
endif()

# The menu entries: the window, and the page in the user's browser where it
# is shipped, both with the chamber as their icon.
if(TARGET demon)
  install(FILES packaging/desktop/b-kordun.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
endif()
install(FILES packaging/desktop/b-kordun.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(CODE "
  if(EXISTS \"${KORDUN_WEB_PAGE}\")
    set(KORDUN_WEB_PAGE_INSTALLED \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/${KORDUN_PACKAGE_NAME}/demon.html\")
    configure_file(\"${PROJECT_SOURCE_DIR}/packaging/desktop/b-kordun-page.desktop.in\"
                   \"${PROJECT_BINARY_DIR}/package/b-kordun-page.desktop\" @ONLY)
    file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications\" TYPE FILE
         FILES \"${PROJECT_BINARY_DIR}/package/b-kordun-page.desktop\")
  endif()")

# What Debian asks of every package's documents: the copyright in its
# machine-readable form, the changelog made from CHANGELOG.md, and the
# overrides of what lintian reports for the library's fixed file name.
set(KORDUN_MAINTAINER "B_KORDUN developers <developers@b-kordun.org>")
install(FILES packaging/debian/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES packaging/debian/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME ${KORDUN_PACKAGE_NAME})
if(KORDUN_GZIP)
  set(changelog ${PROJECT_BINARY_DIR}/package/changelog.gz)
  add_custom_command(
    OUTPUT ${changelog}
    COMMAND ${CMAKE_COMMAND} -DCHANGELOG=${PROJECT_SOURCE_DIR}/CHANGELOG.md -DOUTPUT=${changelog}
            -DPACKAGE=${KORDUN_PACKAGE_NAME} -DVERSION=${PROJECT_VERSION} "-DMAINTAINER=${KORDUN_MAINTAINER}"
            -DGZIP=${KORDUN_GZIP} -P ${PROJECT_SOURCE_DIR}/packaging/debian/changelog.cmake
    DEPENDS ${PROJECT_SOURCE_DIR}/CHANGELOG.md ${PROJECT_SOURCE_DIR}/packaging/debian/changelog.cmake
    COMMENT "changelog.gz: the Debian changelog from CHANGELOG.md" VERBATIM)
  add_custom_target(kordun_debian_changelog ALL DEPENDS ${changelog})
  install(FILES ${changelog} DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()

# The Debian package: b-kordun_<version>_<architecture>.deb, made from a
# build configured for /usr (the `deb` preset), so that the library and its
# pkg-config file sit in the multiarch folder, /usr/lib/<triplet>.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${KORDUN_PACKAGE_NAME})
set(CPACK_PACKAGE_CONTACT ${KORDUN_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
# The window's Russian text needs a font with Cyrillic (DejaVu Sans).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS fonts-dejavu-core)
# CPack's own dependency search would also add ldconfig calls to the
# maintainer scripts; the ldconfig trigger does that job, and the
# dependencies come from dpkg-shlibdeps in KordunDebianDepends.cmake.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/packaging/debian/triggers)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
set(kordun_shipped_binaries $<TARGET_FILE:B_KORDUN>)
if(TARGET demon)
  list(APPEND kordun_shipped_binaries $<TARGET_FILE:demon>)
endif()
configure_file(${PROJECT_SOURCE_DIR}/cmake/KordunDebianDepends.cmake.in
               ${PROJECT_BINARY_DIR}/package/KordunDebianDepends.cmake.in @ONLY)
file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/package/KordunDebianDepends.cmake
     INPUT ${PROJECT_BINARY_DIR}/package/KordunDebianDepends.cmake.in)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/package/KordunDebianDepends.cmake)
# CPack puts the summary above this and indents the lines.
string(CONCAT CPACK_DEBIAN_PACKAGE_DESCRIPTION
       "B_KORDUN is a plug-in library that simulates a box of 1000 gas atoms split\n"
       "by a partition with a door; the host program plays the demon. The package\n"
       "holds the library (B_KORDUN.so), its C header, pkg-config and CMake files\n"
       "for host developers, and demon, the host: headless runs with automatic\n"
       "demons, files of what happened, and a window to play the demon yourself.")
include(CPack)
