// A seeded mailbox per player: listed whole, each mail claimed once (a second claim is an error), and the
// claim check over the ids claimed so far.
"use strict";
module.exports = (server) => {
  let boxes, claimed, echoes;
  server.onReset(() => {
    boxes = new Map();  // player id -> [Mail objects]
    claimed = new Map();  // player id -> Set of mail ids
    echoes = [];  // ids the next claims answer instead of claiming
  });
  // The echoes are a test's script for the next claims and are not kept.
  server.keep(() => ({ boxes, claimed }), (v) => ({ boxes, claimed } = v));
  server.dump((id) => ({ mails: boxes.get(id) || [], claimed: [...(claimed.get(id) || [])] }));
  const claimedOf = (id) => {
    if (!claimed.has(id)) claimed.set(id, new Set());
    return claimed.get(id);
  };

  server.handle("CListMail", ({ player }) => ({
    reply: { mails: (boxes.get(player.id) || []).filter((m) => !claimedOf(player.id).has(m.mail_id)), server_time: String(server.now()) },
  }));
  server.handle("CClaimMail", ({ player, request }) => {
    const id = request.mail_id || "";
    if (echoes.length) return { reply: { mail_id: echoes.shift() } };
    if (claimedOf(player.id).has(id)) return { errno: 139, errmsg: "mail already claimed" };
    if (!(boxes.get(player.id) || []).some((m) => m.mail_id === id)) return { errno: 139, errmsg: "no such mail" };
    claimedOf(player.id).add(id);
    return { reply: { mail_id: id } };
  });
  server.handle("CCheckClaimMails", ({ player, request }) => {
    const result = {};
    for (const id of request.mail_ids || []) result[id] = claimedOf(player.id).has(id);
    return { reply: { check_result: result } };
  });

  // The player's mailbox {id, mails: [Mail as JSON]}; claimed: the ids the server records as claimed; echo:
  // the id the next claim answers with, claiming nothing.
  server.op("mailbox", (c) => {
    if (c.mails !== undefined) boxes.set(c.id, c.mails);
    if (c.echo !== undefined) echoes.push(c.echo);
    for (const m of c.claimed || []) claimedOf(c.id).add(m);
    return { claimed: [...claimedOf(c.id)] };
  });
};
