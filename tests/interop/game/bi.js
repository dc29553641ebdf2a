// The analytics upload "/bi": every envelope of a batch decoded by its payload_type with this module's own
// reading of the schema files, and kept for the test ("bi" reads them back, "biClear" forgets them).
"use strict";
const path = require("path");
const protobuf = require("protobufjs");

module.exports = (server) => {
  const srcDir = path.resolve(__dirname, "../../../src");
  const root = new protobuf.Root();
  root.resolvePath = (origin, target) => (path.isAbsolute(target) ? target : path.join(srcDir, target));
  root.loadSync(["network/proto/bi.proto", "network/proto/halvory_bi.proto"].map((f) => path.join(srcDir, f)),
                { keepCase: true });
  root.resolveAll();
  const payloads = {
    BiEventCommon: root.lookupType("QuenlowSDK.Network.API.Protocol.BiEventCommon"),
    BiEventHalvory: root.lookupType("halvory_bi.BiEventHalvory"),
  };
  const asObject = { longs: String, enums: String, bytes: String, defaults: false, arrays: true, objects: true };

  let batches = [];  // {sent_at, count, record}, in arrival order; a scripted errno lands in the record later
  let events = [];  // {batch, payload_type, common, payload}
  server.onReset(() => {
    batches = [];
    events = [];
  });

  server.keep(
    () => ({ batches: batches.map((b) => ({ sent_at: b.sent_at, count: b.count, record: { errno: b.record.errno } })), events }),
    (v) => ({ batches, events } = v)
  );
  server.dump((id) => ({
    events: events.filter((e) => batches[e.batch].record.errno === 0 && e.common && String(e.common.player_id) === id).length,
  }));

  server.handle("CSendEvents", ({ request, record }) => {
    const list = request.bi_events || [];
    const decoded = [];
    for (let i = 0; i < list.length; i++) {
      const e = list[i];
      const type = payloads[e.payload_type];
      if (!type) return { errno: 2, errmsg: "event " + i + ": unknown payload_type " + JSON.stringify(e.payload_type) };
      let payload;
      try {
        payload = type.toObject(type.decode(Buffer.from(e.payload || "", "base64")), asObject);
      } catch (err) {
        return { errno: 2, errmsg: "event " + i + ": " + e.payload_type + " does not decode: " + err.message };
      }
      decoded.push({ batch: batches.length, payload_type: e.payload_type, common: e.common || null, payload });
    }
    batches.push({ sent_at: request.sent_at || "0", count: list.length, record });
    events = events.concat(decoded);
    return { reply: {} };
  });

  server.op("bi", () => {
    const accepted = (i) => batches[i].record.errno === 0;
    return {
      batches: batches.map((b) => ({ sent_at: b.sent_at, count: b.count, errno: b.record.errno })),
      events: events.filter((e) => accepted(e.batch)),
    };
  });
  server.op("biClear", () => ((batches = []), (events = []), {}));
};
