"""The host's commands for the library and the Settings page in the real window, against a fake
Gemini on 127.0.0.1: the key pool (one by one and in bulk, active key, delete, test, scan), a
key resting after its daily quota, the article operations and the library's figures. After all
of it no full Gemini key appears in any reply, event, vault read or the page's DOM."""
from __future__ import annotations

import json
import time

import pytest

from publishing import LocalServer, json_reply

KEYS = ["AIzaE2eLibraryKeyOne-1111", "AIzaE2eLibraryKeyTwo-2222", "AIzaE2eLibraryKeyTired-3333"]
TIRED = KEYS[2]
PER_DAY = {"error": {"code": 429, "status": "RESOURCE_EXHAUSTED", "details": [
    {"violations": [{"quotaId": "GenerateRequestsPerDayPerProjectPerModel-FreeTier"}]}]}}
MODELS = {"models": [{"name": "models/gemini-e2e-flash", "displayName": "E2E Flash",
                      "supportedGenerationMethods": ["generateContent"]}]}

RECORD_EVENTS = """
window.__e2eEvents = [];
window.addEventListener('vellora-host-event', (e) => window.__e2eEvents.push(JSON.stringify(e.detail)));
"""


def answer_gemini(request: dict) -> tuple[int, str, bytes]:
    if request["method"] == "GET":
        return json_reply(200, MODELS)
    if request["headers"].get("x-goog-api-key") == TIRED:
        return json_reply(429, PER_DAY)
    return json_reply(200, {"candidates": [{"content": {"parts": [{"text": "OK"}]}}]})


@pytest.fixture
def gemini():
    server = LocalServer(answer_gemini)
    yield server.url
    server.stop()


def test_key_pool_and_library_commands_never_hand_out_a_key(start_app, gemini):
    app = start_app({"VELLORA_GEMINI_BASE_URL": gemini})
    app.wait_for("workspace", timeout=30)
    app.driver.execute_script(RECORD_EVENTS)
    replies = []

    def ok(name, args=None):
        reply = app.invoke(name, args)
        replies.append(json.dumps(reply, ensure_ascii=False))
        assert reply["ok"], (name, reply)
        return reply["value"]

    # Keys one by one and in bulk; the same key again is refused.
    assert ok("key_pool_add", {"key": f"  {KEYS[0]} "})["added"] == 1
    refused = app.invoke("key_pool_add", {"key": KEYS[0]})
    assert refused == {"ok": False, "error": "Key này đã có trong danh sách!"}
    bulk = ok("key_pool_add_bulk", {"text": f"{KEYS[1]}\n\n{KEYS[0]}\n{TIRED}\n{TIRED}"})
    assert (bulk["lines"], bulk["added"]) == (4, 2)
    assert [row["masked"] for row in bulk["settings"]["geminiApiKeys"]] == ["••••••••1111", "••••••••2222", "••••••••3333"]

    # The second active, then the last active and deleted: the second is active again.
    assert ok("key_pool_set_active", {"position": 1})["geminiApiKey"] == "••••••••2222"
    ok("key_pool_set_active", {"position": 2})
    ok("key_pool_add_bulk", {"text": "AIzaE2eLibraryKeyExtra-4444"})
    after = ok("key_pool_delete", {"position": 3})
    assert after["activeKeyIndex"] == 2

    # A test of the tired key marks its row; a test and a scan with the good ones work.
    assert ok("test_api_key", {"position": 0, "model": "gemini-2.5-pro"})["success"] is True
    assert ok("test_api_key", {"position": 2, "model": "gemini-2.5-pro"})["success"] is False
    rows = ok("key_pool_set_active", {"position": 0})["geminiApiKeys"]
    assert rows[2]["restingUntil"] > time.time() * 1000
    assert "restingUntil" not in rows[0]
    assert [m["id"] for m in ok("list_models")] == ["gemini-e2e-flash"]

    # Articles: two new ones in one go get different ids; a copy; a delete; the figures follow.
    first = ok("project_new_article")["article"]["id"]
    second = ok("project_new_article")["article"]["id"]
    assert first != second
    copy = ok("project_duplicate_article", {"id": second})["article"]
    assert copy["title"] == "Bài viết (Bản sao)"
    ok("project_delete_article", {"id": first})
    summary = ok("library_summary")
    ids = [row["id"] for row in summary["figures"]]
    assert ids[:2] == [copy["id"], second] and first not in ids
    assert summary["totals"]["articleCount"] == len(ids)
    report = ok("article_seo_report", {"articleId": ids[-1]})
    assert len(report["checklist"]) == 9

    vault = ok("read_secret_vault")
    assert vault["data"]["gemini"]["geminiApiKeys"] == ["••••••••1111", "••••••••2222", "••••••••3333"]

    events = app.driver.execute_script("return window.__e2eEvents")
    assert any('"library-summary"' in e for e in events)
    seen = replies + events + [app.driver.page_source]
    for key in KEYS:
        for text in seen:
            assert key not in text
