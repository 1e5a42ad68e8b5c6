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


def close_button(display_name: str, pids: set[int]):
    """The window's close button, found now and clicked when the returned function is called:
    WM_DELETE_WINDOW to the window of these processes (no window manager runs under Xvfb, so
    the test plays its part), returning once the X server has delivered it."""
    d, window = find_window(display_name, pids)
    assert window is not None, f"no X window of processes {sorted(pids)}"
    protocols = d.get_atom("WM_PROTOCOLS")
    delete = d.get_atom("WM_DELETE_WINDOW")
    message = event.ClientMessage(window=window, client_type=protocols, data=(32, [delete, X.CurrentTime, 0, 0, 0]))

    def click() -> None:
        window.send_event(message, event_mask=X.NoEventMask)
        # A round trip before closing: the server drops the requests it has not yet read from a
        # connection that hangs up, and while the page paints its first frames Xvfb is busy
        # enough for a flushed but unread SendEvent to be lost that way.
        d.sync()
        d.close()

    return click


def request_close(display_name: str, pids: set[int]) -> None:
    close_button(display_name, pids)()


def window_png(window) -> bytes:
    """The window as it is on screen, as an RGB PNG (24-bit TrueColor visual, as Xvfb's)."""
    import struct
    import zlib
    g = window.get_geometry()
    data = window.get_image(0, 0, g.width, g.height, X.ZPixmap, 0xFFFFFFFF).data
    rows = bytearray()
    for y in range(g.height):
        line = data[y * g.width * 4:(y + 1) * g.width * 4]
        rows.append(0)
        rgb = bytearray(len(line) // 4 * 3)
        rgb[0::3], rgb[1::3], rgb[2::3] = line[2::4], line[1::4], line[0::4]
        rows += rgb

    def chunk(kind: bytes, body: bytes) -> bytes:
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    header = struct.pack(">IIBBBBB", g.width, g.height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 6))
            + chunk(b"IEND", b""))


def screenshot(display_name: str, pids: set[int]) -> bytes:
    """The program's window as a PNG, taken from the X server."""
    d, window = find_window(display_name, pids)
    try:
        assert window is not None, f"no X window of processes {sorted(pids)}"
        return window_png(window)
    finally:
        d.close()
