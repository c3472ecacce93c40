# A Debian package of every program installed by the project, with their man pages: from the
# release build directory, `cpack -G DEB` writes tarnel-toolchain_<version>_<arch>.deb.
# The package holds whatever the install rules install, so a new program's install(TARGETS ...)
# and toolchain_install_man_pages(...) put it in the package with no change here.
set(TOOLCHAIN_PACKAGE_NAME "tarnel-toolchain")
set(TOOLCHAIN_MAINTAINER "The tarnel authors <tarnel-authors@users.noreply.github.com>")
# Debian's place for the copyright and changelog files; it follows the package name, whatever
# CMAKE_INSTALL_DOCDIR says.
set(TOOLCHAIN_PACKAGE_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/${TOOLCHAIN_PACKAGE_NAME})

# The copyright file, in Debian's machine-readable format, made from LICENSE: its copyright line
# and the licence text (Debian's name for the MIT licence text is "Expat").
set(license_file ${PROJECT_SOURCE_DIR}/LICENSE)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${license_file})
file(READ ${license_file} license)
if(NOT license MATCHES "Copyright \\(c\\) ([0-9, -]+) ([^\n]+)\n+(Permission is hereby granted[^\n]*\n.*)$")
  message(FATAL_ERROR "${license_file}: no \"Copyright (c) YEAR HOLDER\" line before the MIT text")
endif()
set(copyright_years "${CMAKE_MATCH_1}")
set(copyright_holder "${CMAKE_MATCH_2}")
string(STRIP "${CMAKE_MATCH_3}" license_text)
string(REGEX REPLACE "\n[ \t]*\n" "\n.\n" license_text "${license_text}")
string(REPLACE "\n" "\n " license_text "${license_text}")
set(debian_copyright ${PROJECT_BINARY_DIR}/packaging/copyright)
file(CONFIGURE OUTPUT ${debian_copyright} CONTENT [=[
Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: ${TOOLCHAIN_PACKAGE_NAME}
Upstream-Contact: ${TOOLCHAIN_MAINTAINER}
Comment: The programs tarnel, tarnel-dis, tarnel-run and zelmor and their manual pages
 are released under the MIT licence; Debian calls its text "Expat".

Files: *
Copyright: ${copyright_years} ${copyright_holder}
License: Expat

License: Expat
 ${license_text}
]=])

# The changelog (Debian's format: the package is native, so it is changelog.gz). Its first entry
# must be the project's version; the package test checks that.
set(changelog ${PROJECT_SOURCE_DIR}/packaging/changelog)
toolchain_gzip(package-changelog ${changelog} ${PROJECT_BINARY_DIR}/packaging/changelog.gz)

install(FILES ${debian_copyright} ${PROJECT_BINARY_DIR}/packaging/changelog.gz
        DESTINATION ${TOOLCHAIN_PACKAGE_DOCDIR})

set(CPACK_PACKAGE_NAME "${TOOLCHAIN_PACKAGE_NAME}")
set(CPACK_PACKAGE_VENDOR "The tarnel authors")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "CHIP-8 assembler, disassembler, interpreter and TI-85 string packer")
set(CPACK_PACKAGE_DESCRIPTION [=[
tarnel is a two-pass assembler for CHIP-8 and its calculator dialects
CHIP-48 and Super Chip-48 V1.0 and V1.1. It writes a listing with
cross-references and the program as an HP48 binary object, an HP48 ASCII
transfer file, a raw binary or a hex string. tarnel-dis turns such a
program back into tarnel source that assembles to the same bytes.
tarnel-run runs it as the COSMAC VIP or the HP48 interpreters did, in a
window or headless with key scripts and screen checks for tests.
zelmor packs a Z80 program assembled by TASM into a TI-85 string variable
file for the Tolvar and Kelvo shells, appending the address table the shell
needs to relocate it.]=])
set(CPACK_PACKAGE_CONTACT "${TOOLCHAIN_MAINTAINER}")
set(CPACK_RESOURCE_FILE_LICENSE ${license_file})
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TOOLCHAIN_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION "devel")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
# The C (and, in builds without the static runtime, C++) libraries, found from the installed
# programs with dpkg-shlibdeps (package dpkg-dev) when cpack runs.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

include(CPack)

# What the package test (tests/install/package_test.py) expects of the package made from this
# build directory.
get_property(man_pages GLOBAL PROPERTY TOOLCHAIN_MAN_PAGES)
list(TRANSFORM man_pages PREPEND "\"")
list(TRANSFORM man_pages APPEND "\"")
list(JOIN man_pages ", " man_pages)
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/packaging/package-check.json CONTENT [=[
{
  "package": "${CPACK_PACKAGE_NAME}",
  "version": "${CPACK_PACKAGE_VERSION}",
  "bindir": "${CMAKE_INSTALL_BINDIR}",
  "mandir": "${CMAKE_INSTALL_MANDIR}",
  "docdir": "${TOOLCHAIN_PACKAGE_DOCDIR}",
  "man_pages": [${man_pages}],
  "license": "${license_file}",
  "changelog": "${changelog}",
  "cpack_config": "${PROJECT_BINARY_DIR}/CPackConfig.cmake"
}
]=])
