# Runs the tests of a binary that draw pictures in an empty working directory, with gtest's
# temporary directory inside it and no KVOD_SNAPSHOT_DIR: a picture found there afterwards was
# written beside whoever ran the tests (the sources, when run from there) instead of under the
# build folder.
# Run with -DBINARY=<test binary> -DFILTER=<gtest filter> -DWORK=<scratch directory>.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/tmp")
execute_process(COMMAND "${CMAKE_COMMAND}" -E env --unset=KVOD_SNAPSHOT_DIR --unset=KVOD_PICTURE_DIR
                        "TEST_TMPDIR=${WORK}/tmp/" "${BINARY}" "--gtest_filter=${FILTER}"
                WORKING_DIRECTORY "${WORK}" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the tests failed:\n${out}")
endif()
if(NOT out MATCHES "PASSED")
  message(FATAL_ERROR "no test ran for ${FILTER}:\n${out}")
endif()
file(GLOB_RECURSE pictures "${WORK}/*.png")
file(REMOVE_RECURSE "${WORK}")
if(pictures)
  message(FATAL_ERROR "pictures written outside the build folder: ${pictures}")
endif()
