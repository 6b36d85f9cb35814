#!/usr/bin/env python3
"""Fixed answers on 127.0.0.1 for the HTTP client tests.

Usage: answer_server.py http | https CERT KEY | silent
Prints the port it listens on, then serves until it is terminated.
"""
import http.server
import socket
import ssl
import sys
import time


class Answers(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        if self.path == "/download/QuillaneVer.txt":
            self.answer(200, b"18")
        elif self.path == "/ver17":
            self.answer(200, b"17")
        elif self.path == "/ver18crlf":
            self.answer(200, b"18\r\n")
        elif self.path == "/big":
            self.answer(200, b"x" * (1 << 20))
        elif self.path == "/to-file":
            self.send_response(302)
            self.send_header("Location", "file:///etc/hostname")
            self.send_header("Content-Length", "0")
            self.end_headers()
        else:
            self.answer(404, b"missing")

    def answer(self, status, body):
        self.send_response(status)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *args):
        pass


def main():
    mode = sys.argv[1]
    if mode == "silent":
        # Accepts connections and never answers.
        listener = socket.socket()
        listener.bind(("127.0.0.1", 0))
        listener.listen(8)
        print(listener.getsockname()[1], flush=True)
        while True:
            time.sleep(60)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Answers)
    if mode == "https":
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(sys.argv[2], sys.argv[3])
        server.socket = context.wrap_socket(server.socket, server_side=True)
    print(server.server_address[1], flush=True)
    server.serve_forever()


main()
