"""Connection secrets stay in the host. Three records stored through the publish panel, a
restart, and then no stored secret in any reply or event the page receives, nor in its markup
and fields, on each tab of the publish panel and in Settings; every action of the panel works
with the masked fields as they come, and a post goes to the real WordPress without the
password typed again."""
from __future__ import annotations

import secrets

from page_views import ok, record_traffic, show_view, shown_secrets, wait_until
from publishing import (close_publish_panel, fill, open_publish_panel, run_and_read_result,  # noqa: F401
                        update_article, wordpress)
from test_publish_haravan_webhook import HOOK_TOKEN, TOKEN as HARAVAN_TOKEN, haravan, webhook  # noqa: F401

# A hook service's address carries its own secret.
HOOK_PATH = "/hooks/" + secrets.token_hex(10)


def assert_shown_stored(app, test_id: str) -> None:
    field = app.find(test_id)
    assert field.get_attribute("data-stored") == "true", test_id
    assert field.get_attribute("value").startswith("•" * 8), test_id
    assert app.find_all(f"{test_id}-stored"), test_id


def test_stored_secrets_never_reach_the_page_and_still_serve_every_action(start_app, shared_data, wordpress,
                                                                        haravan, webhook):
    app = start_app(shared_data)
    open_publish_panel(app)
    fill(app, {"input-wp-site-url": wordpress.url, "input-wp-username": wordpress.username,
               "input-wp-app-password": wordpress.password})
    assert run_and_read_result(app, "btn-test-connection").startswith("Kết nối thành công!")
    app.click("tab-publish-haravan")
    fill(app, {"input-haravan-shop-domain": f"127.0.0.1:{haravan.port}", "input-haravan-access-token": HARAVAN_TOKEN})
    assert run_and_read_result(app, "btn-test-connection").startswith("Kết nối Haravan thành công!")
    app.click("tab-publish-webhook")
    fill(app, {"input-webhook-url": webhook.url + HOOK_PATH, "input-webhook-token": HOOK_TOKEN})
    assert run_and_read_result(app, "btn-test-connection") == "Kết nối Webhook thành công (HTTP 200)!"
    app.stop()

    again = start_app(shared_data)
    record_traffic(again)
    hidden = [wordpress.password, wordpress.password.replace(" ", ""), HARAVAN_TOKEN, HOOK_TOKEN,
              webhook.url + HOOK_PATH, HOOK_PATH]
    article = update_article(again, {"title": "Bài không gõ lại mật khẩu " + secrets.token_hex(3)})
    open_publish_panel(again)
    for tab, fields, answer in [
        ("wordpress", ["input-wp-app-password"], "Kết nối thành công!"),
        ("haravan", ["input-haravan-access-token"], "Kết nối Haravan thành công!"),
        ("webhook", ["input-webhook-url", "input-webhook-token"], "Kết nối Webhook thành công"),
    ]:
        again.click(f"tab-publish-{tab}")
        wait_until(lambda: again.find(fields[0]).get_attribute("data-stored") == "true", what=f"the {tab} record")
        for field in fields:
            assert_shown_stored(again, field)
        assert shown_secrets(again, hidden) == [], tab
        # The masked fields as they came stand for the stored secrets.
        assert run_and_read_result(again, "btn-test-connection").startswith(answer), tab
        assert shown_secrets(again, hidden) == [], f"{tab}, tested"

    again.click("tab-publish-wordpress")
    message = run_and_read_result(again, "btn-publish-now")
    assert message.startswith('Đã đẩy bài viết thành công lên WordPress ở trạng thái "DRAFT"'), message
    post_id = int(message.rsplit("(ID: ", 1)[1].rstrip(")!"))
    assert wordpress.post(post_id)["title"]["raw"] == article["title"]
    close_publish_panel(again)

    show_view(again, "btn-settings", "page-settings")
    again.click("tab-wordpress-config")
    wait_until(lambda: again.find("input-wp-app-pass").get_attribute("data-stored") == "true", what="the settings record")
    assert again.find("input-wp-url").get_attribute("value") == wordpress.url
    assert_shown_stored(again, "input-wp-app-pass")
    assert set(ok(again.invoke("read_secret_vault"))["data"]) >= {"wordpress", "haravan", "webhook"}
    assert shown_secrets(again, hidden) == [], "settings"
