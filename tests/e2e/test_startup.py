"""Start-up, the save loop and the close guard, as the page and the user meet them."""
from __future__ import annotations

import fcntl
import json
import tempfile
import time
from pathlib import Path

import pytest

from vellora_app import wait_until

CONFLICT = "Dữ liệu đã thay đổi trong cửa sổ khác. Hãy tải bản sao lưu hiện tại trước khi mở lại ứng dụng."
SAMPLE_ID = "vellora-onboarding-guide"


def ok(result: dict):
    assert result["ok"], result
    return result["value"]


def saved(app) -> bool:
    return app.find("save-status").get_attribute("data-status") == "saved"


@pytest.fixture
def shared_data():
    """One data folder for several instances (the same user opening the program again)."""
    with tempfile.TemporaryDirectory(prefix="vellora-e2e-data-") as folder:
        yield {"XDG_DATA_HOME": folder}


def test_first_start_opens_the_sample_saved_as_revision_one(app):
    app.wait_for("workspace")
    assert app.find("article-count").text == "1"
    assert ok(app.invoke("project_history"))[0]["revision"] == 1
    status = app.find("save-status")
    assert status.get_attribute("data-status") == "saved" and status.text == "Đã lưu"


def test_a_slow_opening_says_in_both_languages_that_the_keyring_may_be_asking(start_app, shared_data):
    # The vault waits for its lock as it would for the keyring's dialog: without end.
    folder = Path(shared_data["XDG_DATA_HOME"]) / "com.vellora.desktop"
    folder.mkdir(mode=0o700)
    with open(folder / "credentials.lock", "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        app = start_app(shared_data)
        hint = app.wait_for("startup-keyring-hint", timeout=15)
        assert "Nếu bấm Hủy, Vellora giữ khóa trong tệp khóa riêng của mình." in hint.text
        assert "If you press Cancel, Vellora keeps the key in its own key file." in hint.text
        fcntl.flock(lock, fcntl.LOCK_UN)
    app.wait_for("workspace", timeout=30)


def test_an_edit_survives_closing_and_reopening(start_app, shared_data):
    first = start_app(shared_data)
    first.wait_for("workspace")
    edited = ok(first.invoke("project_update_article", {"id": SAMPLE_ID, "changes": {"title": "Đã sửa"}}))
    assert edited["title"] == "Đã sửa" and edited["content"].startswith("Chào mừng")
    assert first.request_close(until=first.has_exited), "a saved project lets the window close"

    again = start_app(shared_data)
    again.wait_for("workspace")
    payload = ok(again.invoke("startup_run", {"legacy": {}}))
    assert payload["articles"][0]["title"] == "Đã sửa"
    assert "AIza" not in json.dumps(payload["settings"])


def test_ctrl_s_takes_a_checkpoint_even_with_nothing_changed(app):
    from selenium.webdriver.common.action_chains import ActionChains
    from selenium.webdriver.common.keys import Keys

    app.wait_for("workspace")
    before = ok(app.invoke("project_history"))
    ActionChains(app.driver).key_down(Keys.CONTROL).send_keys("s").key_up(Keys.CONTROL).perform()
    wait_until(lambda: len(ok(app.invoke("project_history"))) == len(before) + 1)
    assert ok(app.invoke("project_history"))[0]["checkpoint"] is True
    ActionChains(app.driver).key_down(Keys.CONTROL).key_down(Keys.SHIFT).send_keys("s").key_up(Keys.SHIFT).key_up(Keys.CONTROL).perform()
    time.sleep(0.5)
    assert len(ok(app.invoke("project_history"))) == len(before) + 1, "Ctrl+Shift+S is not a checkpoint"


def test_second_window_cannot_overwrite_and_keeps_its_window_open(start_app, shared_data):
    first = start_app(shared_data)
    first.wait_for("workspace")
    second = start_app(shared_data)
    second.wait_for("workspace")

    ok(first.invoke("project_update_article", {"id": SAMPLE_ID, "changes": {"title": "Cửa sổ một"}}))
    wait_until(lambda: saved(first))
    ok(second.invoke("project_update_article", {"id": SAMPLE_ID, "changes": {"title": "Cửa sổ hai"}}))

    notice = second.wait_for("storage-notice-error")
    assert notice.get_attribute("role") == "alert"
    assert CONFLICT in notice.text
    assert ok(second.invoke("startup_run", {"legacy": {}}))["articles"][0]["title"] == "Cửa sổ hai", \
        "the refused edit stays in memory"

    # The close request is refused while the save fails: the window stays, with the notice.
    second.driver.execute_script("""
        window.__closeRequests = 0;
        window.addEventListener('vellora-host-event', (e) => {
          if (e.detail.name === 'window-close-requested') window.__closeRequests += 1;
        });""")
    assert second.request_close(until=lambda: second.driver.execute_script("return window.__closeRequests") >= 1)
    time.sleep(1)
    assert not second.has_exited()
    assert second.find_all("storage-notice-error")
    assert first.request_close(until=first.has_exited)


def test_backup_goes_to_downloads_and_restores_only_missing_articles(app):
    app.wait_for("workspace")
    downloads = Path(app.home) / "Downloads"
    downloads.mkdir(exist_ok=True)
    name = ok(app.invoke("project_export_backup"))["fileName"]
    backup = json.loads((downloads / name).read_text())
    assert name.startswith("vellora-backup-") and backup["app"] == "vellora"
    assert "settings" not in backup

    extra = dict(backup["articles"][0], id="art-from-file", title="Từ file")
    backup["articles"].append(extra)
    text = json.dumps(backup)
    assert ok(app.invoke("project_read_backup", {"text": text})) == {"count": 2}
    assert ok(app.invoke("project_restore_backup", {"text": text})) == {"count": 2}
    wait_until(lambda: app.find("article-count").text == "2")
    assert app.invoke("project_read_backup", {"text": "{"})["error"].startswith(
        "Không thể nhập dữ liệu: File JSON bị lỗi cú pháp: ")


def test_gate_shows_the_failure_offers_the_dump_and_retries_the_whole_start(start_app, tmp_path):
    data = tmp_path / "data"
    data.mkdir()
    blocker = data / "com.vellora.desktop"
    blocker.write_text("not a folder")  # the program's data folder cannot be made
    app = start_app({"XDG_DATA_HOME": str(data)})
    panel = app.wait_for("startup-gate-failed")
    assert panel.get_attribute("role") == "alert"
    assert "Chưa thể mở dữ liệu Vellora" in panel.text
    assert "Ứng dụng chưa ghi đè dữ liệu bằng bài mẫu. Đừng xóa dữ liệu ứng dụng." in panel.text
    assert app.find("startup-gate-error").text == (
        "Không thể mở hoặc lưu kho bảo mật. Hãy kiểm tra tài khoản và quyền truy cập dữ liệu ứng dụng.")
    assert not app.find_all("workspace")

    # An unreadable database still gives a dump (without snapshots); one that cannot be written
    # shows its sentence. A file where the Downloads folder would be makes the write fail.
    (Path(app.home) / "Downloads").write_text("not a folder")
    app.click("btn-startup-recovery-dump")
    wait_until(lambda: app.find("startup-gate-error").text
               == "Không thể truy cập dữ liệu gốc. Hãy kiểm tra quyền lưu trữ rồi bấm Thử lại.")

    blocker.unlink()
    blocker.mkdir()
    app.click("btn-startup-retry")
    app.wait_for("workspace")
    assert app.find("article-count").text == "1"
