# Read by ctest after the end-to-end cases are discovered, kelvo's or
# kelvo.exe's: gives each case what its kind needs from a parallel run.
# Cases are named by regular expressions over "Suite.Test/Row", without the
# parameter's comment ctest shows behind it.

# Cases whose result can depend on the processor: they read, turn and write
# sample and header bytes. Cross builds run only these under qemu-user, where
# every system call still goes to the host's kernel.
set(processor_cases
  "^Table/FixedTarget\\."
  "^Table/CompleteRun\\."
  "^Table/WaveHeader\\."
  "^Table/AcceptedNumbers\\.StandInTheWaveHeader/"
  "^Table/LongerTargetBefore\\."
  "^Table/LookAtHeader\\.FormatAndFieldsStatus4/"
  "^Table/ChannelHeader\\."
  "^ChannelCount\\."
  "^Table/PartialFrame\\."
  "^Table/ReadBack\\."
  "^Table/DecodedBySox\\."
  "^Table/LookAtRecording\\."
  "^Table/LookUndecided\\."
  "^Table/Warning\\."
  # A name's bytes are read as char, which arm64 and s390x keep unsigned.
  "^Table/PastedName\\."
  "^Table/PipeTarget\\."
  "^Table/ConvertedFromContainer\\."
  "^Table/ContainerLayout\\."
  "^Table/LookAtConvertible\\."
  "^Table/ContainerReadBack\\."
  "^Table/ContainerIntoPipe\\."
  "^PipeTargetStopped\\."
  # The way out once per step: a stop's write-out and header rewrite, a
  # failing write-out, close and rewrite, both together, a size limit, a
  # source that ends inside a sample, a read fault and a pipe's header.
  "^Table/LongConversion\\.StopsWithProgressShown/InterruptKey24Wav$"
  "^Table/StopOnFullDisk\\.WriteOutFailureTold/InterruptKey24Wav$"
  "^Table/StopBeforeTheSamples\\.HeaderStatesNoSamples/InsideHeaderWrite$"
  "^Table/StopInsideTheRewrite\\.HeaderStatesTheSamplesHeld/Rewrite$"
  "^Table/WriteOutOnTheWayOut\\.BothFailuresToldInOrder/ShortThenDiskFull24$"
  "^Table/HeaderRewriteFails\\.ToldWithoutHidingTheCause/AfterSourceEndedInsideSample$"
  "^Table/WriteOutAndRewriteFail\\.EachTold/AtTheEnd$"
  "^Table/FaultAtEachCall\\.ReportedAndTargetWhole/(ReadFails|CloseIoError)$"
  "^Table/FileSizeLimit\\.ReportedAndWholeSamplesKept/CutInsideSample24Wav$"
  "^Table/FrameFileSizeLimit\\.WholeFramesKept/Six24WavCut$"
  "^Table/SourceCutShort\\.TargetHoldsWhatWasThere/InsideSample24Wav$"
  "^Table/HeaderFromPipe\\.StatesTheSamplesHeld/EndsInsideSample24$")

# Cases whose verdict hangs on time: a delay orders two events, a bound in
# milliseconds is checked, or a signal or key must arrive while the program is
# at a given step. Run alone, they see the machine as a serial run does.
set(serial_cases
  "^Redraw\\."
  "^Resize\\."
  "^Table/LongConversion\\."
  "^Table/PausedSource\\."
  "^Table/PausedSourceSignal\\."
  "^Table/LateOtherEnd\\."
  "^Table/SecondStop\\."
  "^Table/StopInsideTheRewrite\\."
  "^Table/StopWhileOutputBlocked\\."
  "^Table/LeasedFile\\."
  "^SuspendOnTheWayOut\\."
  "^BackgroundRun\\."
  "^BrokenPipe\\."
  "^StopWhileConsoleStarts\\."
  "^PipeTargetStopped\\."
  "^Table/StoppedMultiChannel\\."
  # kelvo.exe's: Ctrl-C in a long run, a stop while the console is held up,
  # and a wait for a key that must last.
  "^Table/CtrlC\\."
  "^Table/StopWhileBlocked\\."
  "^(Table/)?OwnConsole\\.")

# Loop devices are the machine's: two cases asking for a free one at once may
# both be handed the same.
set(loop_device_cases "^Table/BlockDeviceTarget\\.")

# Sets PROPERTY to VALUE on each case of the list named TESTS that one of
# the patterns after them names.
function(give tests property value)
  foreach(test IN LISTS ${tests})
    string(REGEX REPLACE "  # GetParam\\(\\) = .*" "" bare "${test}")
    foreach(pattern IN LISTS ARGN)
      if(bare MATCHES "${pattern}")
        set_tests_properties("${test}" PROPERTIES ${property} ${value})
        break()
      endif()
    endforeach()
  endforeach()
endfunction()

set(all_tests ${e2e_tests_TESTS} ${windows_tests_TESTS})
give(e2e_tests_TESTS LABELS processor ${processor_cases})
give(all_tests RUN_SERIAL ON ${serial_cases})
give(e2e_tests_TESTS RESOURCE_LOCK loop_device ${loop_device_cases})
