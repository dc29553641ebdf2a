// Protocol peers for the interoperability tests: a plain HTTP server with a Socket.IO server on it.
// Prints "port <n>" once listening on 127.0.0.1; exits when its standard input closes.
"use strict";
const http = require("http");
const zlib = require("zlib");
const { Server } = require("socket.io");

const web = http.createServer((req, res) => {
  if (req.url === "/hello") {
    res.writeHead(200, { "Content-Type": "text/plain", "X-Peer": "node" });
    res.end("hello from node");
  } else if (req.url === "/gzip") {
    res.writeHead(200, { "Content-Type": "text/plain", "Content-Encoding": "gzip" });
    res.end(zlib.gzipSync("z".repeat(10000)));
  } else if (!req.url.startsWith("/socket.io/")) {
    res.writeHead(404);
    res.end();
  }
});

// Short pings, so that a test sees several soon; a long timeout, so that a busy machine's late pong drops no one.
const io = new Server(web, { pingInterval: 200, pingTimeout: 10000, transports: ["websocket"] });
const game = io.of("/game");
game.use((socket, next) => {
  if (socket.handshake.auth.token === "t0k") next();
  else next(new Error("bad token"));
});
game.on("connection", (socket) => {
  socket.emit("welcome", { room: socket.handshake.query.room, auth: socket.handshake.auth });
  socket.on("echo", (...args) => {
    const ack = args.pop();
    ack(...args);
  });
  socket.on("bin", (bytes, ack) => {
    ack({ size: bytes.length, back: Buffer.from(bytes).reverse(), nested: { file: bytes } });
  });
  socket.on("ask-me", () => {
    socket.emit("question", "ready?", (answer, bytes) => {
      socket.emit("answered", answer, Buffer.isBuffer(bytes) ? bytes.length : -1);
    });
  });
  socket.on("kick", () => socket.disconnect(true));
  // The pongs the client has answered, each count sent to it once it asks to hear them.
  let pongs = 0, tell = false;
  socket.conn.on("packet", (packet) => {
    if (packet.type !== "pong") return;
    ++pongs;
    if (tell) socket.emit("ponged", pongs);
  });
  socket.on("tell-pongs", () => (tell = true));
});

web.listen(0, "127.0.0.1", () => process.stdout.write("port " + web.address().port + "\n"));
process.stdin.on("end", () => process.exit(0));
process.stdin.resume();
