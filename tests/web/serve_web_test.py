#!/usr/bin/env python3
"""scripts/serve-web.py as a browser and a careless or hostile client meet it:
the compressed copy that the request accepts, never a stale one, nothing from
outside the site, no hang on a pipe, and still serving after random bytes."""
import gzip
import http.client
import os
import random
import socket
import subprocess
import sys
import tempfile
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SERVER = os.path.join(HERE, "..", "..", "scripts", "serve-web.py")
PAGE = b"<!doctype html><title>site</title>" + b"x" * 4000


class ServeWeb(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        root = cls.tmp.name
        cls.site = os.path.join(root, "site")
        os.makedirs(os.path.join(cls.site, "sub"))
        cls.write("index.html", PAGE)
        cls.write("index.html.gz", gzip.compress(PAGE))
        cls.write("index.html.br", b"BROTLI COPY")  # the server sends it as it is
        cls.write("zwerk-day.js", b"plain();")
        cls.write("zwerk-day.js.gz", gzip.compress(b"old();"))
        # The copy is older than its file: a rebuilt file whose copy was not redone.
        os.utime(os.path.join(cls.site, "zwerk-day.js.gz"), (1000, 1000))
        cls.write("sub/index.html", b"sub page")
        with open(os.path.join(root, "secret"), "wb") as f:
            f.write(b"not the site's")
        os.symlink(os.path.join(root, "secret"), os.path.join(cls.site, "link"))
        os.mkfifo(os.path.join(cls.site, "pipe"))
        cls.proc = subprocess.Popen([sys.executable, SERVER, "--port", "0", cls.site],
                                    stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        line = cls.proc.stdout.readline()
        cls.port = int(line.rsplit(":", 1)[1].split("/")[0])

    @classmethod
    def tearDownClass(cls):
        cls.proc.kill()
        cls.proc.wait()
        cls.tmp.cleanup()

    @classmethod
    def write(cls, name, data):
        with open(os.path.join(cls.site, name), "wb") as f:
            f.write(data)

    def get(self, path, headers=None, method="GET"):
        conn = http.client.HTTPConnection("127.0.0.1", self.port, timeout=5)
        conn.request(method, path, headers=headers or {})
        r = conn.getresponse()
        body = r.read()
        conn.close()
        return r, body

    def test_the_encoding_the_request_accepts(self):
        cases = [
            ("br, gzip", "br", b"BROTLI COPY"),
            ("gzip, deflate", "gzip", gzip.compress(PAGE)),
            ("br;q=0, gzip;q=0.5", "gzip", gzip.compress(PAGE)),
            ("BR;Q=0, GZIP;q=0", None, PAGE),
            ("gzip;q=nonsense", None, PAGE),
            ("", None, PAGE),
        ]
        for accept, encoding, body in cases:
            with self.subTest(accept=accept):
                r, got = self.get("/", {"Accept-Encoding": accept})
                self.assertEqual(r.status, 200)
                self.assertEqual(r.getheader("Content-Encoding"), encoding)
                self.assertEqual(r.getheader("Vary"), "Accept-Encoding")
                self.assertEqual(r.getheader("Content-Type"), "text/html; charset=utf-8")
                if encoding == "gzip":
                    self.assertEqual(gzip.decompress(got), PAGE)
                else:
                    self.assertEqual(got, body)

    def test_a_copy_older_than_its_file_is_not_sent(self):
        r, got = self.get("/zwerk-day.js", {"Accept-Encoding": "gzip"})
        self.assertEqual((r.getheader("Content-Encoding"), got), (None, b"plain();"))

    def test_nothing_outside_the_site_and_no_hang_on_a_pipe(self):
        for path in ["/link", "/pipe", "/../secret", "/%2e%2e/secret", "/sub/../../secret", "/nothing",
                     "/%00", "/%ff%fe"]:
            with self.subTest(path=path):
                start = time.monotonic()
                r, got = self.get(path)
                self.assertEqual(r.status, 404)
                self.assertNotIn(b"not the site's", got)
                self.assertLess(time.monotonic() - start, 3)

    def test_folders_head_and_not_modified(self):
        r, _ = self.get("/sub")
        self.assertEqual((r.status, r.getheader("Location")), (301, "/sub/"))
        self.assertEqual(self.get("/sub/")[1], b"sub page")
        r, got = self.get("/", method="HEAD")
        self.assertEqual((r.status, got, r.getheader("Content-Length")), (200, b"", str(len(PAGE))))
        stamp = r.getheader("Last-Modified")
        r, got = self.get("/", {"If-Modified-Since": stamp, "Accept-Encoding": "gzip"})
        self.assertEqual((r.status, got), (304, b""))
        r, _ = self.get("/", {"If-Modified-Since": "yesterday-ish"})
        self.assertEqual(r.status, 200)

    def test_random_requests_leave_it_serving(self):
        rng = random.Random(20261230)
        pieces = [b"GET ", b"HEAD ", b"POST ", b"/", b"/index.html", b"%", b"%zz", b"..", b"\x00", b"\xff",
                  b" HTTP/1.1", b" HTTP/9", b"\r\n", b"Accept-Encoding: ", b"br;q=", b"If-Modified-Since: ",
                  b"Range: bytes=", b":", b"a" * 70000]
        for _ in range(150):
            data = b"".join(rng.choice(pieces) for _ in range(rng.randint(1, 12)))
            if rng.random() < 0.2:
                data = bytes(rng.randrange(256) for _ in range(rng.randint(1, 300)))
            with socket.create_connection(("127.0.0.1", self.port), timeout=5) as s:
                try:
                    s.sendall(data + b"\r\n\r\n")
                    s.shutdown(socket.SHUT_WR)
                    while s.recv(65536):
                        pass
                except OSError:
                    pass  # the server may hang up first
        self.assertIsNone(self.proc.poll())
        r, got = self.get("/")
        self.assertEqual((r.status, got), (200, PAGE))


if __name__ == "__main__":
    unittest.main()
