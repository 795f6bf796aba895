# The installation folder holds the executable and, beside it, everything the program reads:
# the password store (written only when absent, so a changed password survives a reinstall),
# the user manual and the alert sound. Data files are created there by the program and are
# never touched by a rebuild, a clean or a reinstall.
set(CMAKE_INSTALL_PREFIX "$ENV{HOME}/Morvane" CACHE PATH "Installation folder of Morvane")

install(TARGETS morvane RUNTIME DESTINATION .)
if(TARGET morvane_installfiles)
    install(FILES ${MORVANE_MANUAL} DESTINATION .)
    install(CODE "
        if(NOT EXISTS \"\${CMAKE_INSTALL_PREFIX}/unins000.dll\")
            file(COPY \"${MORVANE_DEFAULT_STORE}\" DESTINATION \"\${CMAKE_INSTALL_PREFIX}\")
        else()
            message(STATUS \"Keeping the existing password store\")
        endif()")
endif()
