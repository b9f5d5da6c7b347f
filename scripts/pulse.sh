#!/usr/bin/env bash
# Starts or stops a private PulseAudio server with a null sink for audio tests: pulse.sh start|stop DIR
set -euo pipefail
action=$1
dir=$2
export PULSE_RUNTIME_PATH=$dir PULSE_STATE_PATH=$dir/state PULSE_SERVER=unix:$dir/native HOME=$dir
case "$action" in
  start)
    mkdir -p "$dir/state"
    if pactl info >/dev/null 2>&1; then exit 0; fi
    pulseaudio --daemonize=yes --exit-idle-time=-1 --disallow-exit -n \
      --load="module-native-protocol-unix socket=$dir/native auth-anonymous=1" \
      --load="module-null-sink sink_name=mirvale_null" \
      --load="module-always-sink" --log-target=file:"$dir/pulse.log" 2>>"$dir/pulse.err" || true
    for _ in $(seq 100); do
      pactl info >/dev/null 2>&1 && { pactl set-default-sink mirvale_null || true; exit 0; }
      sleep 0.1
    done
    echo "PulseAudio did not start" >&2
    cat "$dir/pulse.err" "$dir/pulse.log" >&2 2>/dev/null || true
    exit 1
    ;;
  stop)
    pactl exit >/dev/null 2>&1 || pulseaudio --kill >/dev/null 2>&1 || true
    ;;
esac
