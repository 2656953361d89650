# make package: a Debian package of what install() puts in place, under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kelvo)
set(CPACK_PACKAGE_VENDOR "the kelvo developers")
set(CPACK_PACKAGE_CONTACT "the kelvo developers")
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
"reverse the byte order of raw 16- or 24-bit PCM samples
kelvo turns headerless big-endian PCM recordings into files a PC plays: it
reverses the byte order inside every 16- or 24-bit sample of a raw source
file and writes the samples either bare or behind a 44-byte RIFF/WAVE
header. It talks German on a full-screen console with a live progress
percentage.")
include(CPack)
