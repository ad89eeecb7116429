# The message catalogs: po/LANG.po for every language po/LINGUAS names,
# checked and compiled by msgfmt, then turned into what a front end reads
# (cmake/catalog_table.py). Nothing generated here is committed.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
find_program(KORDUN_MSGFMT msgfmt)
if(NOT KORDUN_MSGFMT)
  message(FATAL_ERROR "msgfmt is missing: install gettext (the message catalogs are built with it)")
endif()

find_program(KORDUN_XGETTEXT xgettext)
if(NOT KORDUN_XGETTEXT)
  message(FATAL_ERROR "xgettext is missing: install gettext (the page's texts are listed with it)")
endif()
# How the page's modules mark their texts (scripts/catalog-sources.sh uses the same).
set(KORDUN_PAGE_XGETTEXT_OPTIONS --language=JavaScript --from-code=UTF-8 --keyword= --keyword=N_
    --keyword=NP_:1,2 --add-comments=TRANSLATORS:)

set(KORDUN_PO_DIR ${PROJECT_SOURCE_DIR}/po)
file(STRINGS ${KORDUN_PO_DIR}/LINGUAS KORDUN_LANGUAGES REGEX "^[^#]")
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${KORDUN_PO_DIR}/LINGUAS)

# kordun_catalog_table(cpp|mjs OUTPUT [ONLY TEMPLATE]): the rule that makes
# OUTPUT from every language's catalog; ONLY keeps the messages of TEMPLATE.
function(kordun_catalog_table format output)
  cmake_parse_arguments(PARSE_ARGV 2 ARG "" "ONLY" "")
  set(only)
  if(ARG_ONLY)
    set(only --only ${ARG_ONLY})
  endif()
  set(mo_dir ${CMAKE_CURRENT_BINARY_DIR}/catalogs)
  set(arguments)
  set(mo_files)
  foreach(language ${KORDUN_LANGUAGES})
    set(mo ${mo_dir}/${language}.mo)
    # One rule per .mo in a folder, however many tables are made from it.
    get_property(made DIRECTORY PROPERTY KORDUN_MO_RULES)
    if(NOT mo IN_LIST made)
      set_property(DIRECTORY APPEND PROPERTY KORDUN_MO_RULES ${mo})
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
    COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/cmake/catalog_table.py ${format} ${output} ${only}
            ${arguments}
    DEPENDS ${mo_files} ${PROJECT_SOURCE_DIR}/cmake/catalog_table.py ${ARG_ONLY}
    COMMENT "Generating the ${format} message table"
    VERBATIM)
endfunction()
