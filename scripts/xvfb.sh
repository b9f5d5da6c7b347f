#!/usr/bin/env bash
# Starts or stops the Xvfb display that window tests run on: xvfb.sh start|stop :N
set -euo pipefail
action=$1
display=${2:-:97}
num=${display#:}
pidfile=/tmp/mirvale-xvfb-$num.pid
case "$action" in
  start)
    if [ -f "$pidfile" ] && kill -0 "$(cat "$pidfile")" 2>/dev/null; then exit 0; fi
    rm -f "/tmp/.X$num-lock" "/tmp/.X11-unix/X$num"
    Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >/tmp/mirvale-xvfb-$num.log 2>&1 &
    echo $! >"$pidfile"
    for _ in $(seq 100); do
      DISPLAY=$display xdpyinfo >/dev/null 2>&1 && exit 0
      sleep 0.1
    done
    echo "Xvfb did not start on $display" >&2
    cat /tmp/mirvale-xvfb-$num.log >&2
    exit 1
    ;;
  stop)
    if [ -f "$pidfile" ]; then kill "$(cat "$pidfile")" 2>/dev/null || true; rm -f "$pidfile"; fi
    ;;
esac
