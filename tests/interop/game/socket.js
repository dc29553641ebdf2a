// The two socket channels on the web server's port: the API channel ("/socket.io/") and the notification
// channel ("/api/notification/socket.io/"). Commands are events named after their request type with
// (RC4 body, gzipped) and are acknowledged with (errno, errmsg, RC4 reply body, gzipped); pushes are
// "/push" (type name, RC4 body). Each connection's query is recorded in its order, with its pings and events.
"use strict";
const zlib = require("zlib");
const { Server } = require("socket.io");

const kPaths = { api: "/socket.io/", notification: "/api/notification/socket.io/" };

module.exports = (server) => {
  const ios = {};
  let connections = [];  // {channel, query: [[name, value]...], accepted, open, pings, events}
  let scripts = [];  // faults for the next acknowledgements of an event
  let refuse = {};  // channel -> refuse new connections
  server.onReset(() => {
    connections = [];
    scripts = [];
    refuse = {};
    for (const io of Object.values(ios)) io.disconnectSockets(true);
  });

  function takeScript(event) {
    const i = scripts.findIndex((s) => s.event === event);
    if (i < 0) return {};
    const s = scripts[i];
    if (s.times > 0 && --s.times === 0) scripts.splice(i, 1);
    return s;
  }

  function command(conn, event, args, ack) {
    const record = { event, gzip: args[1] === true, acked: false };
    conn.events.push(record);
    let script = takeScript(event);
    if (script.silent || typeof ack !== "function") return;
    if (script.errno === undefined && server.randomFault()) {
      record.randomFault = true;
      script = { errno: server.state.faults.errno !== undefined ? server.state.faults.errno : 2, errmsg: "random fault", skip: true };
    }
    let outcome = { errno: 0, errmsg: "", reply: {} };
    try {
      let body = Buffer.isBuffer(args[0]) ? server.rc4(args[0]) : Buffer.alloc(0);
      if (record.gzip) body = zlib.gunzipSync(body);
      record.plainBytes = body.length;
      const reqType = server.messageType(event);
      if (!reqType) throw new Error("no message type " + event);
      record.request = reqType.toObject(reqType.decode(body), { longs: String, bytes: String, defaults: false });
      const row = server.routes[event];
      const auth = row && row.ignoreAuth ? {} : server.authenticate(conn.token);
      if (auth.errno) outcome = { errno: auth.errno, errmsg: auth.errmsg, reply: {} };
      else if (script.skip) outcome = { errno: 0, errmsg: "", reply: {} };
      else if (server.handler(event))
        outcome = Object.assign(outcome, server.handler(event)({ name: event, request: record.request, player: auth.player, record }));
    } catch (e) {
      outcome = { errno: 2, errmsg: String(e.message || e), reply: {} };
    }
    if (script.errno !== undefined) outcome.errno = script.errno;
    if (script.errmsg !== undefined) outcome.errmsg = script.errmsg;
    const replyType = server.messageType("S" + event.slice(1));
    let body = replyType ? Buffer.from(replyType.encode(replyType.fromObject(outcome.reply || {})).finish()) : Buffer.alloc(0);
    if (script.hex !== undefined) body = Buffer.from(script.hex, "hex");
    let gzipped = false;
    if (script.gzip || body.length > 1024) {
      body = zlib.gzipSync(body);
      gzipped = true;
    }
    record.errno = outcome.errno;
    server.flush();
    server.logLine("socket " + conn.channel + " " + event + " errno " + outcome.errno + (record.randomFault ? " random fault" : ""));
    const ackArgs = [outcome.errno, outcome.errmsg, server.rc4(body)];
    if (!script.threeArgs) ackArgs.push(gzipped);
    const send = () => {
      record.acked = true;
      ack(...ackArgs);
    };
    if (server.state.faults.delay) setTimeout(send, server.state.faults.delay);
    else send();
  }

  server.attach((web) => {
    for (const [channel, path] of Object.entries(kPaths)) {
      const io = new Server(web, { path, transports: ["websocket"], serveClient: false, destroyUpgrade: false });
      ios[channel] = io;
      io.use((socket, next) => {
        const url = new URL(socket.request.url, "http://localhost");
        const conn = { channel, query: [...url.searchParams.entries()], accepted: !refuse[channel], open: false, pings: 0, events: [] };
        connections.push(conn);
        socket.data.conn = conn;
        if (refuse[channel]) next(new Error("refused"));
        else next();
      });
      io.on("connection", (socket) => {
        const conn = socket.data.conn;
        conn.open = true;
        conn.token = socket.handshake.query["x-token"];
        socket.on("disconnect", () => (conn.open = false));
        if (server.state.faults.socketCut) {
          // Once the client has its connect packet: the head of a frame that never ends, then the cut.
          conn.cut = true;
          setTimeout(() => {
            const raw = socket.request.socket;
            raw.write(Buffer.from([0x82, 0x7e, 0x10, 0x00, 0x45]));
            raw.destroy();
          }, 10);
        }
        socket.onAny((event, ...args) => {
          if (event === "/ping") {
            conn.pings += 1;
            return;
          }
          const ack = typeof args[args.length - 1] === "function" ? args.pop() : null;
          command(conn, event, args, ack);
        });
      });
    }
  });

  // {channel, type, hex (plain body; none: no attachment), count}: pushed to every open socket of the channel.
  server.op("socketPush", (c) => {
    const io = ios[c.channel || "api"];
    const body = c.hex === undefined ? null : server.rc4(Buffer.from(c.hex, "hex"));
    let sockets = 0;
    for (const socket of io.of("/").sockets.values()) {
      sockets += 1;
      for (let i = 0; i < (c.count || 1); i++) {
        if (c.noArgs) socket.emit("/push");
        else if (body === null) socket.emit("/push", c.type);
        else socket.emit("/push", c.type, body);
      }
    }
    return { sockets };
  });
  // {event, errno, errmsg, hex, gzip, threeArgs, silent, times (default 1, 0 for all)}.
  server.op("socketScript", (c) => (scripts.push(Object.assign({ times: 1 }, c)), {}));
  server.op("socketConnections", () => ({ connections }));
  server.op("socketDrop", (c) => (ios[c.channel || "api"].disconnectSockets(true), {}));
  server.op("socketRefuse", (c) => ((refuse[c.channel || "api"] = c.on !== false), {}));
};
