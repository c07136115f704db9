# Run by cmake --install (see ClavenorInstall.cmake): writes clavenor.desktop with the
# launcher's full path in Exec and installs it; then, unless installing into a DESTDIR for a
# package, tells the desktop about the new entry and icons.

# Exec's program, quoted as desktop entries quote arguments: inside double quotes, ", `, $
# and \ take a backslash; then every backslash is doubled, as in any text value. A "%" is
# written "%%".
set(launcher "${CMAKE_INSTALL_PREFIX}/${CLAVENOR_INSTALL_BIN_DIR}/clavenor")
if(launcher MATCHES "[\n\r]")
    message(FATAL_ERROR "The install prefix holds a line break: ${CMAKE_INSTALL_PREFIX}")
endif()
set(quoted "${launcher}")
string(REPLACE "\\" "\\\\" quoted "${quoted}")
string(REPLACE "\"" "\\\"" quoted "${quoted}")
string(REPLACE "`" "\\`" quoted "${quoted}")
string(REPLACE "$" "\\$" quoted "${quoted}")
set(quoted "\"${quoted}\"")
string(REPLACE "\\" "\\\\" quoted "${quoted}")
string(REPLACE "%" "%%" CLAVENOR_EXEC "${quoted}")

configure_file("${CLAVENOR_DESKTOP_TEMPLATE}" "${CLAVENOR_DESKTOP_WORK}/clavenor.desktop" @ONLY)
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${CLAVENOR_INSTALL_APPLICATIONS_DIR}"
     TYPE FILE FILES "${CLAVENOR_DESKTOP_WORK}/clavenor.desktop")

if("$ENV{DESTDIR}" STREQUAL "")
    find_program(update_desktop_database update-desktop-database)
    if(update_desktop_database)
        execute_process(COMMAND ${update_desktop_database} -q
                                "${CMAKE_INSTALL_PREFIX}/${CLAVENOR_INSTALL_APPLICATIONS_DIR}")
    endif()
    set(hicolor "${CMAKE_INSTALL_PREFIX}/${CLAVENOR_INSTALL_ICONS_DIR}/hicolor")
    find_program(gtk_update_icon_cache gtk-update-icon-cache)
    if(gtk_update_icon_cache AND EXISTS "${hicolor}/index.theme")
        execute_process(COMMAND ${gtk_update_icon_cache} -q -t "${hicolor}")
    endif()
endif()
