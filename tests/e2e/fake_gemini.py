"""A stand-in for the Gemini API on 127.0.0.1, for tests that run the AI features.

    gemini = FakeGemini()              # started; gemini.base_url goes into VELLORA_GEMINI_BASE_URL
    gemini.hold_sections()             # section requests wait until gemini.release()
    gemini.prompts                     # every prompt received, in order
    gemini.stop()

generateContent answers an outline (JSON mode), an opening, a section that names its
heading, or anything else (the key test) with "OK"; models.list answers two models.
"""
from __future__ import annotations

import http.server
import json
import re
import threading

OUTLINE = {
    "searchIntent": "Người đọc muốn biết cách chăm sóc cây cảnh trong nhà",
    "metaDescription": "Hướng dẫn chăm sóc cây cảnh trong nhà: ánh sáng, tưới nước và bón phân cho người mới.",
    "titles": ["Chăm sóc cây cảnh trong nhà: hướng dẫn cho người mới"],
    "outline": [
        {"heading": "## Chọn vị trí và ánh sáng", "level": 2, "keyPoints": ["ánh sáng gián tiếp"]},
        {"heading": "Tưới nước đúng cách", "level": 3, "keyPoints": ["độ ẩm đất"]},
        {"heading": "Bón phân theo mùa", "level": 2, "keyPoints": []},
    ],
    "faq": [{"question": "Bao lâu tưới một lần?", "answer": "Khi lớp đất mặt đã khô."}],
}
MODELS = {"models": [
    {"name": "models/gemini-2.5-pro", "displayName": "Gemini 2.5 Pro",
     "supportedGenerationMethods": ["generateContent"]},
    {"name": "models/gemini-2.5-flash", "displayName": "Gemini 2.5 Flash",
     "supportedGenerationMethods": ["generateContent"]},
]}


def section_text(title: str) -> str:
    return (f"Phần {title} giải thích từng bước chăm sóc cây cảnh trong nhà với ví dụ cụ thể. "
            "Người mới nên quan sát lá, đất và ánh sáng mỗi tuần để điều chỉnh kịp thời.")


class FakeGemini:
    def __init__(self) -> None:
        self.prompts: list[str] = []
        self._open = threading.Event()
        self._open.set()
        self._lock = threading.Lock()
        fake = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_POST(self):
                body = json.loads(self.rfile.read(int(self.headers.get("Content-Length", 0))) or b"{}")
                prompt = body["contents"][0]["parts"][0]["text"]
                with fake._lock:
                    fake.prompts.append(prompt)
                json_mode = body.get("generationConfig", {}).get("responseMimeType") == "application/json"
                if json_mode:
                    text = json.dumps(OUTLINE, ensure_ascii=False)
                elif prompt.startswith("Viết đoạn mở đầu"):
                    text = "Cây cảnh trong nhà làm không gian sống xanh hơn. Bài viết này chỉ cách chăm sóc cây cảnh."
                elif section := re.search(r'- Tiêu đề mục: "([^"]*)"', prompt):
                    fake._open.wait(timeout=60)
                    text = section_text(section.group(1))
                else:  # the key test in Settings, and any other short request
                    text = "OK"
                self._answer({"candidates": [{"content": {"parts": [{"text": text}]}}]})

            def do_GET(self):
                self._answer(MODELS)

            def _answer(self, value) -> None:
                data = json.dumps(value, ensure_ascii=False).encode()
                self.send_response(200)
                self.send_header("Content-Type", "application/json")
                self.send_header("Content-Length", str(len(data)))
                self.end_headers()
                self.wfile.write(data)

            def log_message(self, *args):
                pass

        self._server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self._thread = threading.Thread(target=self._server.serve_forever, daemon=True)
        self._thread.start()
        self.base_url = f"http://127.0.0.1:{self._server.server_address[1]}"

    def section_prompts(self) -> list[str]:
        with self._lock:
            return [p for p in self.prompts if "THÔNG TIN PHÂN ĐOẠN CẦN VIẾT" in p]

    def hold_sections(self) -> None:
        self._open.clear()

    def release(self) -> None:
        self._open.set()

    def stop(self) -> None:
        self._open.set()
        self._server.shutdown()
        self._server.server_close()
