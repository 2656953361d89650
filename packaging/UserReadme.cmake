# /usr/share/doc/kelvo/README: the parts of README.md for the people who run
# kelvo (what it does, usage, messages and statuses, real jobs). How it is
# built and tested, the DOS and Windows programs and the benchmarks stay in
# the source tree's README.
file(READ ${CMAKE_SOURCE_DIR}/README.md readme)
set(KELVO_USER_README ${CMAKE_BINARY_DIR}/README)

# The text from a "## " heading up to the next one.
function(readme_abschnitt titel ergebnis)
  string(FIND "${readme}" "\n## ${titel}\n" anfang)
  if(anfang EQUAL -1)
    message(FATAL_ERROR "README.md has no section '${titel}'")
  endif()
  math(EXPR anfang "${anfang} + 1")
  string(SUBSTRING "${readme}" ${anfang} -1 rest)
  string(FIND "${rest}" "\n## " ende)
  if(NOT ende EQUAL -1)
    math(EXPR ende "${ende} + 1")
    string(SUBSTRING "${rest}" 0 ${ende} rest)
  endif()
  set(${ergebnis} "${rest}" PARENT_SCOPE)
endfunction()

# The opening paragraph, up to the first blank line.
string(FIND "${readme}" "\n\n" titelende)
math(EXPR titelende "${titelende} + 2")
string(SUBSTRING "${readme}" ${titelende} -1 einleitung)
string(FIND "${einleitung}" "\n\n" absatzende)
string(SUBSTRING "${einleitung}" 0 ${absatzende} einleitung)

readme_abschnitt("Usage" gebrauch)
readme_abschnitt("Real jobs" auftraege)
set(text "# kelvo\n\n${einleitung}\n\nThis is the part of kelvo's README for those who run it: usage, messages\nand exit statuses, real jobs. The manual page (man kelvo) has the same in\nshort. How kelvo is built and tested, and its DOS and Windows programs, are\ndescribed in the README of its source.\n\n${gebrauch}${auftraege}")
# Links into sections left out become plain words.
string(REGEX REPLACE " \\(see \\[Performance\\]\\(#performance\\)\\)" "" text "${text}")
string(REGEX REPLACE "\\[([^]]*)\\]\\(#[^)]*\\)" "\\1" text "${text}")
string(REGEX REPLACE "\n+$" "\n" text "${text}")
file(WRITE ${KELVO_USER_README} "${text}")
