# The installation folder holds the executable and, beside it, everything the program reads:
# the password store (written only when absent, so a changed password survives a reinstall)
# and the user manual. Data files are created there by the program and are never touched by a
# rebuild, a clean or a reinstall.
# project() has already cached /usr/local by then, so the folder replaces it only while it is that
# untouched default; a prefix given by the user stays.
if(CMAKE_INSTALL_PREFIX_INITIALIZED_TO_DEFAULT)
    set(CMAKE_INSTALL_PREFIX "$ENV{HOME}/Morvane" CACHE PATH "Installation folder of Morvane" FORCE)
endif()

install(TARGETS morvane RUNTIME DESTINATION .)
if(TARGET morvane_installfiles)
    install(FILES ${MORVANE_MANUAL} DESTINATION .)
    # DESTDIR included, as install(FILES) does, so a staged install never looks at the live folder.
    install(CODE "
        set(store_folder \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\")
        if(NOT EXISTS \"\${store_folder}/unins000.dll\")
            file(COPY \"${MORVANE_DEFAULT_STORE}\" DESTINATION \"\${store_folder}\")
        else()
            message(STATUS \"Keeping the existing password store\")
        endif()")
endif()
