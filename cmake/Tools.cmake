# Build-time tools and the files they make for the installation folder: the password store
# holding the enciphered default password, the user manual rendered from the program's own
# help texts, and the scheduler's alert sound, synthesised by our own tool and encoded to MP3 by
# lame. Install.cmake installs them (the store only where none exists yet).
add_executable(make_store tools/make_store.cpp)
target_link_libraries(make_store PRIVATE morvane_core)

add_executable(make_manual tools/make_manual.cpp)
target_link_libraries(make_manual PRIVATE morvane_forms)

add_executable(make_alert tools/make_alert.cpp)
target_link_libraries(make_alert PRIVATE Qt6::Core)

find_program(MORVANE_LAME lame)
if(NOT MORVANE_LAME)
    message(FATAL_ERROR "lame, the MP3 encoder of the alert sound, is missing (bash morvane.sh test installs it)")
endif()

set(MORVANE_INSTALLFILES_DIR ${CMAKE_CURRENT_BINARY_DIR}/installfiles)
file(MAKE_DIRECTORY ${MORVANE_INSTALLFILES_DIR})
set(MORVANE_DEFAULT_STORE ${MORVANE_INSTALLFILES_DIR}/unins000.dll)
set(MORVANE_MANUAL ${MORVANE_INSTALLFILES_DIR}/Guida.pdf)
set(MORVANE_ALERT ${MORVANE_INSTALLFILES_DIR}/Avviso.mp3)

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
add_custom_command(OUTPUT ${MORVANE_ALERT}
    COMMAND make_alert ${MORVANE_INSTALLFILES_DIR}/Avviso.wav
    # Without the encoder's info frame (-t): from its start and end delays a decoder would drop the
    # whole first frame, and GStreamer warns of an empty audio buffer at every play.
    COMMAND ${MORVANE_LAME} --quiet -t -b 64 ${MORVANE_INSTALLFILES_DIR}/Avviso.wav ${MORVANE_ALERT}
    DEPENDS make_alert
    COMMENT "Synthesising and encoding the alert sound Avviso.mp3"
    VERBATIM)
add_custom_target(morvane_installfiles ALL DEPENDS ${MORVANE_DEFAULT_STORE} ${MORVANE_MANUAL} ${MORVANE_ALERT})
