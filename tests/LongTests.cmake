# Read by CTest after the discovered tests: the longest ones get a cost, so
# that a parallel run on a fresh build starts them first rather than ending
# on one of them while the other cores idle. (Once a build has run its tests,
# CTest orders them by the times it measured.)
set(_long_tests
  "OutOfMovesSweep\\.|40"
  "PermanentHolesSweep\\.|50"
  "SimRunTest\\.ReportIsTheSameForAnyJobsAndForShardsMerged|45"
  "PreviewTest\\.EveryLevelOfThePlayOrder|30"
  "LookaheadTest\\.|25"
  "FirstTimePlayer\\.GreedyBot|25")
foreach(_test IN LISTS engine_tests_TESTS game_tests_TESTS app_tests_TESTS)
  foreach(_long IN LISTS _long_tests)
    string(REPLACE "|" ";" _long "${_long}")
    list(GET _long 0 _pattern)
    if(_test MATCHES "${_pattern}")
      list(GET _long 1 _cost)
      set_tests_properties("${_test}" PROPERTIES COST ${_cost})
    endif()
  endforeach()
endforeach()
