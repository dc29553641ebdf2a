// Leaderboards with state: boards by id hold one entry per player, ranked by score (higher first when the
// request's "desc" is true, else lower first; ties by the earlier post); a leaderboard type names its current
// board "<type>-1".
// The friends board holds the entries of players bound to one of the Facebook ids the op "friends" posted
// for the asking player. Quitting a type takes the player's entry off that type's board.
"use strict";

module.exports = (server) => {
  let boards, friends;
  server.onReset(() => {
    boards = new Map();  // board id -> Map(player id -> {score: BigInt, extra, updated_at})
    friends = new Map();  // player id -> Set of Facebook ids
  });
  server.keep(() => ({ boards, friends }), (v) => ({ boards, friends } = v));
  server.dump((id) => {
    const out = {};
    for (const [board, rows] of boards) if (rows.has(id)) out[board] = Object.assign({}, rows.get(id), { score: rows.get(id).score.toString() });
    return out;
  });
  const board = (id) => {
    if (!boards.has(id)) boards.set(id, new Map());
    return boards.get(id);
  };
  const current = (type) => type + "-1";
  const parseScore = (text) => (/^\d{1,19}$/.test(text || "") ? BigInt(text) : null);
  const ranked = (id, desc) => {
    const rows = [...board(id).entries()].map(([player, e]) => Object.assign({ player }, e));
    rows.sort((a, b) => (a.score === b.score ? a.updated_at - b.updated_at : (a.score < b.score) === desc ? 1 : -1));
    return rows.map((r, i) => ({
      leaderboard_entry_id: r.player,
      score: r.score.toString(),
      rank: String(i + 1),
      extra: r.extra || "",
      updated_at: String(r.updated_at),
      leaderboard_id: id,
    }));
  };
  const page = (rows, offset, count) => rows.slice(offset || 0, (offset || 0) + (count || rows.length));
  const meOf = (rows, player) => rows.find((r) => r.leaderboard_entry_id === player.id);
  const info = (id) => ({ leaderboard_id: id, created_at: "1", end_time: "0", update_end_time: "0" });
  const descOf = (request) => request.desc === true;
  const post = (id, player, score, extra) => {
    board(id).set(player.id, { score, extra, updated_at: server.now() });
  };

  server.op("friends", (c) => (friends.set(String(c.id), new Set(c.facebookIds || [])), {}));
  server.op("boards", () => {
    const out = {};
    for (const [id, rows] of boards) out[id] = [...rows.keys()];
    return { boards: out };
  });

  server.handle("CUpdateLeaderboard", ({ request, player }) => {
    const score = parseScore(request.score);
    if (!request.leaderboard_id || score === null) return { errno: 125, errmsg: "bad score " + request.score };
    post(request.leaderboard_id, player, score, request.extra);
    const rows = ranked(request.leaderboard_id, true);  // the standing: high scores first
    return { reply: { me: meOf(rows, player), leaderboard_info: request.leaderboard_id } };
  });
  server.handle("CListLeaderboard", ({ request, player }) => {
    if (!request.leaderboard_id) return { errno: 127, errmsg: "no leaderboard" };
    const rows = ranked(request.leaderboard_id, descOf(request));
    return { reply: { leaderboard_entries: page(rows, request.offset, request.count), me: meOf(rows, player),
                      leaderboard_info: request.leaderboard_id } };
  });
  server.handle("CListLeaderboardFriends", ({ request, player }) => {
    const mine = friends.get(player.id) || new Set();
    const rows = ranked(request.leaderboard_id || "", descOf(request)).filter((r) => {
      const p = server.state.players.get(r.leaderboard_entry_id);
      return p && p.facebook && mine.has(p.facebook.id);
    });
    return { reply: { leaderboard_entries: page(rows, request.offset, request.count) } };
  });
  server.handle("CUpdateMultipleLeaderboards", ({ request, player }) => {
    const list = request.data_list || [];
    for (const d of list)
      if (!d.leaderboard_type || parseScore(d.score) === null) return { errno: 125, errmsg: "bad score " + d.score };
    for (const d of list) post(current(d.leaderboard_type), player, parseScore(d.score), d.extra);
    return { reply: {} };
  });
  server.handle("CListMultipleLeaderboards", ({ request, player }) => {
    const out = {};
    for (const q of request.query_list || []) {
      const id = current(q.leaderboard_type);
      if (q.update_data && parseScore(q.update_data.score) !== null)
        post(id, player, parseScore(q.update_data.score), q.update_data.extra);
      const rows = ranked(id, descOf(q));
      out[q.leaderboard_type] = { leaderboard_entries: page(rows, q.offset, q.count), me: meOf(rows, player),
                                  info: info(id), current_leaderboard_id: id };
    }
    return { reply: { leaderboards: out } };
  });
  server.handle("CGetMultipleLeaderboardsMeInfo", ({ request, player }) => {
    const out = {};
    for (const type of request.leaderboard_type_list || []) {
      const id = current(type);
      const me = meOf(ranked(id, true), player);
      out[type] = me ? { me, leaderboard_info: info(id) } : { leaderboard_info: info(id) };
    }
    return { reply: { info_map: out } };
  });
  server.handle("CQuitMultipleLeaderboards", ({ request, player }) => {
    const assigned = request.assign_leaderboard_ids || {};
    for (const type of request.leaderboard_type_list || []) board(assigned[type] || current(type)).delete(player.id);
    return { reply: {} };
  });
};
