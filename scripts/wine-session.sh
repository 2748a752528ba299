#!/usr/bin/env bash
# Starts or ends a Wine prefix's session apart from whatever runs in it: the
# prefix's server and its own processes (services, the desktop on the
# current display) hold no caller's output, so nothing that waits for that
# output to close waits for them. Starting makes the prefix if it is
# missing, ends any session left in it, and returns once the session is up.
# Usage: wine-session.sh start|stop COMMAND...
# where COMMAND runs wine in the prefix: env, the variables that name it, wine.
set -euo pipefail

action=$1
shift
# The same environment, with the server in wine's place.
server=("${@:1:$#-1}" wineserver)

# Ends the session, and returns once its server is gone.
stop() {
  "${server[@]}" -k 2>/dev/null || true
  "${server[@]}" -w
}

case $action in
  start)
    stop
    prefix=$("${@:1:$#-1}" sh -c 'echo "${WINEPREFIX:-$HOME/.wine}"')
    mkdir -p "$prefix"
    # A server that stays when its last program has ended, so that the
    # session is the one started here until it is stopped.
    "${server[@]}" -p </dev/null >/dev/null 2>&1
    # The session's first program makes the prefix if it is new and starts
    # the prefix's own processes; wineboot returns once they are up.
    "$@" wineboot --init </dev/null >/dev/null 2>&1
    ;;
  stop)
    stop
    ;;
  *)
    echo "usage: $0 start|stop COMMAND..." >&2
    exit 2
    ;;
esac
