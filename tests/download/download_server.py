#!/usr/bin/env python3
"""Loopback HTTP server for the download and store tests.

Usage: download_server.py ROOT
Prints the port it listens on (127.0.0.1) as its first line of output.

GET /<path> serves ROOT/files/<path>, honouring "Range: bytes=N-" with 206 and
Content-Range (416 when N is at or past the end). Every GET is logged to
ROOT/requests.log as "<path> <Range header or ->".

The next GETs of a file can be made to misbehave by writing lines to ROOT/behaviour,
one per request (each request takes the first line and leaves the rest):
  stall N       send the headers and N bytes of the body, then nothing until the client goes
  drop N        send the headers and N bytes of the body, then close the connection
  norange       ignore the Range header: 200 with the whole file
  nolength      send no Content-Length; the end of the connection ends the body
  wrongstart N  answer 206 with the file from byte N on, whatever range was asked for
  short N       answer the range asked for with only its first N bytes (a 206 that says so)
Other paths: /missing answers 404; /redirect/<code>/<path> answers <code> (301, 302, 303,
307 or 308) with Location /<path>, and /redirect/<path> 302; /loop/<n> redirects to
/loop/<n+1> without end; /ftp-redirect redirects to an ftp:// address.
"""
import http.server
import os
import sys
import time

ROOT = sys.argv[1]
FILES = os.path.join(ROOT, "files")
STALL_LIMIT_SECONDS = 30


def take_behaviour():
    path = os.path.join(ROOT, "behaviour")
    try:
        with open(path) as f:
            lines = f.read().splitlines()
    except FileNotFoundError:
        return []
    rest = [line for line in lines[1:] if line.strip()]
    if rest:
        with open(path, "w") as f:
            f.write("\n".join(rest) + "\n")
    else:
        os.remove(path)
    return lines[0].split() if lines else []


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.0"

    def log_message(self, *args):
        pass

    def redirect(self, code, location):
        # With a body, as servers send: it must never reach the client's file.
        body = b"<html>moved</html>"
        self.send_response(code)
        self.send_header("Location", location)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        try:
            self.serve()
        except (BrokenPipeError, ConnectionResetError):
            pass  # the client went away mid-answer (a download stopped or asked again)

    def serve(self):
        with open(os.path.join(ROOT, "requests.log"), "a") as log:
            log.write("%s %s\n" % (self.path, self.headers.get("Range", "-")))
        if self.path.startswith("/redirect/"):
            rest = self.path[len("/redirect"):]
            code = 302
            head = rest.split("/")[1]
            if head in ("301", "302", "303", "307", "308"):
                code = int(head)
                rest = rest[len(head) + 1:]
            self.redirect(code, rest)
            return
        if self.path.startswith("/loop/"):
            self.redirect(302, "/loop/%d" % (int(self.path[len("/loop/"):]) + 1))
            return
        if self.path == "/ftp-redirect":
            self.redirect(302, "ftp://127.0.0.1/one/download/pkg.wfp")
            return
        name = os.path.normpath(self.path.split("?")[0].lstrip("/"))
        full = os.path.join(FILES, name)
        if name.startswith("..") or not os.path.isfile(full):
            body = b"not here"
            self.send_response(404)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)
            return
        with open(full, "rb") as f:
            data = f.read()
        behaviour = take_behaviour()
        mode = behaviour[0] if behaviour else ""
        start = 0
        rng = self.headers.get("Range", "")
        if mode == "wrongstart":
            start = int(behaviour[1])
            self.send_response(206)
            self.send_header("Content-Range",
                             "bytes %d-%d/%d" % (start, len(data) - 1, len(data)))
        elif mode != "norange" and rng.startswith("bytes=") and rng.endswith("-"):
            start = int(rng[len("bytes="):-1])
            if start >= len(data):
                body = b"<html>range not satisfiable</html>"
                self.send_response(416)
                self.send_header("Content-Range", "bytes */%d" % len(data))
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body)
                return
            end = len(data)
            if mode == "short":
                end = min(end, start + int(behaviour[1]))
            self.send_response(206)
            self.send_header("Content-Range",
                             "bytes %d-%d/%d" % (start, end - 1, len(data)))
            data = data[:end]
        else:
            self.send_response(200)
        body = data[start:]
        kind = "text/html" if name.endswith(".html") else "application/octet-stream"
        self.send_header("Content-Type", kind)
        if mode != "nolength":
            self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if mode in ("stall", "drop"):
            count = int(behaviour[1])
            self.wfile.write(body[:count])
            self.wfile.flush()
            if mode == "stall":
                deadline = time.time() + STALL_LIMIT_SECONDS
                while time.time() < deadline:
                    time.sleep(0.1)
            return
        # Several writes, so that the client sees several chunks.
        for i in range(0, len(body), 16384):
            self.wfile.write(body[i:i + 16384])
            self.wfile.flush()


def main():
    os.makedirs(FILES, exist_ok=True)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    print(server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
