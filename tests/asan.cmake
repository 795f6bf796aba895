# Copies of morvane_core, morvane_forms and morvane_testsupport built with AddressSanitizer, used
# by tst_formteardown: every form's teardown is checked for reads of freed memory. Qt itself is not
# instrumented, but its frees are tracked, so a form's code reaching a widget Qt has already
# deleted is reported. Built at -O1 with line tables only, to keep the extra compile time small.
# tst_exportgrid runs over them too, besides its ordinary run: the grid fill's threads write their
# rows into tables sized before they start, and a row written past the end goes unnoticed in an
# ordinary build wherever the allocation's slack hides it.
set(MORVANE_ASAN_FLAGS -fsanitize=address -fno-omit-frame-pointer -O1 -g1)

function(morvane_asan_copy target original)
    get_target_property(sources ${original} SOURCES)
    set(absolute)
    foreach(source IN LISTS sources)
        cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${PROJECT_SOURCE_DIR})
        list(APPEND absolute ${source})
    endforeach()
    add_library(${target} STATIC ${absolute})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_compile_options(${target} PRIVATE ${MORVANE_ASAN_FLAGS})
    target_link_options(${target} INTERFACE -fsanitize=address)
    # The original's libraries, with each instrumented copy in place of its original.
    get_target_property(libraries ${original} LINK_LIBRARIES)
    list(TRANSFORM libraries REPLACE "^(morvane_core|morvane_forms)$" "\\1_asan")
    target_link_libraries(${target} PUBLIC ${libraries})
endfunction()

morvane_asan_copy(morvane_core_asan morvane_core)
morvane_asan_copy(morvane_forms_asan morvane_forms)
morvane_asan_copy(morvane_testsupport_asan morvane_testsupport)
target_include_directories(morvane_testsupport_asan PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})

function(morvane_asan_test name source)
    add_executable(${name} ${source})
    target_compile_options(${name} PRIVATE ${MORVANE_ASAN_FLAGS})
    target_link_libraries(${name} PRIVATE morvane_testsupport_asan)
    add_test(NAME common/${name} COMMAND ${name})
    # Qt's own allocations that live to the end of the process are no fault of the forms.
    set_tests_properties(common/${name} PROPERTIES
        TIMEOUT 120
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;ASAN_OPTIONS=detect_leaks=0")
endfunction()

morvane_asan_test(tst_formteardown common/tst_formteardown.cpp)
morvane_asan_test(tst_exportgrid_asan common/tst_exportgrid.cpp)
