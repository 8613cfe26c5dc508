"""A mail server for tests: it listens on a free loopback port, prints the port, and keeps every
message it takes in a folder, as NNN.eml with its envelope in NNN.env.

    smtp_sink.py FOLDER plain|tls|starttls|login [CERTIFICATE KEY]

"tls" is encrypted from the first byte; "starttls" refuses to take mail before the connection is
encrypted; "login" also requires the user "clerk" with the password "secreto".
"""
import asyncio
import os
import socket
import ssl
import sys

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword


class Keeper:
    def __init__(self, folder):
        self.folder = folder
        self.count = 0

    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        name = os.path.join(self.folder, f"{self.count:03d}")
        with open(name + ".env", "w", encoding="utf-8") as env:
            env.write(envelope.mail_from + "\n" + "\n".join(envelope.rcpt_tos) + "\n")
        with open(name + ".eml.part", "wb") as eml:
            eml.write(envelope.original_content)
        os.rename(name + ".eml.part", name + ".eml")
        return "250 Message accepted for delivery"


def check_login(server, session, envelope, mechanism, auth_data):
    ok = isinstance(auth_data, LoginPassword) and auth_data.login == b"clerk" and auth_data.password == b"secreto"
    return AuthResult(success=ok, handled=False)  # the server answers 235 or 535 itself


def main():
    folder, mode = sys.argv[1], sys.argv[2]
    options, context = {}, None
    if mode != "plain":
        context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        context.load_cert_chain(sys.argv[3], sys.argv[4])
    if mode in ("starttls", "login"):
        options.update(tls_context=context, require_starttls=True)
    if mode == "login":
        options.update(authenticator=check_login, auth_required=True, auth_require_tls=True)
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.bind(("127.0.0.1", 0))
    listener.listen()
    loop = asyncio.new_event_loop()
    asyncio.set_event_loop(loop)
    keeper = Keeper(folder)
    implicit = context if mode == "tls" else None
    loop.run_until_complete(loop.create_server(lambda: SMTP(keeper, **options), sock=listener, ssl=implicit))
    print(listener.getsockname()[1], flush=True)
    loop.run_forever()


if __name__ == "__main__":
    main()
