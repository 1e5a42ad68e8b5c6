"""Fixtures for end-to-end tests of the real vellora window (see README.md)."""
from __future__ import annotations

import shutil
import sys
import tempfile
from pathlib import Path

import pytest

sys.path.insert(0, str(Path(__file__).resolve().parent))

from fake_gemini import FakeGemini  # noqa: E402
from vellora_app import VelloraApp, Xvfb, binary_path, start_vellora  # noqa: E402


def pytest_configure(config):
    # Selenium's deprecations fail the run, so a use of its old API shows at once.
    config.addinivalue_line("filterwarnings", "error::DeprecationWarning:selenium")


@pytest.fixture(scope="session")
def xvfb():
    """One X server for the whole run."""
    server = Xvfb()
    yield server
    server.stop()


@pytest.fixture(scope="session")
def vellora_binary() -> Path:
    path = binary_path()
    if not path.exists():
        pytest.fail(f"{path} is missing: build it first (or set VELLORA_BINARY)")
    return path


@pytest.fixture
def app(xvfb, vellora_binary) -> VelloraApp:
    """A fresh vellora (its own temporary HOME) showing the start page. Ended after the test."""
    running = start_vellora(xvfb.display, vellora_binary)
    try:
        running.open_start_page()
        yield running
    finally:
        running.stop()
        shutil.rmtree(running.home, ignore_errors=True)


@pytest.fixture
def start_app(xvfb, vellora_binary):
    """A factory for tests that need their own environment or several instances:
    start_app(extra_env={...}) → VelloraApp. Every one started is ended after the test."""
    started: list[VelloraApp] = []

    def start(extra_env: dict[str, str] | None = None) -> VelloraApp:
        running = start_vellora(xvfb.display, vellora_binary, extra_env)
        started.append(running)
        running.open_start_page()
        return running

    yield start
    for running in started:
        running.stop()
        shutil.rmtree(running.home, ignore_errors=True)


@pytest.fixture
def fake_gemini():
    """A FakeGemini (fake_gemini.py) on 127.0.0.1; its base_url goes into VELLORA_GEMINI_BASE_URL."""
    fake = FakeGemini()
    yield fake
    fake.stop()


@pytest.fixture
def shared_data():
    """An XDG_DATA_HOME for programs that must find one another's data (a restart)."""
    with tempfile.TemporaryDirectory(prefix="vellora-e2e-data-") as folder:
        yield {"XDG_DATA_HOME": folder}
