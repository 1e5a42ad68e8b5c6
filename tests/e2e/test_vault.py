"""The protected vault as the page reaches it through read_secret_vault and write_secret_vault."""
from __future__ import annotations

import os
import stat
import time

import pytest


CONFLICT = "Cấu hình bảo mật đã thay đổi ở cửa sổ khác. Hãy mở lại ứng dụng."
WEBHOOK_SECRET = "whsec-e2e-7c41d09b"
CURRENT = object()  # stands for the vault's revision at the time of the call


def vault_folder(app):
    return app.home / "data" / "com.vellora.desktop"


def settled_document(app) -> dict:
    """The vault once the page's own start-up has stopped writing to it."""
    # The start-up writes the key pool before the workspace shows; a quiet spell alone can
    # come before that on a busy machine.
    app.wait_for("workspace", timeout=30)
    last, steady, deadline = None, 0, time.monotonic() + 15
    while steady < 3 and time.monotonic() < deadline:
        reply = app.invoke("read_secret_vault")
        assert reply["ok"], reply
        steady = steady + 1 if last is not None and reply["value"]["revision"] == last["revision"] else 0
        last = reply["value"]
        time.sleep(0.2)
    return last


def test_page_reads_and_writes_the_vault(app):
    before = settled_document(app)
    assert before["mode"] == "protected"
    revision = before["revision"]
    data = dict(before["data"])
    data["webhook"] = {"webhookUrl": "https://hooks.example/in", "secretToken": WEBHOOK_SECRET, "b": 1, "a": 2}
    data["haravan"] = None

    written = app.invoke("write_secret_vault", {"data": data, "expectedRevision": revision})
    assert written["ok"], written
    document = written["value"]
    # Member order does not survive WebKit's hand-over of the reply to the page; the order
    # the host writes is checked where the host builds it. The secrets come back masked.
    del data["haravan"]
    masked = dict(data, webhook=dict(data["webhook"], webhookUrl="•" * 8 + "e/in", secretToken="•" * 8 + "d09b"))
    assert document == {"revision": revision + 1, "data": masked, "mode": "protected"}
    assert app.invoke("read_secret_vault") == {"ok": True, "value": document}
    # Written back as read, the stored secrets stay.
    kept = app.invoke("write_secret_vault", {"data": document["data"], "expectedRevision": revision + 1})
    assert kept["ok"] and kept["value"]["data"] == masked, kept

    stale = app.invoke("write_secret_vault", {"data": {}, "expectedRevision": revision + 1})
    assert stale == {"ok": False, "error": CONFLICT}

    folder = vault_folder(app)
    vault_file = folder / "credentials.dpapi"
    assert stat.S_IMODE(os.stat(folder).st_mode) == 0o700
    assert stat.S_IMODE(os.stat(vault_file).st_mode) == 0o600
    assert WEBHOOK_SECRET.encode() not in vault_file.read_bytes()


@pytest.mark.parametrize("args, named", [
    ({"data": {"other": {}}, "expectedRevision": CURRENT}, "data"),
    ({"data": [], "expectedRevision": CURRENT}, "data"),
    ({"data": {}, "expectedRevision": -1}, "expectedRevision"),
    ({"data": {}, "expectedRevision": 1.5}, "expectedRevision"),
    ({"data": {}, "expectedRevision": "0"}, "expectedRevision"),
    ({"data": {}}, "expectedRevision"),
])
def test_bad_write_arguments_are_refused_before_the_vault_is_touched(app, args, named):
    before = settled_document(app)
    args = {k: before["revision"] if v is CURRENT else v for k, v in args.items()}
    reply = app.invoke("write_secret_vault", args)
    assert reply["ok"] is False and named in reply["error"], reply
    assert app.invoke("read_secret_vault") == {"ok": True, "value": before}
