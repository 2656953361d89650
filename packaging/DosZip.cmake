# make package (or make dos-zip): KELVO.EXE with its manual KELVO.TXT, as a
# DOS user reads it: code page 437 and CR LF line ends.
set(DOS_ZIP ${CMAKE_BINARY_DIR}/kelvo-dos-${PROJECT_VERSION}.zip)
set(DOS_ZIP_DIR ${CMAKE_BINARY_DIR}/dos-zip)
# The text's last line carries the version.
set(DOS_TXT_SOURCE ${CMAKE_BINARY_DIR}/kelvo-dos.txt)
configure_file(${CMAKE_SOURCE_DIR}/packaging/kelvo-dos.txt ${DOS_TXT_SOURCE} @ONLY)

add_custom_command(OUTPUT ${DOS_ZIP}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${DOS_ZIP_DIR} ${DOS_ZIP}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${DOS_ZIP_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_BINARY_DIR}/KELVO.EXE ${DOS_ZIP_DIR}/KELVO.EXE
  COMMAND sh -c "iconv -f UTF-8 -t CP437 \"$0\" | sed 's/$/\\r/' > \"$1\""
          ${DOS_TXT_SOURCE} ${DOS_ZIP_DIR}/KELVO.TXT
  # -k: names and attributes as DOS's unzip programs expect them.
  COMMAND zip -q -X -j -k ${DOS_ZIP} ${DOS_ZIP_DIR}/KELVO.EXE ${DOS_ZIP_DIR}/KELVO.TXT
  DEPENDS kelvo_dos ${CMAKE_BINARY_DIR}/KELVO.EXE ${DOS_TXT_SOURCE}
  COMMENT "DOS: packing ${DOS_ZIP}" VERBATIM)
add_custom_target(dos-zip DEPENDS ${DOS_ZIP})
