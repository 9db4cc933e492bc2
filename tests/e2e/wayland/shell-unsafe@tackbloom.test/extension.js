// GNOME Shell 43 has no --unsafe-mode flag; Eval and Screenshot answer
// other callers only in unsafe mode.
function init() {}
function enable() { global.context.unsafe_mode = true; }
function disable() { global.context.unsafe_mode = false; }
