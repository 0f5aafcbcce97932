#!/usr/bin/env python3
"""Serves the browser build (build-web/) on the loopback for `make serve-web` and the web tests.

The game runs its own threads in the browser, which needs shared memory, which a browser only
gives a page that is cross-origin isolated: every answer here carries
    Cross-Origin-Opener-Policy: same-origin
    Cross-Origin-Embedder-Policy: require-corp
and the MIME types the browser insists on (application/wasm for the program, so that it is
compiled while it downloads). Only the page's files inside the served folder are answered (the
kinds in TYPES, at its top or in SERVED_FOLDERS; build-web/ is also the build's folder): no
listing of folders, nothing outside it through "..", a link or an encoded slash.

    tools/serve_web.py [--dir build-web] [--host 127.0.0.1] [--port 8000] [--quiet]

With --port 0 the system picks a free port; the first line on standard output is then
"serving http://HOST:PORT/" either way, for a test driver to read.
"""

import argparse
import http.server
import os
import posixpath
import socketserver
import sys
import urllib.parse

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".mjs": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".webmanifest": "application/manifest+json",
    ".data": "application/octet-stream",
    ".png": "image/png",
    ".ttf": "font/ttf",
    ".otf": "font/otf",
    ".woff2": "font/woff2",
    ".css": "text/css; charset=utf-8",
}

MAX_REQUEST_LINE = 4 << 20

# Besides the files at the top, only these folders: the icons and the web tests' own pages.
SERVED_FOLDERS = ("icons", "test_pages")

ISOLATION = {
    "Cross-Origin-Opener-Policy": "same-origin",
    "Cross-Origin-Embedder-Policy": "require-corp",
    "Cross-Origin-Resource-Policy": "same-origin",
}


def resolve(root, url_path):
    """The file under `root` that `url_path` names, or None when it names nothing we serve."""
    path = urllib.parse.urlsplit(url_path).path
    path = urllib.parse.unquote(path, errors="strict")
    if "\0" in path or "\\" in path:
        return None
    parts = [p for p in posixpath.normpath("/" + path).split("/") if p]
    if any(p in ("..", ".") for p in parts):
        return None
    if path.endswith("/") or not parts:
        parts.append("index.html")
    # build-web/ is also the build's folder: only the page's files are served from it.
    if len(parts) > 1 and parts[0] not in SERVED_FOLDERS:
        return None
    candidate = os.path.join(root, *parts)
    real = os.path.realpath(candidate)
    if os.path.commonpath([real, root]) != root or not os.path.isfile(real):
        return None
    if os.path.splitext(real)[1].lower() not in TYPES:
        return None
    return real


class Handler(http.server.BaseHTTPRequestHandler):
    server_version = "DravioServe"
    sys_version = ""
    protocol_version = "HTTP/1.1"

    def log_message(self, fmt, *args):
        if not self.server.quiet:
            sys.stderr.write("%s %s\n" % (self.address_string(), fmt % args))

    def send_plain(self, code, text):
        body = (text + "\n").encode()
        self.send_response(code)
        for k, v in ISOLATION.items():
            self.send_header(k, v)
        self.send_header("Content-Type", "text/plain; charset=utf-8")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(body)

    def serve(self, head):
        try:
            path = resolve(self.server.root, self.path)
        except (UnicodeDecodeError, ValueError):
            path = None
        if path is None:
            self.send_plain(404, "not found")
            return
        ext = os.path.splitext(path)[1].lower()
        ctype = TYPES[ext]
        try:
            with open(path, "rb") as f:
                data = f.read()
        except OSError:
            self.send_plain(404, "not found")
            return
        self.send_response(200)
        for k, v in ISOLATION.items():
            self.send_header(k, v)
        self.send_header("Content-Type", ctype)
        self.send_header("Content-Length", str(len(data)))
        # Every build names its cache anew; the page itself is always asked for again.
        self.send_header("Cache-Control", "no-cache")
        if os.path.basename(path) == "service_worker.js":
            self.send_header("Service-Worker-Allowed", "/")
        self.end_headers()
        if not head:
            self.wfile.write(data)

    def handle_one_request(self):
        # The page takes a whole automation script in its address (script=data:...), longer
        # than the 64 KiB the standard library allows a request line.
        try:
            self.raw_requestline = self.rfile.readline(MAX_REQUEST_LINE + 1)
            if len(self.raw_requestline) > MAX_REQUEST_LINE:
                self.requestline = self.request_version = self.command = ""
                self.send_error(414)
                return
            if not self.raw_requestline:
                self.close_connection = True
                return
            if not self.parse_request():
                return
            method = getattr(self, "do_" + self.command, None)
            if method is None:
                self.send_error(501, "only GET and HEAD")
                return
            method()
            self.wfile.flush()
        except TimeoutError:
            self.close_connection = True

    def do_GET(self):
        self.serve(False)

    def do_HEAD(self):
        self.serve(True)

    def do_POST(self):
        self.send_plain(405, "only GET and HEAD")

    do_PUT = do_DELETE = do_PATCH = do_OPTIONS = do_POST


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--dir", default="build-web")
    ap.add_argument("--host", default="127.0.0.1")
    ap.add_argument("--port", type=int, default=8000)
    ap.add_argument("--quiet", action="store_true")
    args = ap.parse_args()
    root = os.path.realpath(args.dir)
    if not os.path.isfile(os.path.join(root, "index.html")):
        sys.stderr.write("serve_web: %s has no index.html (run `make web` first)\n" % args.dir)
        return 2
    server = Server((args.host, args.port), Handler)
    server.root = root
    server.quiet = args.quiet
    host, port = server.server_address[:2]
    print("serving http://%s:%d/" % (host, port), flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
