# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package, made by CPack from the install rules: scripts/package.
# Its version is the project's version in CMakeLists.txt, whatever the state of
# the working tree.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zelk7m)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The zelk7m developers")
set(CPACK_PACKAGE_CONTACT ${ZELK7M_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "programs the ZEL-K7M handheld two-way radio")
set(CPACK_PACKAGE_DESCRIPTION
    "Reads the memory of the ZEL-K7M handheld radio (model code VM517)
over its serial programming cable, edits its channels and functions,
and writes them back. Data files are byte-compatible with the radio's
Windows software. English and Chinese; with a command-line tool
(zelk7m-cli) and a virtual radio on a pseudo-terminal
(zelk7m-virtual-radio) for trying it without hardware.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY zelk7m)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT) # zelk7m_<version>_<arch>.deb
set(CPACK_DEBIAN_PACKAGE_SECTION hamradio)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${ZELK7M_HOMEPAGE})
# The libraries are found by dpkg-shlibdeps. Qt's own Chinese texts (Yes/No,
# file dialogs) and a font that shows Chinese serve the Chinese interface;
# the program runs without them, so they are recommended, not required.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, fonts-wqy-microhei")
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)

include(CPack)
