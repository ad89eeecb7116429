# The package a Windows user takes: B_KORDUN-<version>-win32.zip with the
# DLL, the host's header and the .def file, the host program when it is
# built, and the guide to loading the DLL as its README.

# The import library stays out: hosts load the DLL at run time (README).
install(TARGETS B_KORDUN RUNTIME DESTINATION . ARCHIVE DESTINATION lib EXCLUDE_FROM_ALL)
install(FILES ${PROJECT_BINARY_DIR}/library/include/B_KORDUN.h DESTINATION .)
get_property(KORDUN_DEF_FILE GLOBAL PROPERTY KORDUN_DEF_FILE)
install(FILES ${KORDUN_DEF_FILE} DESTINATION .)
install(FILES ${PROJECT_SOURCE_DIR}/docs/windows.md DESTINATION . RENAME README.md)
if(TARGET demon)
  install(TARGETS demon RUNTIME DESTINATION .)
endif()

set(CPACK_GENERATOR ZIP)
# Debugging information stays in the build tree.
set(CPACK_STRIP_FILES TRUE)
set(CPACK_PACKAGE_NAME B_KORDUN)
set(CPACK_PACKAGE_VENDOR "B_KORDUN")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Maxwell's demon chamber library for 32-bit Windows hosts")
# The default convention is the plain name; the others say theirs.
set(CPACK_PACKAGE_FILE_NAME B_KORDUN-${PROJECT_VERSION}-win32)
if(NOT KORDUN_CALLING_CONVENTION STREQUAL "stdcall")
  string(APPEND CPACK_PACKAGE_FILE_NAME -${KORDUN_CALLING_CONVENTION})
endif()
include(CPack)
