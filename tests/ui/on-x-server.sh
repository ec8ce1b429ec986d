#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a test program on a virtual X server of 1366 x 768 pixels, a laptop's screen, with a
# session bus whose accessibility bus is switched on, as on a desktop where a screen reader
# runs. Everything the session makes goes into a home folder of its own, removed afterwards.
set -eu
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -m 700 "$home/run"
export HOME="$home" XDG_RUNTIME_DIR="$home/run"
unset XDG_CONFIG_HOME XDG_CACHE_HOME XDG_DATA_HOME DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS
status=0
dbus-run-session -- sh -c '
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
    org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:IsEnabled \
    variant:boolean:true >"$HOME/a11y.log" 2>&1
  xvfb-run -a -s "-screen 0 1366x768x24" "$@"' sh "$@" || status=$?
exit "$status"
