#!/usr/bin/env python3
"""Serves the built web page (a folder of static files) on 127.0.0.1.

    tools/web-serve.py build-web/site [--port 8080] [--base /zel/] [--log FILE]

The site answers under --base (a sub-folder, "/" by default); every other
path is 404, as on a host that holds the page in a sub-folder. Text, scripts
and the core go out gzip-compressed to a browser that takes it, as a host's
server sends them, and every file carries its Last-Modified, so a browser's
revalidation is answered "304 Not Modified" without the file. With --log,
each answer is appended to FILE as one line of JSON: method, path, status
and the bytes written to the connection, headers included. Prints the
address, then serves until stopped.
"""
import argparse
import datetime
import email.utils
import functools
import gzip
import http.server
import io
import json
import os
import sys
import threading

COMPRESSED = ("text/", "application/javascript", "application/json", "application/wasm",
              "application/manifest+json", "image/svg+xml")


class CountingWriter:
    """The connection's writer, counting what goes through it."""

    def __init__(self, out):
        self.out = out
        self.count = 0

    def write(self, data):
        self.count += len(data)
        return self.out.write(data)

    def __getattr__(self, name):
        return getattr(self.out, name)


class Handler(http.server.SimpleHTTPRequestHandler):
    base = "/"
    log_path = None
    log_lock = threading.Lock()
    gzipped = {}  # path -> (mtime, size, compressed bytes)
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".webmanifest": "application/manifest+json",
        ".ics": "text/calendar",
    }

    def setup(self):
        super().setup()
        self.wfile = CountingWriter(self.wfile)

    def translate_path(self, path):
        if not path.startswith(self.base):
            return "/nonexistent/"
        return super().translate_path("/" + path[len(self.base):])

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path) and self.path.split("?")[0].endswith("/"):
            path = os.path.join(path, "index.html")
        ctype = self.guess_type(path)
        if (not os.path.isfile(path) or not ctype.startswith(COMPRESSED)
                or "gzip" not in self.headers.get("Accept-Encoding", "")):
            return super().send_head()
        st = os.stat(path)
        modified = datetime.datetime.fromtimestamp(int(st.st_mtime), datetime.timezone.utc)
        since = self.headers.get("If-Modified-Since")
        if since and "If-None-Match" not in self.headers:
            try:
                if modified <= email.utils.parsedate_to_datetime(since):
                    self.send_response(http.HTTPStatus.NOT_MODIFIED)
                    self.end_headers()
                    return None
            except (TypeError, ValueError, IndexError, OverflowError):
                pass
        cached = self.gzipped.get(path)
        if not cached or cached[:2] != (st.st_mtime, st.st_size):
            with open(path, "rb") as f:
                cached = (st.st_mtime, st.st_size, gzip.compress(f.read(), 9, mtime=0))
            self.gzipped[path] = cached
        body = cached[2]
        self.send_response(http.HTTPStatus.OK)
        self.send_header("Content-Type", ctype)
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Last-Modified", self.date_time_string(st.st_mtime))
        self.send_header("Vary", "Accept-Encoding")
        self.end_headers()
        return io.BytesIO(body)

    def send_response(self, code, message=None):
        self.status = int(code)
        super().send_response(code, message)

    def end_headers(self):
        # The worker decides what is cached; the server always says "ask me".
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def handle_one_request(self):
        self.status = None
        start = self.wfile.count
        super().handle_one_request()
        if self.log_path and self.status is not None:
            line = json.dumps({"method": self.command, "path": self.path, "status": self.status,
                               "bytes": self.wfile.count - start})
            with self.log_lock, open(self.log_path, "a", encoding="utf-8") as f:
                f.write(line + "\n")

    def log_message(self, *args):
        pass


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("site")
    parser.add_argument("--port", type=int, default=8080)
    parser.add_argument("--base", default="/")
    parser.add_argument("--log")
    args = parser.parse_args()
    base = "/" + args.base.strip("/") + "/" if args.base.strip("/") else "/"
    Handler.base = base
    Handler.log_path = args.log
    server = http.server.ThreadingHTTPServer(
        ("127.0.0.1", args.port), functools.partial(Handler, directory=args.site))
    print(f"http://127.0.0.1:{server.server_address[1]}{base}", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
