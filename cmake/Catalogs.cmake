# The message catalogs: po/LANG.po for every language po/LINGUAS names,
# checked and compiled by msgfmt, then turned into what a front end reads
# (cmake/catalog_table.py). Nothing generated here is committed.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
find_program(KORDUN_MSGFMT msgfmt)
if(NOT KORDUN_MSGFMT)
  message(FATAL_ERROR "msgfmt is missing: install gettext (the message catalogs are built with it)")
endif()

set(KORDUN_PO_DIR ${PROJECT_SOURCE_DIR}/po)
file(STRINGS ${KORDUN_PO_DIR}/LINGUAS KORDUN_LANGUAGES REGEX "^[^#]")
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${KORDUN_PO_DIR}/LINGUAS)

# kordun_catalog_table(cpp|json OUTPUT): the rule that makes OUTPUT from
# every language's catalog.
function(kordun_catalog_table format output)
  set(mo_dir ${CMAKE_CURRENT_BINARY_DIR}/catalogs)
  set(arguments)
  set(mo_files)
  foreach(language ${KORDUN_LANGUAGES})
    set(mo ${mo_dir}/${language}.mo)
    if(NOT TARGET kordun_mo_${language}_${format})
      # --check fails the build on a malformed catalog: a broken header,
      # a plural count that disagrees, or a format directive a translation lost.
      add_custom_command(
        OUTPUT ${mo}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${mo_dir}
        COMMAND ${KORDUN_MSGFMT} --check -o ${mo} ${KORDUN_PO_DIR}/${language}.po
        DEPENDS ${KORDUN_PO_DIR}/${language}.po
        COMMENT "Compiling the ${language} message catalog"
        VERBATIM)
    endif()
    list(APPEND arguments ${language}=${mo})
    list(APPEND mo_files ${mo})
  endforeach()
  add_custom_command(
    OUTPUT ${output}
    COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/cmake/catalog_table.py ${format} ${output} ${arguments}
    DEPENDS ${mo_files} ${PROJECT_SOURCE_DIR}/cmake/catalog_table.py
    COMMENT "Generating the ${format} message table"
    VERBATIM)
endfunction()
