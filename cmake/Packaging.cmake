# A Debian package of both programs and their man pages: from the release build directory,
# `cpack -G DEB` writes tarnel-toolchain_<version>_<arch>.deb.
set(CPACK_PACKAGE_NAME "tarnel-toolchain")
set(CPACK_PACKAGE_VENDOR "The tarnel and zelmor developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "CHIP-8 assembler and TI-85 string packer for pocket calculators")
set(CPACK_PACKAGE_DESCRIPTION [=[
tarnel is a two-pass assembler for CHIP-8 and its calculator dialects
CHIP-48 and Super Chip-48 V1.0 and V1.1. It writes a listing with
cross-references and the program as an HP48 binary object, an HP48 ASCII
transfer file, a raw binary or a hex string.
zelmor packs a Z80 program assembled by TASM into a TI-85 string variable
file for the Tolvar and Kelvo shells, appending the address table the shell
needs to relocate it.]=])
set(CPACK_PACKAGE_CONTACT "tarnel developers <tarnel@localhost>")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION "devel")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
# The C and C++ runtime libraries, found from the installed programs with dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

include(CPack)
