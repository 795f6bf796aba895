# The installation folder holds the executable and, beside it, its sound player and everything
# the program reads: the password store, the user manual and the alert sound. A store that holds a password is kept,
# so a changed password survives a reinstall; a missing store, or one that holds none (empty, unreadable, a
# value that is not hexadecimal, as a failed write on a full disk could once leave), is replaced
# by the default store, since the program never writes one itself. Data files are created there
# by the program and are never touched by a rebuild, a clean or a reinstall.
# project() has already cached /usr/local by then, so the folder replaces it only while it is that
# untouched default; a prefix given by the user stays.
if(CMAKE_INSTALL_PREFIX_INITIALIZED_TO_DEFAULT)
    set(CMAKE_INSTALL_PREFIX "$ENV{HOME}/Morvane" CACHE PATH "Installation folder of Morvane" FORCE)
endif()

install(TARGETS morvane RUNTIME DESTINATION .)
install(TARGETS morvane_sound LIBRARY DESTINATION .)
if(TARGET morvane_installfiles)
    install(FILES ${MORVANE_MANUAL} ${MORVANE_ALERT} DESTINATION .)
    # DESTDIR included, as install(FILES) does, so a staged install never looks at the live folder.
    install(CODE "
        set(store \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/unins000.dll\")
        execute_process(COMMAND \"$<TARGET_FILE:make_store>\" --check \"\${store}\"
                        RESULT_VARIABLE store_checked OUTPUT_QUIET ERROR_QUIET)
        if(store_checked EQUAL 0)
            message(STATUS \"Keeping the existing password store\")
        else()
            message(STATUS \"Installing the default password store: \${store}\")
            file(REMOVE \"\${store}\")
            file(COPY_FILE \"${MORVANE_DEFAULT_STORE}\" \"\${store}\")
        endif()")
endif()
