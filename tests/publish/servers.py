#!/usr/bin/python3
"""Starts the servers an upload test talks to, on loopback ports of their own, runs the test,
and stops and removes them at the end.

--sshd: OpenSSH's sshd in a mount namespace of its own, where copies of /etc/passwd, /etc/shadow
and /etc/group with a test account are bound over the real ones (and a folder over /run for its
privilege separation): the account exists only for that sshd, nothing under /etc changes, and
nothing is left when the namespace ends with sshd. Password and key log-in; the host key is made
here. A proxy in front of it cuts the first connection after a number of bytes.
--ftps: vsftpd in such a namespace too, with explicit TLS and a self-signed certificate made here.

The password is handed to the test in the environment only, never on a command line; the test's
output and the files under its home, profile and state folders are searched for it afterwards.
"""
import os
import secrets
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time

UID = 60123


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def wait_port(port, proc, seconds=10):
    end = time.time() + seconds
    while time.time() < end:
        if proc.poll() is not None:
            raise SystemExit("server ended early")
        try:
            socket.create_connection(("127.0.0.1", port), 0.2).close()
            return
        except OSError:
            time.sleep(0.05)
    raise SystemExit("server did not listen")


def make_account(tmp, password):
    """Copies of the account files with the test account, to bind over the real ones."""
    home = os.path.join(tmp, "server-home")
    os.makedirs(home)
    os.chown(home, UID, UID)
    os.chmod(tmp, 0o755)
    hashed = subprocess.run(["openssl", "passwd", "-6", "-stdin"], input=password.encode(),
                            capture_output=True, check=True).stdout.decode().strip()
    for name, line in (("passwd", f"quortatest:x:{UID}:{UID}::{home}:/bin/sh"),
                       ("shadow", f"quortatest:{hashed}:19000:0:99999:7:::"),
                       ("group", f"quortatest:x:{UID}:")):
        with open(f"/etc/{name}") as src:
            text = src.read()
        path = os.path.join(tmp, name)
        with open(path, "w") as out:
            out.write(text.rstrip("\n") + "\n" + line + "\n")
        os.chmod(path, 0o640 if name == "shadow" else 0o644)
    run = os.path.join(tmp, "run")
    os.makedirs(os.path.join(run, "sshd"))
    os.chmod(os.path.join(run, "sshd"), 0o755)
    return home


def in_namespace(tmp, command, log_name, setup=""):
    """Runs a server where /etc's account files are the copies with the test account."""
    binds = " && ".join(f"mount --bind {tmp}/{n} /etc/{n}" for n in ("passwd", "shadow", "group"))
    script = f"{binds} && mount --bind {tmp}/run /run && {setup + ' && ' if setup else ''}exec {command}"
    log = open(os.path.join(tmp, log_name), "w")
    return subprocess.Popen(["unshare", "-m", "--propagation", "private", "sh", "-c", script],
                            stdout=log, stderr=log)


def start_sshd(tmp, home):
    os.makedirs(os.path.join(home, ".ssh"))
    for key in ("hostkey", "clientkey"):
        subprocess.run(["ssh-keygen", "-q", "-t", "ed25519", "-N", "", "-f", os.path.join(tmp, key)], check=True)
    shutil.copy(os.path.join(tmp, "clientkey.pub"), os.path.join(home, ".ssh", "authorized_keys"))
    for root, dirs, files in os.walk(home):
        for name in dirs + files:
            os.chown(os.path.join(root, name), UID, UID)
    port = free_port()
    config = os.path.join(tmp, "sshd_config")
    with open(config, "w") as out:
        out.write(f"""Port {port}
ListenAddress 127.0.0.1
HostKey {tmp}/hostkey
PidFile {tmp}/sshd.pid
UsePAM no
PasswordAuthentication yes
KbdInteractiveAuthentication no
PubkeyAuthentication yes
AuthorizedKeysFile {home}/.ssh/authorized_keys
StrictModes no
AllowUsers quortatest
MaxStartups 100
MaxSessions 100
Subsystem sftp internal-sftp
""")
    # A full web space: a folder that is a small file system of its own, seen only by this sshd.
    full = os.path.join(home, "voll")
    os.makedirs(full)
    setup = f"mount -t tmpfs -o size=64k,mode=0755 quorta-voll {full} && chown {UID}:{UID} {full}"
    proc = in_namespace(tmp, f"/usr/sbin/sshd -D -e -f {config}", "sshd.log", setup)
    wait_port(port, proc)
    with open(os.path.join(tmp, "hostkey.pub")) as f:
        hostkey = f.read().strip()
    fingerprint = subprocess.run(["ssh-keygen", "-lf", os.path.join(tmp, "hostkey.pub")], capture_output=True,
                                 check=True, text=True).stdout.split()[1]
    return proc, port, home, hostkey, fingerprint


class CuttingProxy(threading.Thread):
    """Forwards to a port; the first connection is cut after so many bytes towards the server."""

    def __init__(self, target, cut_after):
        super().__init__(daemon=True)
        self.target = target
        self.cut_after = cut_after
        self.listener = socket.socket()
        self.listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        self.listener.bind(("127.0.0.1", 0))
        self.listener.listen(8)
        self.port = self.listener.getsockname()[1]
        self.first = True

    def run(self):
        while True:
            try:
                client, _ = self.listener.accept()
            except OSError:
                return
            cut = self.cut_after if self.first else None
            self.first = False
            server = socket.create_connection(("127.0.0.1", self.target))
            threading.Thread(target=self.pump, args=(client, server, cut), daemon=True).start()
            threading.Thread(target=self.pump, args=(server, client, None), daemon=True).start()

    @staticmethod
    def pump(src, dst, cut):
        sent = 0
        try:
            while True:
                data = src.recv(65536)
                if not data:
                    break
                if cut is not None and sent + len(data) > cut:
                    break
                dst.sendall(data)
                sent += len(data)
        except OSError:
            pass
        for s in (src, dst):
            try:
                s.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass
            s.close()


def start_ftps(tmp):
    """vsftpd with explicit TLS (required for log-in and data) and a self-signed certificate."""
    root = os.path.join(tmp, "ftp-root")
    empty = os.path.join(tmp, "ftp-empty")
    os.makedirs(root)
    os.makedirs(empty)
    os.chown(root, UID, UID)
    subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2",
                    "-subj", "/CN=127.0.0.1", "-keyout", os.path.join(tmp, "ftps.key"),
                    "-out", os.path.join(tmp, "ftps.crt")], check=True, capture_output=True)
    fingerprint = subprocess.run(["openssl", "x509", "-noout", "-fingerprint", "-sha256", "-in",
                                  os.path.join(tmp, "ftps.crt")], capture_output=True, check=True,
                                 text=True).stdout.strip().split("=", 1)[1]
    port = free_port()
    config = os.path.join(tmp, "vsftpd.conf")
    with open(config, "w") as out:
        out.write(f"""listen=YES
listen_ipv6=NO
listen_address=127.0.0.1
listen_port={port}
anonymous_enable=NO
local_enable=YES
write_enable=YES
local_umask=022
local_root={root}
secure_chroot_dir={empty}
pam_service_name=vsftpd
userlist_enable=NO
seccomp_sandbox=NO
ssl_enable=YES
force_local_logins_ssl=YES
force_local_data_ssl=YES
rsa_cert_file={tmp}/ftps.crt
rsa_private_key_file={tmp}/ftps.key
pasv_enable=YES
pasv_address=127.0.0.1
xferlog_enable=NO
vsftpd_log_file={tmp}/vsftpd-xfer.log
""")
    os.chmod(config, 0o600)
    proc = in_namespace(tmp, f"/usr/sbin/vsftpd {config}", "ftps.log")
    wait_port(port, proc)
    return proc, port, root, fingerprint


def main():
    args = sys.argv[1:]
    split = args.index("--")
    wants, command = args[:split], args[split + 1:]
    tmp = tempfile.mkdtemp(prefix="quorta-publish-")
    password = "Pw-" + secrets.token_hex(12)
    env = dict(os.environ)
    for sub in ("home", "config", "state"):
        os.makedirs(os.path.join(tmp, sub))
    env.update(HOME=os.path.join(tmp, "home"), XDG_CONFIG_HOME=os.path.join(tmp, "config"),
               XDG_STATE_HOME=os.path.join(tmp, "state"), QUORTA_TEST_PASSWORD=password)
    procs = []
    proxy = None
    try:
        home = make_account(tmp, password)
        if "--sshd" in wants:
            proc, port, home, hostkey, fingerprint = start_sshd(tmp, home)
            procs.append(proc)
            proxy = CuttingProxy(port, 3_000_000)
            proxy.start()
            env.update(QUORTA_TEST_SSH_PORT=str(port), QUORTA_TEST_SSH_HOME=home,
                       QUORTA_TEST_SSH_KEY=os.path.join(tmp, "clientkey"), QUORTA_TEST_SSH_HOSTKEY=hostkey,
                       QUORTA_TEST_SSH_FINGERPRINT=fingerprint,
                       QUORTA_TEST_SSH_PROXY_PORT=str(proxy.port))
        if "--ftps" in wants:
            proc, port, root, fingerprint = start_ftps(tmp)
            procs.append(proc)
            env.update(QUORTA_TEST_FTPS_PORT=str(port), QUORTA_TEST_FTPS_ROOT=root,
                       QUORTA_TEST_FTPS_FINGERPRINT=fingerprint)
        # A server that takes the connection and never says a word.
        silent = socket.socket()
        silent.bind(("127.0.0.1", 0))
        silent.listen(4)
        env.update(QUORTA_TEST_SILENT_PORT=str(silent.getsockname()[1]))
        result = subprocess.run(command, env=env, capture_output=True)
        silent.close()
        output = result.stdout + result.stderr
        leaked = password.encode() in output
        sys.stdout.write(output.replace(password.encode(), b"<Passwort>").decode(errors="replace"))
        for sub in ("home", "config", "state"):
            for root, _, files in os.walk(os.path.join(tmp, sub)):
                for name in files:
                    path = os.path.join(root, name)
                    with open(path, "rb") as f:
                        if password.encode() in f.read():
                            print(f"the password is in {os.path.relpath(path, tmp)}")
                            leaked = True
        if leaked:
            print("the password leaked")
            return 1
        return result.returncode
    finally:
        if proxy:
            proxy.listener.close()
        for proc in procs:
            proc.send_signal(signal.SIGTERM)
            try:
                proc.wait(5)
            except subprocess.TimeoutExpired:
                proc.kill()
                proc.wait()
        shutil.rmtree(tmp, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
