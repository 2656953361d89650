# make deb and make package: a Debian package of what install() puts in
# place, under /usr.
# Whoever publishes the package names themselves here: -DKELVO_MAINTAINER=...
set(KELVO_MAINTAINER "kelvo developers <kelvo@example.org>" CACHE STRING
    "the Debian package's Maintainer: a name and an e-mail address")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kelvo)
set(CPACK_PACKAGE_VENDOR "the kelvo developers")
set(CPACK_PACKAGE_CONTACT "${KELVO_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${KELVO_MAINTAINER}")
# The first packaging of each version: kelvo_1.1.0-1_amd64.deb. A Debian
# revision also makes it a non-native package, whose history is changelog.Debian.gz.
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Depends comes from the libraries the program links, as dpkg-shlibdeps finds them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# ncurses-base describes only the classic terminals (xterm, screen, tmux, vt100,
# linux); alacritty's and many more come with ncurses-term, kitty's and foot's
# with packages of their own. Without its description the console cannot start.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "ncurses-term, kitty-terminfo, foot-terminfo")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"turn big-endian PCM recordings into WAVE files
kelvo turns big-endian PCM recordings into files a PC plays: it reverses
the byte order inside every 16- or 24-bit sample of a raw source file, or
every 8- to 32-bit sample of an AIFF, AIFF-C, RIFX, Sun .au or CAF file as
its header describes it, and writes the samples either bare or behind a
44-byte RIFF/WAVE header. It tells what an unknown file holds, and talks
German on a full-screen console with a live progress percentage.")

# The package's history, in the package only: gzip -9 without a time stamp,
# as Debian's tools make it.
set(deb_doc ${CMAKE_BINARY_DIR}/deb-doc)
file(REMOVE_RECURSE ${deb_doc})
configure_file(${CMAKE_SOURCE_DIR}/packaging/changelog.in ${CMAKE_BINARY_DIR}/changelog.Debian @ONLY)
file(MAKE_DIRECTORY ${deb_doc}/share/doc/kelvo)
execute_process(COMMAND gzip -9 -n -c ${CMAKE_BINARY_DIR}/changelog.Debian
                OUTPUT_FILE ${deb_doc}/share/doc/kelvo/changelog.Debian.gz COMMAND_ERROR_IS_FATAL ANY)
set(CPACK_INSTALLED_DIRECTORIES ${deb_doc} usr)

# cpack installs without building: make deb builds the program first, and
# only it, so the package needs neither the DOS nor the Windows compiler.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY TRUE)
include(CPack)
