# Build-time tools and the files they make for the installation folder: the password store
# holding the enciphered default password, and the user manual rendered from the program's own
# help texts. Install.cmake installs them (the store only where none exists yet).
add_executable(make_store tools/make_store.cpp)
target_link_libraries(make_store PRIVATE morvane_core)

add_executable(make_manual tools/make_manual.cpp)
target_link_libraries(make_manual PRIVATE morvane_forms)

set(MORVANE_INSTALLFILES_DIR ${CMAKE_CURRENT_BINARY_DIR}/installfiles)
file(MAKE_DIRECTORY ${MORVANE_INSTALLFILES_DIR})
set(MORVANE_DEFAULT_STORE ${MORVANE_INSTALLFILES_DIR}/unins000.dll)
set(MORVANE_MANUAL ${MORVANE_INSTALLFILES_DIR}/Guida.pdf)

add_custom_command(OUTPUT ${MORVANE_DEFAULT_STORE}
    COMMAND make_store ${MORVANE_DEFAULT_STORE}
    DEPENDS make_store
    COMMENT "Writing the default password store"
    VERBATIM)
add_custom_command(OUTPUT ${MORVANE_MANUAL}
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen $<TARGET_FILE:make_manual> ${MORVANE_MANUAL}
    DEPENDS make_manual
    COMMENT "Rendering the user manual Guida.pdf"
    VERBATIM)
add_custom_target(morvane_installfiles ALL DEPENDS ${MORVANE_DEFAULT_STORE} ${MORVANE_MANUAL})
