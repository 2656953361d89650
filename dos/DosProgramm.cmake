# dos_programm(<target> <output> SOURCES <.cpp and .S files> [INCLUDES <dirs>])
# Builds one 16-bit MZ executable with the machine's own g++, as and ld:
# C++ in g++'s 16-bit mode, the start-up code in gas, laid out by kelvo.ld.
find_program(DOS_AS as REQUIRED)
find_program(DOS_LD ld REQUIRED)

set(DOS_CXXFLAGS -m16 -march=i386 -Os -ffreestanding -fno-exceptions -fno-rtti
    -fno-pic -fno-stack-protector -fno-asynchronous-unwind-tables
    -fno-threadsafe-statics -Wall -Wextra)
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
        COMMAND ${CMAKE_CXX_COMPILER} ${DOS_CXXFLAGS} ${include_flags}
                -MD -MF ${obj}.d -c ${quelle} -o ${obj}
        DEPENDS ${quelle}
        DEPFILE ${obj}.d
        COMMENT "DOS: compiling ${name}" VERBATIM)
    endif()
    list(APPEND objekte ${obj})
  endforeach()
  add_custom_command(OUTPUT ${ausgabe}
    COMMAND ${DOS_LD} -m elf_i386 -T ${DOS_LINKERSKRIPT} -Map ${objdir}/${ziel}.map
            -o ${ausgabe} ${objekte}
    DEPENDS ${objekte} ${DOS_LINKERSKRIPT}
    COMMENT "DOS: linking ${ausgabe}" VERBATIM)
  add_custom_target(${ziel} ALL DEPENDS ${ausgabe})
endfunction()
