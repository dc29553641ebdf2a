// Uploaded files, kept by size and type; the reply names each by a fresh address.
"use strict";
module.exports = (server) => {
  let uploads;
  server.onReset(() => (uploads = []));
  server.keep(() => ({ uploads }), (v) => ({ uploads } = v));
  server.handle("CUploadFile", ({ player, request }) => {
    const file = request.file || {};
    const size = file.file_data ? Buffer.from(file.file_data, "base64").length : 0;
    uploads.push({ player: player.id, type: file.file_type || "", size });
    return { reply: { file_rul: "upload/" + uploads.length } };
  });
  server.op("uploads", () => ({ uploads }));
};
