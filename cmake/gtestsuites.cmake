# A few CTest entries per GoogleTest program instead of one per test case: a sanitized program that loads Qt
# takes about a second of CPU to start and to check for leaks at its end, more than most of its cases take to
# run. Consecutive suites are grouped, whole, into entries of about MAROVELLE_GTEST_ENTRY_CASES cases (so
# that several cores still share a large program); an entry is named "<prefix><Suite>,<Suite>,..." and runs the
# program with --gtest_filter=<Suite>.*:<Suite>.*, so `ctest -R '^api\.'` runs a feature, `ctest -R Client`
# the entry holding that suite, and a failure's output names the failing cases. The cases of an entry share a
# process: the test main lets each test's launched work end before the next one starts.
#
# marovelle_add_gtest_suites(target PREFIX "feature." [ENVIRONMENT vars...] [TIMEOUT seconds]) registers the
# program; CTest includes the generated file when it starts, which lists the program's cases (again only when
# the program is newer than its list).

set(MAROVELLE_GTEST_SUITES_SCRIPT ${CMAKE_CURRENT_LIST_FILE})
set(MAROVELLE_GTEST_ENTRY_CASES 30 CACHE STRING "GoogleTest cases a CTest entry gathers (whole suites)")

function(marovelle_add_gtest_suites target)
    cmake_parse_arguments(ARG "" "PREFIX;TIMEOUT" "ENVIRONMENT" ${ARGN})
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 600)
    endif()
    set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake)
    file(GENERATE OUTPUT ${include_file} CONTENT
"set(MAROVELLE_SUITES_PROGRAM [==[$<TARGET_FILE:${target}>]==])
set(MAROVELLE_SUITES_LIST [==[${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.txt]==])
set(MAROVELLE_SUITES_PREFIX [==[${ARG_PREFIX}]==])
set(MAROVELLE_SUITES_ENVIRONMENT [==[${ARG_ENVIRONMENT}]==])
set(MAROVELLE_SUITES_TIMEOUT ${ARG_TIMEOUT})
set(MAROVELLE_SUITES_CASES ${MAROVELLE_GTEST_ENTRY_CASES})
set(MAROVELLE_SUITES_CMAKE [==[${CMAKE_COMMAND}]==])
include([==[${MAROVELLE_GTEST_SUITES_SCRIPT}]==])
")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()

# From here on: run by CTest, through the generated file.
if(NOT DEFINED MAROVELLE_SUITES_PROGRAM)
    return()
endif()
cmake_policy(VERSION 3.25)

if(NOT EXISTS "${MAROVELLE_SUITES_PROGRAM}")
    # Not built (yet): one entry that fails and says so, rather than a feature that silently has no tests.
    add_test("${MAROVELLE_SUITES_PREFIX}NOT_BUILT" "${MAROVELLE_SUITES_PROGRAM}")
    return()
endif()

if(NOT EXISTS "${MAROVELLE_SUITES_LIST}" OR "${MAROVELLE_SUITES_PROGRAM}" IS_NEWER_THAN "${MAROVELLE_SUITES_LIST}")
    execute_process(
        COMMAND "${MAROVELLE_SUITES_CMAKE}" -E env ${MAROVELLE_SUITES_ENVIRONMENT} "${MAROVELLE_SUITES_PROGRAM}" --gtest_list_tests
        OUTPUT_VARIABLE listing ERROR_VARIABLE listing_errors RESULT_VARIABLE listing_result
        TIMEOUT 120)
    if(NOT listing_result EQUAL 0)
        file(REMOVE "${MAROVELLE_SUITES_LIST}")
        add_test("${MAROVELLE_SUITES_PREFIX}LISTING_FAILED" "${MAROVELLE_SUITES_PROGRAM}" --gtest_list_tests)
        message(WARNING "${MAROVELLE_SUITES_PROGRAM} --gtest_list_tests failed (${listing_result}):\n"
            "${listing}${listing_errors}")
        return()
    endif()
    # Suite lines start in the first column and end with a dot, case lines are indented (either may carry a
    # comment with the type or parameter). Disabled suites and cases do not run, so they do not count.
    set(groups)
    set(group)
    set(group_cases 0)
    set(suite)
    string(REPLACE "\n" ";" lines "${listing}")
    foreach(line IN LISTS lines)
        if(line MATCHES "^([A-Za-z_][A-Za-z0-9_/]*)\\.( .*)?$")
            set(suite "${CMAKE_MATCH_1}")
            if(suite MATCHES "(^|/)DISABLED_")
                set(suite)
            endif()
        elseif(suite AND line MATCHES "^  ([A-Za-z_][A-Za-z0-9_/]*)( .*)?$" AND NOT CMAKE_MATCH_1 MATCHES "^DISABLED_")
            if(NOT suite IN_LIST group)
                # A suite stays whole: the first suite after an entry has its share of cases starts the next.
                if(group AND group_cases GREATER_EQUAL MAROVELLE_SUITES_CASES)
                    string(JOIN "," joined ${group})
                    list(APPEND groups "${joined}")
                    set(group)
                    set(group_cases 0)
                endif()
                list(APPEND group "${suite}")
            endif()
            math(EXPR group_cases "${group_cases} + 1")
        endif()
    endforeach()
    if(group)
        string(JOIN "," joined ${group})
        list(APPEND groups "${joined}")
    endif()
    file(WRITE "${MAROVELLE_SUITES_LIST}" "${groups}")
endif()

file(READ "${MAROVELLE_SUITES_LIST}" groups)
foreach(group IN LISTS groups)
    set(name "${MAROVELLE_SUITES_PREFIX}${group}")
    string(REPLACE "," ".*:" filter "${group}.*")
    add_test("${name}" "${MAROVELLE_SUITES_PROGRAM}" "--gtest_filter=${filter}")
    set_tests_properties("${name}" PROPERTIES
        ENVIRONMENT "${MAROVELLE_SUITES_ENVIRONMENT}"
        TIMEOUT ${MAROVELLE_SUITES_TIMEOUT})
endforeach()
