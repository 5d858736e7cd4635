#!/usr/bin/env python3
"""Serves the web build's site on this computer, compressed.

    scripts/serve-web.py [--bind ADDRESS] [--port PORT] [SITE]

SITE is build-web/site unless named. Each file goes out as the brotli (.br)
or gzip (.gz) copy that the site build wrote beside it when the browser
accepts that encoding and the copy is not older than the file, else as it
is. Only regular files inside SITE are served: no folder listings, nothing
that a link leads to outside it, no device or pipe. Python's standard
library alone; stop it with Ctrl+C.
"""
import argparse
import email.utils
import http.server
import os
import stat
import sys
import urllib.parse

# Most preferred first: brotli is the smaller.
ENCODINGS = (("br", ".br"), ("gzip", ".gz"))
TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".css": "text/css; charset=utf-8",
    ".wasm": "application/wasm",
    ".tar": "application/x-tar",
    ".json": "application/json",
    ".webmanifest": "application/manifest+json",
    ".png": "image/png",
    ".keys": "text/plain; charset=utf-8",
}


def accepted(header):
    """The encodings an Accept-Encoding header allows (q above zero)."""
    allowed = set()
    for part in (header or "").split(","):
        name, _, params = part.strip().partition(";")
        q = 1.0
        for param in params.split(";"):
            key, _, value = param.strip().partition("=")
            if key.strip().lower() == "q":
                try:
                    q = float(value)
                except ValueError:
                    q = 0.0
        if name and q > 0:
            allowed.add(name.strip().lower())
    return allowed


def open_regular(path):
    """The opened regular file at `path` and its status, or None."""
    try:
        # Non-blocking, so that a pipe put there cannot hold the server.
        fd = os.open(path, os.O_RDONLY | os.O_NONBLOCK)
    except OSError:
        return None
    info = os.fstat(fd)
    if not stat.S_ISREG(info.st_mode):
        os.close(fd)
        return None
    return os.fdopen(fd, "rb"), info


class SiteHandler(http.server.BaseHTTPRequestHandler):
    server_version = "ZwerkDaySite"
    site = "."

    def do_GET(self):
        self.answer(body=True)

    def do_HEAD(self):
        self.answer(body=False)

    def local_path(self):
        """The file a request names inside the site, or None."""
        name = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path, errors="strict")
        if "\0" in name or not name.startswith("/"):
            return None
        if name.endswith("/"):
            name += "index.html"
        path = os.path.realpath(os.path.join(self.site, name.lstrip("/")))
        if os.path.commonpath([path, self.site]) != self.site:
            return None
        return path

    def answer(self, body):
        try:
            path = self.local_path()
        except (UnicodeDecodeError, ValueError):
            path = None
        opened = open_regular(path) if path else None
        if opened is None:
            if path and os.path.isdir(path):
                # A folder without its slash: where its page is.
                self.send_response(301)
                self.send_header("Location", urllib.parse.urlsplit(self.path).path + "/")
                self.send_header("Content-Length", "0")
                self.end_headers()
                return
            self.send_error(404, "Not found")
            return
        file, info = opened
        encoding = None
        with file:
            wanted = accepted(self.headers.get("Accept-Encoding"))
            for name, suffix in ENCODINGS:
                if name not in wanted:
                    continue
                copy = open_regular(path + suffix)
                if copy is None:
                    continue
                if copy[1].st_mtime < info.st_mtime:
                    copy[0].close()  # older than the file: not its copy
                    continue
                file.close()
                file, sent, encoding = copy[0], copy[1], name
                break
            else:
                sent = info
            with file:
                self.send_file(path, file, info, sent, encoding, body)

    def send_file(self, path, file, info, sent, encoding, body):
        modified = int(info.st_mtime)
        since = self.headers.get("If-Modified-Since")
        if since:
            try:
                when = email.utils.parsedate_to_datetime(since).timestamp()
            except (TypeError, ValueError, IndexError, OverflowError):
                when = None
            if when is not None and modified <= when:
                self.send_response(304)
                self.send_header("Vary", "Accept-Encoding")
                self.end_headers()
                return
        self.send_response(200)
        self.send_header("Content-Type", TYPES.get(os.path.splitext(path)[1], "application/octet-stream"))
        self.send_header("Content-Length", str(sent.st_size))
        self.send_header("Last-Modified", email.utils.formatdate(modified, usegmt=True))
        self.send_header("Cache-Control", "no-cache")
        self.send_header("Vary", "Accept-Encoding")
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.end_headers()
        if not body:
            return
        left = sent.st_size
        while left > 0:
            chunk = file.read(min(left, 1 << 16))
            if not chunk:
                break  # the file shrank while it went out: the browser sees it short
            self.wfile.write(chunk)
            left -= len(chunk)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description="Serves the web build's site, compressed.")
    parser.add_argument("site", nargs="?", default=os.path.join(here, "..", "build-web", "site"),
                        help="the site's folder (default: build-web/site)")
    parser.add_argument("--bind", default="127.0.0.1", help="the address to listen on (default: 127.0.0.1)")
    parser.add_argument("--port", type=int, default=8000, help="the port, 0 for any free one (default: 8000)")
    args = parser.parse_args()
    site = os.path.realpath(args.site)
    if not os.path.isfile(os.path.join(site, "index.html")):
        sys.exit(f"serve-web: no index.html in {site}: run scripts/build-web.sh first")
    SiteHandler.site = site
    try:
        server = http.server.ThreadingHTTPServer((args.bind, args.port), SiteHandler)
    except OSError as e:
        sys.exit(f"serve-web: cannot listen on {args.bind}:{args.port}: {e.strerror}")
    host, port = server.server_address[:2]
    print(f"Serving {site} on http://{host}:{port}/ (Ctrl+C stops)", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()


if __name__ == "__main__":
    main()
