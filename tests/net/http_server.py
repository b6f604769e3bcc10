#!/usr/bin/env python3
"""Loopback HTTP server for the HTTP tests.

Usage: http_server.py RECORD_DIR
Prints the port it listens on (127.0.0.1) as its first line of output. Every POST is
recorded in RECORD_DIR: request.headers, request.body, and the parts of a multipart body
as read back by the email package (part.name, part.filename, part.type, part.payload).

The hostile answers, to GET and to POST alike: /endless (a chunked body that never ends),
/bomb (a 1 MB gzip body of 1 GiB of zeros), /announced (a length of 1 GiB announced, 64 KiB
sent), /drip (one byte every half second, for ever;
RECORD_DIR/drip.started appears when it begins) and /trickle?rate=N (N bytes a second,
for ever).

The framing answers, to GET and to POST alike: /coded?kind=K (the page compressed as K says,
whole, cut or damaged; see CODED) and /lengths?line=V&line=V... (the body "hello" under one
Content-Length header line per value V given).
"""
import email.parser
import functools
import email.policy
import gzip
import http.server
import os
import struct
import sys
import threading
import time
import urllib.parse
import zlib

RECORD_DIR = sys.argv[1]
PAGE_TEXT = "<html><body>中文页面：朱镕基，繁體字，ASCII text.</body></html>"
JS_SOURCE = "function add(a,b){return a+b}\r\nfunction hello(n){return '你好, ' + n}\r\n"
posts = 0
posts_lock = threading.Lock()
# The CRC-32 of 1 GiB of zero bytes (zlib.crc32 over them), for the trailer of the bomb.
GIB_OF_ZEROS_CRC = 0x5B64C2B0
bomb = None
bomb_lock = threading.Lock()


def gzip_bomb():
    """A gzip stream of 1 GiB of zeros, about 1 MB long. After a full flush the deflate
    blocks of each further MiB of zeros are the same bytes, so one is made and repeated."""
    global bomb
    with bomb_lock:
        if bomb is None:
            zeros = bytes(1 << 20)
            c = zlib.compressobj(9, zlib.DEFLATED, 31)
            head = c.compress(zeros) + c.flush(zlib.Z_FULL_FLUSH)
            block = c.compress(zeros) + c.flush(zlib.Z_FULL_FLUSH)
            last = c.flush()[:-8]  # the final empty block; its trailer is for 2 MiB
            bomb = head + block * 1023 + last + struct.pack("<II", GIB_OF_ZEROS_CRC, 1 << 30)
        return bomb


def gzip_member(data):
    return gzip.compress(data, mtime=0)


def raw_deflate(data):
    c = zlib.compressobj(6, zlib.DEFLATED, -15)
    return c.compress(data) + c.flush()


def damaged_crc(member):
    """The member with the first byte of its CRC-32 (in its 8-byte trailer) changed."""
    at = len(member) - 8
    return member[:at] + bytes([member[at] ^ 0xFF]) + member[at + 1:]


@functools.cache
def long_page():
    """About 7 MB of text: more than one slice of the client's decoding."""
    return "".join("中文页面 long text, line %07d.\n" % i for i in range(200000)).encode("utf-8")


@functools.cache
def long_gzip():
    return gzip_member(long_page())


# Each kind: (Content-Encoding, body, whether its length is announced; a body without one
# ends with the connection).
CODED = {
    "gzip": lambda: ("gzip", gzip_member(PAGE_TEXT.encode("utf-8")), True),
    "x-gzip": lambda: ("x-gzip", gzip_member(PAGE_TEXT.encode("utf-8")), True),
    "deflate": lambda: ("deflate", zlib.compress(PAGE_TEXT.encode("utf-8")), True),
    "deflate-raw": lambda: ("deflate", raw_deflate(PAGE_TEXT.encode("utf-8")), True),
    "gzip-trailing": lambda: ("gzip", gzip_member(PAGE_TEXT.encode("utf-8")) + b"\0\0junk", True),
    "gzip-large": lambda: ("gzip", long_gzip(), True),
    # 5000 bytes announced and sent, of a stream that goes on for megabytes.
    "gzip-cut": lambda: ("gzip", long_gzip()[:5000], True),
    # No length: the body ends with the connection, half-way through the stream.
    "gzip-closed": lambda: ("gzip", long_gzip()[: len(long_gzip()) // 2], False),
    "deflate-cut": lambda: ("deflate", zlib.compress(long_page())[:5000], True),
    "gzip-bad-crc": lambda: ("gzip", damaged_crc(gzip_member(PAGE_TEXT.encode("utf-8"))), True),
    "gzip-garbage": lambda: ("gzip", b"\x1f\x8b\x08\x00" + b"\xff" * 60, True),
    "unknown": lambda: ("compress", PAGE_TEXT.encode("utf-8"), True),
}


def write(name, data):
    with open(os.path.join(RECORD_DIR, name), "wb") as f:
        f.write(data)


class Handler(http.server.BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def reply(self, status, body=b"", headers=()):
        self.send_response(status)
        for key, value in headers:
            self.send_header(key, value)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def hostile(self, url, query):
        """Serves the hostile and the framing answers; False for any other path."""
        if url.path == "/coded":
            coding, body, announced = CODED[query["kind"][0]]()
            self.send_response(200)
            self.send_header("Content-Type", "text/html")
            self.send_header("Content-Encoding", coding)
            if announced:
                self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)
            return True
        if url.path == "/lengths":
            self.send_response(200)
            for value in query.get("line", []):
                self.send_header("Content-Length", value)
            self.end_headers()
            self.wfile.write(b"hello")
            return True
        if url.path == "/bomb":
            self.reply(200, gzip_bomb(), [("Content-Encoding", "gzip")])
            return True
        if url.path == "/endless":
            # Chunked framing needs an HTTP/1.1 status line.
            self.protocol_version = "HTTP/1.1"
            self.send_response(200)
            self.send_header("Transfer-Encoding", "chunked")
            self.end_headers()
            data = b"a" * 65536
            chunk = b"%x\r\n" % len(data) + data + b"\r\n"
            self.stream(lambda: chunk, 0)
            return True
        if url.path == "/announced":
            # A length over the bound, then a little of the body and a long silence.
            self.send_response(200)
            self.send_header("Content-Length", str(1 << 30))
            self.end_headers()
            self.stream(lambda: b"a" * 65536, 60)
            return True
        if url.path in ("/drip", "/trickle"):
            rate = int(query.get("rate", ["2"])[0])
            piece = b"x" * max(1, rate // 8)
            self.send_response(200)  # no length: the body runs until the connection ends
            self.end_headers()
            if url.path == "/drip":
                write("drip.started", b"1")
            self.stream(lambda: piece, len(piece) / rate)
            return True
        return False

    def stream(self, next_piece, pause):
        """Writes pieces until the client goes away."""
        try:
            while True:
                self.wfile.write(next_piece())
                self.wfile.flush()
                if pause:
                    time.sleep(pause)
        except OSError:
            self.close_connection = True

    def do_GET(self):
        url = urllib.parse.urlsplit(self.path)
        query = urllib.parse.parse_qs(url.query)
        html = [("Content-Type", "text/html")]
        if self.hostile(url, query):
            return
        if url.path == "/utf8":
            self.reply(200, PAGE_TEXT.encode("utf-8"), html)
        elif url.path == "/gbk":
            self.reply(200, PAGE_TEXT.encode("gbk"), html)
        elif url.path == "/bom":
            self.reply(200, b"\xef\xbb\xbf" + "bom 页".encode("utf-8"), html)
        elif url.path == "/bytes":
            self.reply(200, bytes.fromhex(query.get("hex", [""])[0]))
        elif url.path == "/404":
            self.reply(404, b"not here", html)
        elif url.path == "/500":
            self.reply(500, b"broken", html)
        elif url.path == "/redirect":
            self.reply(302, b"moved", [("Location", "/utf8")])
        elif url.path == "/gzip":
            body = gzip.compress(PAGE_TEXT.encode("utf-8"))
            self.reply(200, body, html + [("Content-Encoding", "gzip")])
        elif url.path == "/empty":
            self.reply(200)
        elif url.path == "/stall":
            # Headers and the first byte of the body, then nothing more.
            self.send_response(200)
            self.send_header("Content-Length", "100")
            self.end_headers()
            self.wfile.write(b"x")
            self.wfile.flush()
            time.sleep(60)
        elif url.path == "/silent":
            time.sleep(60)
        elif url.path == "/lib.js":
            self.reply(200, JS_SOURCE.encode("utf-8"), [("Content-Type", "text/javascript")])
        elif url.path == "/posts":
            self.reply(200, str(posts).encode())
        else:
            self.reply(404)

    def do_POST(self):
        global posts
        length = int(self.headers.get("Content-Length", "0"))
        body = self.rfile.read(length)
        with posts_lock:
            posts += 1
        write("request.headers", str(self.headers).encode("utf-8"))
        write("request.body", body)
        self.record_parts(body)
        url = urllib.parse.urlsplit(self.path)
        if self.hostile(url, urllib.parse.parse_qs(url.query)):
            return
        if self.path == "/upload500":
            self.reply(500, "上传失败 page".encode("utf-8"),
                       [("Content-Type", "text/html; charset=utf-8")])
        elif url.path == "/typed":
            # ?type=<Content-Type>&body=<hex>: the response carries exactly these.
            query = urllib.parse.parse_qs(url.query)
            self.reply(200, bytes.fromhex(query["body"][0]), [("Content-Type", query["type"][0])])
        else:
            self.reply(200, ("received %d bytes" % length).encode(),
                       [("Content-Type", "text/plain")])

    def record_parts(self, body):
        head = b"Content-Type: " + self.headers.get("Content-Type", "").encode() + b"\r\n\r\n"
        message = email.parser.BytesParser(policy=email.policy.HTTP).parsebytes(head + body)
        if not message.is_multipart():
            return
        for part in message.iter_parts():
            write("part.name", (part.get_param("name", header="content-disposition") or "").encode())
            write("part.filename", (part.get_filename() or "").encode())
            write("part.type", part.get_content_type().encode())
            write("part.payload", part.get_payload(decode=True))


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True


server = Server(("127.0.0.1", 0), Handler)
print(server.server_address[1], flush=True)
server.serve_forever()
