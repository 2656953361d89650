# A host without a GCC that can do -m16: configuring and building must still
# succeed, the build must say why KELVO.EXE is missing, the DOS zip must fail
# saying so, and the Debian package must still be made. Run with -P and
# QUELLE, ORDNER and CXX (the compiler of the build under test) set.
file(REMOVE_RECURSE ${ORDNER})
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${QUELLE} -B ${ORDNER} -DCMAKE_CXX_COMPILER=${CXX}
          -DKELVO_DOS_CXX=false -DKELVO_TESTS=OFF
  RESULT_VARIABLE r OUTPUT_VARIABLE aus ERROR_VARIABLE aus)
if(NOT r EQUAL 0)
  message(FATAL_ERROR "configure failed:\n${aus}")
endif()
execute_process(
  COMMAND ${CMAKE_COMMAND} --build ${ORDNER} --target kelvo_dos
  RESULT_VARIABLE r OUTPUT_VARIABLE aus ERROR_VARIABLE aus)
if(NOT r EQUAL 0)
  message(FATAL_ERROR "build failed:\n${aus}")
endif()
if(NOT aus MATCHES "KELVO.EXE is not built: it needs a GCC for x86 that compiles -m16")
  message(FATAL_ERROR "no word about KELVO.EXE:\n${aus}")
endif()
if(EXISTS ${ORDNER}/KELVO.EXE)
  message(FATAL_ERROR "KELVO.EXE was built all the same")
endif()
# The DOS zip asked for by name: a failure that says what is missing, never
# "no rule to make target".
execute_process(
  COMMAND ${CMAKE_COMMAND} --build ${ORDNER} --target dos-zip
  RESULT_VARIABLE r OUTPUT_VARIABLE aus ERROR_VARIABLE aus)
if(r EQUAL 0 OR NOT aus MATCHES "kelvo-dos zip not built: KELVO.EXE is not built: it needs a GCC")
  message(FATAL_ERROR "dos-zip: status ${r}:\n${aus}")
endif()
# The Debian package as make deb makes it: the program, then cpack, which
# builds nothing more.
foreach(ziel kelvo package)
  execute_process(
    COMMAND ${CMAKE_COMMAND} --build ${ORDNER} --target ${ziel}
    RESULT_VARIABLE r OUTPUT_VARIABLE aus ERROR_VARIABLE aus)
  if(NOT r EQUAL 0)
    message(FATAL_ERROR "${ziel} failed:\n${aus}")
  endif()
endforeach()
file(GLOB pakete ${ORDNER}/kelvo_*.deb)
if(NOT pakete)
  message(FATAL_ERROR "no Debian package:\n${aus}")
endif()
file(REMOVE_RECURSE ${ORDNER})
