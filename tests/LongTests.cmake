# Read by CTest after the discovered tests: the longest ones get a cost, so
# that a parallel run on a fresh build starts them first rather than ending
# on one of them while the other cores idle. (Once a build has run its tests,
# CTest orders them by the times it measured.) They also get more time than
# the others' 60 s: under the sanitizers on two busy cores the longest comes
# near it.
# Cost (about its seconds under ASan and UBSan on two cores) and pattern.
set(_long_tests
  "55 SimTuneTest\\.BringsLevelsOffTheBand"
  "50 SimRunTest\\.ReportIsTheSameForAnyJobsAndForShardsMerged"
  "30 PreviewTest\\.EveryLevelOfThePlayOrder"
  "28 PlayedRunTest\\.Lookahead(TapsTheSame|TriesChains)"
  "26 SimRunTest\\.AnAttemptPlaysTheSame"
  "24 FirstTimePlayer\\.GreedyBot"
  "11 PermanentHolesSweep\\."
  "11 TutorialLayout\\.EveryTextBox"
  "8 OutOfMovesSweep\\.")
foreach(_test IN LISTS engine_tests_TESTS game_tests_TESTS app_tests_TESTS)
  foreach(_long IN LISTS _long_tests)
    string(REGEX MATCH "^[0-9]+" _cost "${_long}")
    string(REGEX REPLACE "^[0-9]+ " "" _pattern "${_long}")
    if(_test MATCHES "${_pattern}")
      set_tests_properties("${_test}" PROPERTIES COST ${_cost} TIMEOUT 300)
    endif()
  endforeach()
endforeach()
