# shellcheck shell=bash
# A second private desktop beside the harness's own, for a second copy of the
# program standing in for another computer. desktop.sh keeps one desktop in
# its globals; this starts another with the same desktop_start (its own
# Xvfb on the next free display, openbox, tint2) by setting those globals
# aside meanwhile, and keeps the second set apart. Sourced after harness.sh,
# once e2e_setup has started the first desktop.
#
#   desktop2_start      # sets desktop2_display and desktop2_runtime
#   desktop2_stop       # also run at exit
#
# A program runs on it with DISPLAY=$desktop2_display and
# XDG_RUNTIME_DIR=$desktop2_runtime.

_desktop2_vars=(_desktop_dir _desktop_xvfb_pid _desktop_xvfb_start _desktop_wm_pid
    _desktop_wm_start _desktop_tint2_pid _desktop_tint2_start DISPLAY XDG_RUNTIME_DIR)
declare -A _desktop2_first=() _desktop2_second=()
desktop2_display=
# shellcheck disable=SC2034 # read by the tests
desktop2_runtime=

# Copies desktop.sh's globals into the named array, or back from it.
_desktop2_save() {
    local -n into=$1
    local v
    # shellcheck disable=SC2034 # a name reference: fills the caller's array
    for v in "${_desktop2_vars[@]}"; do into[$v]=${!v-}; done
}

_desktop2_load() {
    local -n from=$1
    local v
    for v in "${_desktop2_vars[@]}"; do printf -v "$v" '%s' "${from[$v]-}"; done
    export DISPLAY XDG_RUNTIME_DIR
}

desktop2_start() {
    local status
    if [ -n "$desktop2_display" ]; then
        echo "desktop2: already running on $desktop2_display" >&2
        return 1
    fi
    e2e_at_exit desktop2_stop
    _desktop2_save _desktop2_first
    local v
    for v in "${_desktop2_vars[@]}"; do
        [[ "$v" == _desktop_* ]] && printf -v "$v" '%s' ''
    done
    desktop_start
    status=$?
    _desktop2_save _desktop2_second
    _desktop2_load _desktop2_first
    ((status == 0)) || return "$status"
    desktop2_display=${_desktop2_second[DISPLAY]}
    desktop2_runtime=${_desktop2_second[XDG_RUNTIME_DIR]}
}

desktop2_stop() {
    [ -n "${_desktop2_second[_desktop_xvfb_pid]:-}${_desktop2_second[_desktop_dir]:-}" ] || return 0
    _desktop2_save _desktop2_first
    _desktop2_load _desktop2_second
    desktop_stop
    _desktop2_save _desktop2_second
    _desktop2_load _desktop2_first
    # shellcheck disable=SC2034 # read by the tests
    desktop2_display='' desktop2_runtime=''
}
