#!/bin/sh
# Runs a test program on a session bus of its own (dbus-run-session, from Debian's dbus
# package), so that no test ever talks to the desktop's own bus. Without dbus-run-session the
# program runs with no session bus at all, and its tests that need one skip.
if command -v dbus-run-session >/dev/null 2>&1; then
    CLAVENOR_PRIVATE_BUS=1 exec dbus-run-session -- "$@"
fi
unset DBUS_SESSION_BUS_ADDRESS CLAVENOR_PRIVATE_BUS
exec "$@"
