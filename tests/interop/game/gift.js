// Gifts between players by Facebook id: sent and asked gifts kept per receiver, listed, claimed once and
// replied to. A player's Facebook id is its bound account's, else the one the "facebookId" op gives it.
"use strict";
module.exports = (server) => {
  let gifts, serial, facebookIds;
  server.onReset(() => {
    gifts = [];  // {gift_id, sender_facebook_id, receiver_facebook_id, gift_status}
    serial = 0;
    facebookIds = new Map();  // player id -> facebook id
  });
  server.keep(() => ({ gifts, serial, facebookIds }), (v) => ({ gifts, serial, facebookIds } = v));
  server.dump((id) => {
    const p = server.state.players.get(id);
    const me = p ? facebookOf(p) : "";
    return me ? gifts.filter((g) => g.sender_facebook_id === me || g.receiver_facebook_id === me) : [];
  });
  const facebookOf = (player) => (player.facebook ? player.facebook.id : facebookIds.get(player.id) || "");
  const give = (player, request, status) => {
    const from = facebookOf(player);
    if (!from) return { errno: 2, errmsg: "no facebook id" };
    for (const to of request.target_facebook_ids || [])
      gifts.push({ gift_id: "gift-" + ++serial, sender_facebook_id: from, receiver_facebook_id: to, gift_status: status,
                   gift_info: request.gift_info ? {} : undefined });
    return { reply: {} };
  };
  const answer = (player, request, from, to) => {
    const me = facebookOf(player);
    const done = [];
    for (const id of request.gift_ids || []) {
      const g = gifts.find((q) => q.gift_id === id && q.receiver_facebook_id === me && q.gift_status === from);
      if (!g) continue;
      g.gift_status = to;
      done.push(id);
    }
    return { reply: { gift_ids: done } };
  };

  server.handle("CListGifts", ({ player }) => ({
    reply: { gifts: gifts.filter((g) => g.receiver_facebook_id === facebookOf(player) && (g.gift_status === "SENT" || g.gift_status === "ASKED")) },
  }));
  server.handle("CSendGifts", ({ player, request }) => give(player, request, "SENT"));
  server.handle("CAskGifts", ({ player, request }) => give(player, request, "ASKED"));
  server.handle("CClaimGifts", ({ player, request }) => answer(player, request, "SENT", "CLAIMED"));
  server.handle("CReplyGifts", ({ player, request }) => answer(player, request, "ASKED", "HELPED"));

  server.op("facebookId", (c) => (facebookIds.set(c.id, c.facebookId), {}));
  server.op("gifts", () => ({ gifts }));
};
