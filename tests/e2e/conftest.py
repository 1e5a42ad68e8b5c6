"""Fixtures for end-to-end tests of the real vellora window (see README.md)."""
from __future__ import annotations

import shutil
import sys
from pathlib import Path

import pytest

sys.path.insert(0, str(Path(__file__).resolve().parent))

from vellora_app import VelloraApp, Xvfb, binary_path, start_vellora  # noqa: E402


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
