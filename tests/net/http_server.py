#!/usr/bin/env python3
"""Loopback HTTP server for the HTTP tests.

Usage: http_server.py RECORD_DIR
Prints the port it listens on (127.0.0.1) as its first line of output. Every POST is
recorded in RECORD_DIR: request.headers, request.body, and the parts of a multipart body
as read back by the email package (part.name, part.filename, part.type, part.payload).
"""
import email.parser
import email.policy
import gzip
import http.server
import os
import sys
import threading
import time
import urllib.parse

RECORD_DIR = sys.argv[1]
PAGE_TEXT = "<html><body>中文页面：朱镕基，繁體字，ASCII text.</body></html>"
JS_SOURCE = "function add(a,b){return a+b}\r\nfunction hello(n){return '你好, ' + n}\r\n"
posts = 0
posts_lock = threading.Lock()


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

    def do_GET(self):
        url = urllib.parse.urlsplit(self.path)
        query = urllib.parse.parse_qs(url.query)
        html = [("Content-Type", "text/html")]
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
