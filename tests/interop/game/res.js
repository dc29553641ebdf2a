// The resource folder at "/res/": GET and HEAD of its files with Content-Length, an ETag (the file's md5;
// a matching If-None-Match answers 304), Range (206, 416) and scripted faults. The folder is "--res DIR"
// or the op "resFolder"; faults are the op "resFault".
"use strict";
const crypto = require("crypto");
const fs = require("fs");
const path = require("path");

module.exports = (server) => {
  let folder = server.args.res ? path.resolve(server.args.res) : null;
  let faults = [];  // {path, method, fault, bytes, times}
  server.onReset(() => {
    faults = [];
  });
  server.op("resFolder", (c) => ((folder = path.resolve(c.dir)), {}));
  // fault: "404", "500", "ignoreRange" (200, the whole file), "wrongBytes" (same length, other bytes),
  // "cut" (the whole length announced, `bytes` sent, then the connection closed), "stall" (headers and
  // `bytes`, then silence), "noLength" (no Content-Length), "delay" (answered after `ms`); method "GET",
  // "HEAD" or any; times (default 1, 0 = always).
  server.op("resFault", (c) => {
    faults.push({ path: c.path, method: c.method || null, fault: c.fault, bytes: c.bytes || 0, ms: c.ms || 0,
                  times: c.times === undefined ? 1 : c.times });
    return {};
  });

  function takeFault(rel, method) {
    const i = faults.findIndex((f) => f.path === rel && (!f.method || f.method === method));
    if (i < 0) return null;
    const f = faults[i];
    if (f.times > 0 && --f.times === 0) faults.splice(i, 1);
    return f.fault === undefined ? null : f;
  }

  server.plain("/res/", (req, res, record) => {
    let rel = "";
    try {
      rel = decodeURIComponent(req.url.slice("/res/".length).split("?")[0]);
    } catch (e) {
      rel = "";
    }
    const fault = takeFault(rel, req.method);
    if (fault && fault.fault === "delay") setTimeout(() => serve(req, res, record, rel, null), fault.ms);
    else serve(req, res, record, rel, fault);
  });

  function serve(req, res, record, rel, fault) {
    const file = folder && path.resolve(folder, rel);
    let body = null;
    if (file && rel && !rel.includes("\0") && file.startsWith(folder + path.sep)) {
      try {
        if (fs.statSync(file).isFile()) body = fs.readFileSync(file);
      } catch (e) {
        body = null;
      }
    }
    record.resFault = fault ? fault.fault : null;
    if (!body || (fault && fault.fault === "404")) {
      res.writeHead(404, { "content-length": "0" });
      return res.end();
    }
    if (fault && fault.fault === "500") {
      res.writeHead(500, { "content-length": "0" });
      return res.end();
    }
    const total = body.length;
    const etag = '"' + crypto.createHash("md5").update(body).digest("hex") + '"';
    if (fault && fault.fault === "wrongBytes") body = Buffer.from(body.map((b) => b ^ 0x5a));
    const noLength = fault && fault.fault === "noLength";
    if (req.method === "HEAD") {
      const headers = { "content-type": "application/octet-stream", "accept-ranges": "bytes", etag };
      if (!noLength) headers["content-length"] = String(total);
      else headers["transfer-encoding"] = "chunked";
      res.writeHead(200, headers);
      return res.end();
    }
    if (!fault && !req.headers["range"] && req.headers["if-none-match"] === etag) {
      record.notModified = true;
      res.writeHead(304, { etag });
      return res.end();
    }
    let status = 200;
    let start = 0;
    let end = total - 1;
    const range = /^bytes=(\d+)-(\d*)$/.exec(req.headers["range"] || "");
    if (range && !(fault && fault.fault === "ignoreRange")) {
      start = Number(range[1]);
      if (range[2] !== "") end = Math.min(Number(range[2]), total - 1);
      if (start >= total || start > end) {
        res.writeHead(416, { "content-range": "bytes */" + total, "content-length": "0" });
        return res.end();
      }
      status = 206;
    }
    const part = body.subarray(start, end + 1);
    const headers = { "content-type": "application/octet-stream", "accept-ranges": "bytes" };
    if (status === 206) headers["content-range"] = "bytes " + start + "-" + end + "/" + total;
    else headers["etag"] = etag;
    if (!noLength) headers["content-length"] = String(part.length);
    res.writeHead(status, headers);
    if (fault && fault.fault === "cut") {
      res.write(part.subarray(0, Math.min(fault.bytes, part.length)), () => setTimeout(() => req.socket.destroy(), 20));
      return;
    }
    if (fault && fault.fault === "stall") {
      res.write(part.subarray(0, Math.min(fault.bytes, part.length)));
      return;  // the client's time-out ends it
    }
    res.end(part);
  }
};
