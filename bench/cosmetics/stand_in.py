# The cosmetics service as the window benchmarks meet it: the catalogue, item
# textures and an unsigned session, over TLS on a port of its own (written to
# {home}/port), with every request logged to {home}/service.log.
import http.server, json, ssl, sys
home = sys.argv[1]
class Service(http.server.BaseHTTPRequestHandler):
    # What the launcher asked, for a run that goes wrong.
    def log_message(self, *args): open(f"{home}/service.log", "a").write(self.requestline + "\n")
    def reply(self, status, body):
        data = body.encode() if isinstance(body, str) else body
        self.send_response(status)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)
    def do_GET(self):
        path = self.path.split("?")[0]
        if path == "/v1/catalogue": return self.reply(200, open(f"{home}/catalogue.json", "rb").read())
        if path == "/v1/shop": return self.reply(200, json.dumps({"state": "closed", "items": [], "open": False}))
        if path.startswith("/v1/items/"):
            try: return self.reply(200, open(f"{home}/items/{path[10:]}", "rb").read())
            except OSError: pass
        self.reply(404, '{"error":"item"}')
    def do_POST(self):
        self.rfile.read(int(self.headers.get("Content-Length") or 0))
        if self.path == "/v1/auth/start": return self.reply(200, '{"server_id":"srv1"}')
        self.reply(401, '{"error":"session"}')
server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Service)
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(f"{home}/cert.pem", f"{home}/key.pem")
server.socket = context.wrap_socket(server.socket, server_side=True)
open(f"{home}/port", "w").write(str(server.server_address[1]))
server.serve_forever()
