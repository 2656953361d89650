# dos_programm(<target> <output> SOURCES <.cpp and .S files> [INCLUDES <dirs>])
# Builds one 16-bit MZ executable with an x86 GCC, its as and its ld: C++ in
# g++'s 16-bit mode, the start-up code in gas, laid out by kelvo.ld.
# KELVO_DOS_CXX names that GCC; when it is not given, the project's own
# compiler, g++ or i686-linux-gnu-g++ is taken, whichever can do -m16.
# KELVO_DOS tells whether one was found.
include_guard(GLOBAL)

set(KELVO_DOS_CXX "" CACHE STRING "an x86 GCC for the 16-bit DOS program (found when empty)")

# True when cxx compiles 16-bit freestanding code and its as and ld take it.
function(dos_werkzeug_pruefen cxx ergebnis as_var ld_var)
  set(${ergebnis} FALSE PARENT_SCOPE)
  set(dir ${CMAKE_BINARY_DIR}/CMakeFiles/dos-probe)
  file(MAKE_DIRECTORY ${dir})
  file(WRITE ${dir}/probe.cpp "int probe(int x) { return x + 1; }\n")
  file(WRITE ${dir}/probe.S ".code16\n.text\nnop\n")
  execute_process(COMMAND ${cxx} -m16 -march=i386 -ffreestanding -c ${dir}/probe.cpp -o ${dir}/probe.o
                  RESULT_VARIABLE r OUTPUT_QUIET ERROR_QUIET)
  if(NOT r EQUAL 0)
    return()
  endif()
  # The as and ld that this compiler itself uses, so a cross compiler brings its own.
  foreach(werkzeug as ld)
    execute_process(COMMAND ${cxx} -print-prog-name=${werkzeug}
                    OUTPUT_VARIABLE name OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    unset(pfad)
    find_program(pfad NAMES ${name} NO_CACHE)
    if(NOT pfad)
      return()
    endif()
    set(${werkzeug} ${pfad})
  endforeach()
  execute_process(COMMAND ${as} --32 -o ${dir}/probe_s.o ${dir}/probe.S
                  RESULT_VARIABLE r1 OUTPUT_QUIET ERROR_QUIET)
  execute_process(COMMAND ${ld} -m elf_i386 -r -o ${dir}/probe_r.o ${dir}/probe.o ${dir}/probe_s.o
                  RESULT_VARIABLE r2 OUTPUT_QUIET ERROR_QUIET)
  if(r1 EQUAL 0 AND r2 EQUAL 0)
    set(${ergebnis} TRUE PARENT_SCOPE)
    set(${as_var} ${as} PARENT_SCOPE)
    set(${ld_var} ${ld} PARENT_SCOPE)
  endif()
endfunction()

if(NOT KELVO_DOS_CXX STREQUAL "")
  set(dos_kandidaten ${KELVO_DOS_CXX})
else()
  set(dos_kandidaten)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    list(APPEND dos_kandidaten ${CMAKE_CXX_COMPILER})
  endif()
  list(APPEND dos_kandidaten g++ i686-linux-gnu-g++ x86_64-linux-gnu-g++)
endif()
set(KELVO_DOS FALSE)
foreach(kandidat ${dos_kandidaten})
  unset(dos_pfad)
  find_program(dos_pfad NAMES ${kandidat} NO_CACHE)
  if(dos_pfad)
    dos_werkzeug_pruefen(${dos_pfad} geht DOS_AS DOS_LD)
    if(geht)
      set(KELVO_DOS TRUE)
      set(DOS_CXX ${dos_pfad})
      break()
    endif()
  endif()
endforeach()
if(KELVO_DOS)
  message(STATUS "KELVO.EXE: ${DOS_CXX}, ${DOS_AS}, ${DOS_LD}")
else()
  set(KELVO_DOS_FEHLT "KELVO.EXE is not built: it needs a GCC for x86 that compiles -m16, with its as and ld (for example g++-i686-linux-gnu, which is used when present; or name one with -DKELVO_DOS_CXX=...)")
  message(WARNING "${KELVO_DOS_FEHLT}")
endif()

set(DOS_CXXFLAGS -m16 -march=i386 -Os -ffreestanding -fno-exceptions -fno-rtti
    -fno-pic -fno-stack-protector -fno-asynchronous-unwind-tables
    -fno-threadsafe-statics -Wall -Wextra -DKELVO_VERSION="${PROJECT_VERSION}")
set(DOS_LINKERSKRIPT ${CMAKE_CURRENT_LIST_DIR}/kelvo.ld)

function(dos_programm ziel ausgabe)
  cmake_parse_arguments(P "" "" "SOURCES;INCLUDES" ${ARGN})
  set(include_flags)
  foreach(dir ${P_INCLUDES})
    list(APPEND include_flags -I${dir})
  endforeach()
  set(objdir ${CMAKE_CURRENT_BINARY_DIR}/${ziel}.dir)
  file(MAKE_DIRECTORY ${objdir})
  set(objekte)
  foreach(quelle ${P_SOURCES})
    get_filename_component(quelle ${quelle} ABSOLUTE)
    get_filename_component(name ${quelle} NAME)
    set(obj ${objdir}/${name}.o)
    if(quelle MATCHES "\\.S$")
      add_custom_command(OUTPUT ${obj}
        COMMAND ${DOS_AS} --32 -o ${obj} ${quelle}
        DEPENDS ${quelle}
        COMMENT "DOS: assembling ${name}" VERBATIM)
    else()
      add_custom_command(OUTPUT ${obj}
        COMMAND ${DOS_CXX} ${DOS_CXXFLAGS} ${include_flags}
                -MD -MF ${obj}.d -c ${quelle} -o ${obj}
        DEPENDS ${quelle}
        DEPFILE ${obj}.d
        COMMENT "DOS: compiling ${name}" VERBATIM)
    endif()
    list(APPEND objekte ${obj})
  endforeach()
  # A section that kelvo.ld does not place is an error: ld would put it in
  # either segment, and data in the code's would be read at wrong offsets.
  add_custom_command(OUTPUT ${ausgabe}
    COMMAND ${DOS_LD} -m elf_i386 -T ${DOS_LINKERSKRIPT} --orphan-handling=error -Map ${objdir}/${ziel}.map
            -o ${ausgabe} ${objekte}
    DEPENDS ${objekte} ${DOS_LINKERSKRIPT}
    COMMENT "DOS: linking ${ausgabe}" VERBATIM)
  add_custom_target(${ziel} ALL DEPENDS ${ausgabe})
endfunction()
