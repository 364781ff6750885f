#!/usr/bin/python3
"""Listens on loopback for whatever a preview page might send out: TCP (HTTP, WebSocket, TURN over
TCP) and UDP (STUN, TURN, QUIC) on one port number, answering STUN binding requests as a STUN
server would and TURN allocations with a challenge, so that a page's WebRTC has a reason to go on.

Prints the port, then one line per connection ("tcp") and per datagram ("udp"), flushed at once;
ends when its standard input closes."""

import os
import socket
import struct
import sys
import threading

MAGIC = 0x2112A442


def stun_answer(data, peer):
    """A binding success with the peer's address, an allocate error 401 with realm and nonce."""
    if len(data) < 20:
        return None
    kind, _length, magic = struct.unpack("!HHI", data[:8])
    if magic != MAGIC:
        return None
    transaction = data[8:20]
    if kind == 0x0001:
        host, port = peer[0], peer[1]
        address = struct.unpack("!I", socket.inet_aton(host))[0] ^ MAGIC
        value = struct.pack("!BBHI", 0, 1, port ^ (MAGIC >> 16), address)
        attributes = struct.pack("!HH", 0x0020, len(value)) + value
        return struct.pack("!HHI", 0x0101, len(attributes), MAGIC) + transaction + attributes
    if kind == 0x0003:
        def attribute(code, value):
            padded = value + b"\0" * (-len(value) % 4)
            return struct.pack("!HH", code, len(value)) + padded
        error = struct.pack("!HBB", 0, 4, 1) + b"Unauthorized"
        attributes = attribute(0x0009, error) + attribute(0x0014, b"quorta") + attribute(0x0015, b"n0nce")
        return struct.pack("!HHI", 0x0113, len(attributes), MAGIC) + transaction + attributes
    return None


def main():
    lock = threading.Lock()

    def tell(line):
        with lock:
            sys.stdout.write(line + "\n")
            sys.stdout.flush()

    # One port number for both, so that a page names one address for every kind.
    while True:
        udp = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        udp.bind(("127.0.0.1", 0))
        port = udp.getsockname()[1]
        tcp = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        tcp.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        try:
            tcp.bind(("127.0.0.1", port))
            break
        except OSError:
            udp.close()
            tcp.close()
    tcp.listen(64)
    tell(str(port))

    def serve_udp():
        while True:
            data, peer = udp.recvfrom(65536)
            tell("udp")
            answer = stun_answer(data, peer)
            if answer:
                udp.sendto(answer, peer)

    def serve_tcp():
        while True:
            connection, _peer = tcp.accept()
            tell("tcp")
            try:
                connection.settimeout(1)
                connection.recv(65536)
                connection.sendall(b"HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n"
                                   b"Access-Control-Allow-Origin: *\r\n\r\nvom Netz")
            except OSError:
                pass
            connection.close()

    for serve in (serve_udp, serve_tcp):
        threading.Thread(target=serve, daemon=True).start()
    sys.stdin.read()
    os._exit(0)


if __name__ == "__main__":
    main()
