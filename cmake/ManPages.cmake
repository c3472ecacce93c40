# Man pages are installed gzip-compressed, as Debian's policy asks, made at build time with
# `gzip -9n` (no file name or time stamp in the header, so a page always gives the same bytes).
# A program's CMakeLists installs its page beside its install(TARGETS ...) rule with
#
#     toolchain_install_man_pages(${PROJECT_SOURCE_DIR}/docs/NAME.1)
#
# The section is the page's extension. The compressed page is written to
# ${PROJECT_BINARY_DIR}/man/manN/NAME.N.gz (so `man -M build/release/man NAME` reads it before
# installing) and installed into ${CMAKE_INSTALL_MANDIR}/manN. Every page installed this way is
# recorded in the global property TOOLCHAIN_MAN_PAGES (as manN/NAME.N.gz), which the package test
# checks against the package; nothing in the packaging names the programs.
#
# Every page shows one date and version on its .TH line: "@TOOLCHAIN_RELEASE_DATE@" and
# "@PROJECT_VERSION@" in a page are replaced when it is configured. The date is that of the first
# entry of packaging/changelog, whose version the package test holds to the project's.
find_program(GZIP_EXECUTABLE gzip REQUIRED)

file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/changelog changelog_trailers REGEX "^ -- ")
list(GET changelog_trailers 0 first_trailer)
string(REGEX MATCH ", ([0-9][0-9]?) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) " matched "${first_trailer}")
if(NOT matched)
  message(FATAL_ERROR "packaging/changelog: no date in its first entry's trailer: ${first_trailer}")
endif()
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND months ${CMAKE_MATCH_2} month_index)
math(EXPR month "${month_index} + 1")
string(LENGTH "${CMAKE_MATCH_1}" day_digits)
set(day ${CMAKE_MATCH_1})
if(day_digits EQUAL 1)
  set(day 0${day})
endif()
if(month LESS 10)
  set(month 0${month})
endif()
set(TOOLCHAIN_RELEASE_DATE "${CMAKE_MATCH_3}-${month}-${day}")

# Makes OUTPUT, the `gzip -9n` compression of INPUT, at build time (in the target TARGET, built
# by default).
function(toolchain_gzip target input output)
  cmake_path(GET output PARENT_PATH dir)
  cmake_path(GET output STEM LAST_ONLY plain)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND ${CMAKE_COMMAND} -E copy ${input} ${dir}/${plain}
    COMMAND ${GZIP_EXECUTABLE} -9nf ${dir}/${plain}
    DEPENDS ${input}
    COMMENT "Compressing ${plain}"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${output})
endfunction()

function(toolchain_install_man_pages)
  foreach(page IN LISTS ARGN)
    cmake_path(ABSOLUTE_PATH page BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
    cmake_path(GET page FILENAME name)
    cmake_path(GET page EXTENSION LAST_ONLY extension)
    string(REGEX MATCH "^\\.([1-9][a-z]*)$" matched "${extension}")
    if(NOT matched)
      message(FATAL_ERROR "${page}: a man page's name ends in its section, such as .1")
    endif()
    set(section ${CMAKE_MATCH_1})
    string(REGEX MATCH "^[1-9]" section_number "${section}")
    set(compressed ${PROJECT_BINARY_DIR}/man/man${section_number}/${name}.gz)
    set(configured ${PROJECT_BINARY_DIR}/man/pages/${name})
    configure_file(${page} ${configured} @ONLY)
    toolchain_gzip(man-${name} ${configured} ${compressed})
    install(FILES ${compressed} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section_number})
    set_property(GLOBAL APPEND PROPERTY TOOLCHAIN_MAN_PAGES man${section_number}/${name}.gz)
  endforeach()
endfunction()
