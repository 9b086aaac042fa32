#!/usr/bin/env python3
"""Serves the built web page (a folder of static files) on 127.0.0.1.

    tools/web-serve.py build-web/site [--port 8080] [--base /zel/]

The site answers under --base (a sub-folder, "/" by default); every other
path is 404, as on a host that holds the page in a sub-folder. Prints the
address, then serves until stopped.
"""
import argparse
import functools
import http.server
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    base = "/"
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".webmanifest": "application/manifest+json",
        ".ics": "text/calendar",
    }

    def translate_path(self, path):
        if not path.startswith(self.base):
            return "/nonexistent/"
        return super().translate_path("/" + path[len(self.base):])

    def end_headers(self):
        # The worker decides what is cached; the server always says "ask me".
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, *args):
        pass


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("site")
    parser.add_argument("--port", type=int, default=8080)
    parser.add_argument("--base", default="/")
    args = parser.parse_args()
    base = "/" + args.base.strip("/") + "/" if args.base.strip("/") else "/"
    Handler.base = base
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
