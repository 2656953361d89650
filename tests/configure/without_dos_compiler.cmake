# A host without a GCC that can do -m16: configuring and building must still
# succeed, and the build must say why KELVO.EXE is missing. Run with -P and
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
file(REMOVE_RECURSE ${ORDNER})
