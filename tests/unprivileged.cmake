# The record layer's tests and the card engine's run a second time as an unprivileged user when
# the tests run as root, as CI runs them: root reads and writes past the permissions, so a journal
# that other users cannot read, or a folder that refuses a file, passes unseen in the ordinary run.
# Run by an ordinary user, these report skipped: the ordinary run already is the unprivileged one.
# Each takes its time-out and environment from the ordinary run of the same test.
set(MORVANE_UNPRIVILEGED_TESTS tst_recordfile tst_lockwait tst_powercut tst_recordcrash tst_checkedwrite tst_cardengine tst_filecalls tst_fileaccess)
foreach(name IN LISTS MORVANE_UNPRIVILEGED_TESTS)
    if(NOT TARGET ${name})
        continue()
    endif()
    get_test_property(common/${name} TIMEOUT timeout)
    get_test_property(common/${name} ENVIRONMENT environment)
    add_test(NAME common/${name}_unprivileged
        COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/unprivileged.sh $<TARGET_FILE:${name}>)
    set_tests_properties(common/${name}_unprivileged PROPERTIES
        TIMEOUT ${timeout}
        ENVIRONMENT "${environment}"
        SKIP_RETURN_CODE 77)
endforeach()

# The guard itself: over a program whose fault only an ordinary user meets it must fail, and over
# one that passes only as an ordinary user it must pass, so that it neither hides a failure nor runs
# the test as root.
add_executable(unprivileged_probe unprivileged_probe.cpp)
add_test(NAME common/unprivileged_fails_on_a_fault_root_hides
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/unprivileged.sh $<TARGET_FILE:unprivileged_probe> expects-write)
add_test(NAME common/unprivileged_passes_a_run_as_the_user
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/unprivileged.sh $<TARGET_FILE:unprivileged_probe> expects-refusal)
set_tests_properties(common/unprivileged_fails_on_a_fault_root_hides common/unprivileged_passes_a_run_as_the_user
    PROPERTIES TIMEOUT 30 SKIP_RETURN_CODE 77)
set_tests_properties(common/unprivileged_fails_on_a_fault_root_hides PROPERTIES WILL_FAIL TRUE)
