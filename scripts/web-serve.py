#!/usr/bin/env python3
"""Serves the web page (build-web/site/) on 127.0.0.1 and prints its address.

    web-serve.py SITE_DIR [PORT]      PORT 0 picks a free port

Only the loopback address: this is for trying the page on this machine and for the browser
test, not for hosting (docs/web.md says what a host must send).
"""
import http.server
import os
import sys


class SiteHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".data": "application/octet-stream",
        ".webmanifest": "application/manifest+json",
        ".svg": "image/svg+xml",
    }

    def end_headers(self):
        # Each build replaces the files; a reload must not mix an old .wasm with a new .js.
        self.send_header("Cache-Control", "no-cache")
        self.send_header("X-Content-Type-Options", "nosniff")
        super().end_headers()

    def log_message(self, format, *args):
        if os.environ.get("SPROUT_SERVE_LOG"):
            super().log_message(format, *args)


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    site = sys.argv[1]
    if not os.path.isfile(os.path.join(site, "index.html")):
        sys.exit(f"web-serve: no index.html in {site} (scripts/web.sh builds it)")
    port = int(sys.argv[2]) if len(sys.argv) == 3 else 8000

    def handler(*args, **kwargs):
        return SiteHandler(*args, directory=site, **kwargs)

    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
    print(f"Sprout is served at http://127.0.0.1:{server.server_address[1]}/ (Ctrl+C stops)", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
