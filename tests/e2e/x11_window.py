"""The X side of the window: what a window manager would send it."""
from __future__ import annotations

import time

from Xlib import X, display as xdisplay
from Xlib.protocol import event


def _find(d, pids: set[int]):
    """The shown top-level window whose _NET_WM_PID is one of `pids` (a window of another
    instance, still closing, may have the same title)."""
    pid_atom = d.get_atom("_NET_WM_PID")
    for child in d.screen().root.query_tree().children:
        try:
            prop = child.get_full_property(pid_atom, X.AnyPropertyType)
        except Exception:
            continue
        if not (prop and prop.value and int(prop.value[0]) in pids):
            continue
        # GTK also marks its hidden client leader and its override-redirect helpers with the
        # pid: the window a window manager would manage is shown and takes WM_DELETE_WINDOW.
        attributes = child.get_attributes()
        protocols = child.get_wm_protocols() or []
        if (attributes.map_state == X.IsViewable and not attributes.override_redirect
                and d.get_atom("WM_DELETE_WINDOW") in protocols):
            return child
    return None


def find_window(display_name: str, pids: set[int], timeout: float = 5):
    d = xdisplay.Display(display_name)
    deadline = time.monotonic() + timeout
    while True:
        window = _find(d, pids)
        if window or time.monotonic() > deadline:
            return d, window
        time.sleep(0.05)


def request_close(display_name: str, pids: set[int]) -> None:
    """Sends WM_DELETE_WINDOW to the window of these processes (no window manager runs under
    Xvfb, so the test plays its part)."""
    d, window = find_window(display_name, pids)
    assert window is not None, f"no X window of processes {sorted(pids)}"
    protocols = d.get_atom("WM_PROTOCOLS")
    delete = d.get_atom("WM_DELETE_WINDOW")
    message = event.ClientMessage(window=window, client_type=protocols, data=(32, [delete, X.CurrentTime, 0, 0, 0]))
    window.send_event(message, event_mask=X.NoEventMask)
    d.flush()
    d.close()
