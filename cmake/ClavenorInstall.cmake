# cmake --install <build dir> [--prefix <prefix>] puts Clavenor under a prefix, by default the
# user's ~/.local, with no root rights needed:
#   <prefix>/lib/clavenor/                  the program folder as the build lays it out
#                                           (clavenor, evc, revc, Res.so, Form.so, Help.html,
#                                           Config/) and the uninstall script
#   <prefix>/bin/clavenor                   the launcher, on the PATH
#   <prefix>/share/applications/clavenor.desktop
#   <prefix>/share/icons/hicolor/<size>/apps/clavenor.png
# The program folder is relocatable: the launcher finds it from its own place, and the program
# finds everything from its executable. The program keeps Config/ and log.txt in its folder;
# where that folder cannot be written (a system-wide prefix), the launcher runs a copy of it
# that the user owns (see data/clavenor.in).

# The prefix is the user's ~/.local unless one was chosen. A build folder configured before
# this default existed holds CMake's own /usr/local, which is taken as not chosen, once.
if(DEFINED ENV{HOME} AND NOT DEFINED CACHE{CLAVENOR_INSTALL_PREFIX_SETTLED})
    if(CMAKE_INSTALL_PREFIX_INITIALIZED_TO_DEFAULT OR
       (CLAVENOR_CACHE_EXISTED AND CMAKE_INSTALL_PREFIX STREQUAL "/usr/local"))
        set(CMAKE_INSTALL_PREFIX "$ENV{HOME}/.local" CACHE PATH
            "Where cmake --install puts Clavenor (default: the user's ~/.local)" FORCE)
    endif()
endif()
set(CLAVENOR_INSTALL_PREFIX_SETTLED ON CACHE INTERNAL "The default install prefix was applied")
set(CLAVENOR_INSTALL_PROGRAM_DIR "lib/clavenor" CACHE STRING
    "The program folder, relative to the install prefix")
set(CLAVENOR_INSTALL_BIN_DIR "bin")
set(CLAVENOR_INSTALL_APPLICATIONS_DIR "share/applications")
set(CLAVENOR_INSTALL_ICONS_DIR "share/icons")
set(install_work ${CMAKE_BINARY_DIR}/install)

# The way from the launcher to the program folder, and from the program folder to the prefix.
file(RELATIVE_PATH CLAVENOR_BIN_TO_PROGRAM /prefix/${CLAVENOR_INSTALL_BIN_DIR}
     /prefix/${CLAVENOR_INSTALL_PROGRAM_DIR})
file(RELATIVE_PATH CLAVENOR_PROGRAM_TO_PREFIX /prefix/${CLAVENOR_INSTALL_PROGRAM_DIR} /prefix)

# The program folder.
install(TARGETS clavenor RUNTIME DESTINATION ${CLAVENOR_INSTALL_PROGRAM_DIR})
if(TARGET evc)
    install(TARGETS evc revc RUNTIME DESTINATION ${CLAVENOR_INSTALL_PROGRAM_DIR})
endif()
install(TARGETS Res Form LIBRARY DESTINATION ${CLAVENOR_INSTALL_PROGRAM_DIR})
install(FILES ${PROJECT_SOURCE_DIR}/data/Help.html DESTINATION ${CLAVENOR_INSTALL_PROGRAM_DIR})
install(DIRECTORY DESTINATION ${CLAVENOR_INSTALL_PROGRAM_DIR}/Config)

# The launcher.
configure_file(${PROJECT_SOURCE_DIR}/data/clavenor.in ${install_work}/clavenor @ONLY)
install(PROGRAMS ${install_work}/clavenor DESTINATION ${CLAVENOR_INSTALL_BIN_DIR})

# The icons.
file(GLOB icon_sizes RELATIVE ${PROJECT_SOURCE_DIR}/data/icons/hicolor
     ${PROJECT_SOURCE_DIR}/data/icons/hicolor/*)
set(CLAVENOR_INSTALLED_ICONS)
foreach(size IN LISTS icon_sizes)
    install(FILES ${PROJECT_SOURCE_DIR}/data/icons/hicolor/${size}/apps/clavenor.png
            DESTINATION ${CLAVENOR_INSTALL_ICONS_DIR}/hicolor/${size}/apps)
    list(APPEND CLAVENOR_INSTALLED_ICONS
         ${CLAVENOR_INSTALL_ICONS_DIR}/hicolor/${size}/apps/clavenor.png)
endforeach()

# The uninstall script, in the program folder: it removes what was installed (it finds the
# prefix from its own place) and keeps the user's Config/ and log.txt.
set(CLAVENOR_INSTALLED_FILES
    ${CLAVENOR_INSTALL_BIN_DIR}/clavenor
    ${CLAVENOR_INSTALL_APPLICATIONS_DIR}/clavenor.desktop
    ${CLAVENOR_INSTALLED_ICONS}
    ${CLAVENOR_INSTALL_PROGRAM_DIR}/clavenor
    ${CLAVENOR_INSTALL_PROGRAM_DIR}/evc
    ${CLAVENOR_INSTALL_PROGRAM_DIR}/revc
    ${CLAVENOR_INSTALL_PROGRAM_DIR}/Res.so
    ${CLAVENOR_INSTALL_PROGRAM_DIR}/Form.so
    ${CLAVENOR_INSTALL_PROGRAM_DIR}/Help.html
    ${CLAVENOR_INSTALL_PROGRAM_DIR}/uninstall)
list(JOIN CLAVENOR_INSTALLED_FILES "\n" CLAVENOR_INSTALLED_FILE_LINES)
configure_file(${PROJECT_SOURCE_DIR}/data/uninstall.in ${install_work}/uninstall @ONLY)
install(PROGRAMS ${install_work}/uninstall DESTINATION ${CLAVENOR_INSTALL_PROGRAM_DIR})

# The desktop entry names the launcher by its full path, known only when installing (the
# prefix may be given to cmake --install), so it is written then.
install(CODE "
set(CLAVENOR_DESKTOP_TEMPLATE \"${PROJECT_SOURCE_DIR}/data/clavenor.desktop.in\")
set(CLAVENOR_DESKTOP_WORK \"${install_work}\")
set(CLAVENOR_INSTALL_BIN_DIR \"${CLAVENOR_INSTALL_BIN_DIR}\")
set(CLAVENOR_INSTALL_APPLICATIONS_DIR \"${CLAVENOR_INSTALL_APPLICATIONS_DIR}\")
set(CLAVENOR_INSTALL_ICONS_DIR \"${CLAVENOR_INSTALL_ICONS_DIR}\")
")
install(SCRIPT ${PROJECT_SOURCE_DIR}/cmake/InstallDesktopEntry.cmake)
