# tst_parallel built a second time with ThreadSanitizer, besides its ordinary run: tasks that throw
# at the same moment race to be the failure kept, and a race lost only now and then goes unnoticed
# in an ordinary build. The test is GUI-free and runInParallel is all that runs on its threads, so
# parallel.cpp is compiled into it instrumented instead of the whole engine.
add_executable(tst_parallel_tsan common/tst_parallel.cpp ${PROJECT_SOURCE_DIR}/common/core/parallel.cpp)
target_include_directories(tst_parallel_tsan PRIVATE ${PROJECT_SOURCE_DIR})
target_compile_options(tst_parallel_tsan PRIVATE -fsanitize=thread -O1 -g1)
target_link_options(tst_parallel_tsan PRIVATE -fsanitize=thread)
target_link_libraries(tst_parallel_tsan PRIVATE Qt6::Core Qt6::Test)
add_test(NAME common/tst_parallel_tsan COMMAND tst_parallel_tsan)
# A report ends the run with TSan's failing exit code. Qt is not instrumented, so the accesses it
# makes through the sanitizer's hooks are left out (its test watchdog thread's wait condition would
# otherwise be reported now and then); its locks still order the threads.
set_tests_properties(common/tst_parallel_tsan PROPERTIES
    TIMEOUT 120
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;TSAN_OPTIONS=halt_on_error=1:ignore_noninstrumented_modules=1")
