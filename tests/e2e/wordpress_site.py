"""A real WordPress on 127.0.0.1 for the tests (wordpress/up.sh: Debian's WordPress with its own
MariaDB and Apache, all state in a temporary folder). Starting it needs root, for the database
and web server accounts; scripts/setup.sh starts one for tests that run as a user and names
its credentials file in VELLORA_E2E_WORDPRESS."""
from __future__ import annotations

import os
import shutil
import socket
import subprocess
import tempfile
from contextlib import contextmanager
from pathlib import Path

import pytest

HARNESS = Path(__file__).resolve().parent / "wordpress"


def read_credentials(path: Path) -> dict[str, str]:
    """creds.env, and WP_PLUGINS_DIR: the site's plugins folder beside it (up.sh's layout)."""
    pairs = (line.split("=", 1) for line in path.read_text().splitlines() if "=" in line and not line.startswith("#"))
    creds = {key: value.strip("'\"") for key, value in pairs}
    creds["WP_PLUGINS_DIR"] = str(path.parent / "www" / "wp-content" / "plugins")
    return creds


def _free_port() -> int:
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


@contextmanager
def wordpress_site():
    """Yields the credentials (WP_BASE_URL, WP_USERNAME, WP_APP_PASSWORD, ..., WP_PLUGINS_DIR)."""
    given = os.environ.get("VELLORA_E2E_WORDPRESS")
    if given:
        yield read_credentials(Path(given))
        return
    if os.geteuid() != 0:
        pytest.fail("starting WordPress needs root: run the tests as root, or through scripts/setup.sh test")
    state = Path(tempfile.mkdtemp(prefix="vellora-e2e-wp-"))
    state.chmod(0o755)
    env = {**os.environ, "WP_HARNESS_STATE": str(state)}
    try:
        started = subprocess.run([str(HARNESS / "up.sh"), str(_free_port())], env=env, timeout=900,
                                 capture_output=True, text=True)
        if started.returncode != 0:
            pytest.fail("WordPress did not start:\n" + started.stderr[-3000:])
        yield read_credentials(state / "creds.env")
    finally:
        subprocess.run([str(HARNESS / "down.sh"), "--purge"], env=env, timeout=120,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        shutil.rmtree(state, ignore_errors=True)
