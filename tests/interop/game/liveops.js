// Live operations answered from the fixture files of ../fixtures: the activity lists (times given relative to
// the server clock when the first list was served, custom elements reporting the user data the request sent for their type), bundle
// activities, the shop, segmented configuration by module and group, test groups and ad mediation.
// The op "liveops" {file, name} answers a route family from another fixture file of that folder.
"use strict";
const fs = require("fs");
const path = require("path");

const fixtureDir = path.join(__dirname, "..", "fixtures");
const kDefaults = {
  activities: "activities.json",
  bundles: "bundles.json",
  shop: "shop.json",
  segmentation: "segmentation.json",
  abtest: "abtest.json",
  adMediation: "ad_mediation.json",
};

module.exports = (server) => {
  // anchor: the server clock the fixtures' relative times count from, taken at the first list served and
  // kept with the data folder, so an activity keeps its start across the client's restarts as a real one does.
  let files, campaign, anchor;
  server.onReset(() => {
    files = Object.assign({}, kDefaults);
    campaign = null;
    anchor = null;
  });
  server.keep(() => ({ files, campaign, anchor }), (v) => {
    ({ files, campaign } = v);
    anchor = v.anchor === undefined ? null : v.anchor;
  });
  const read = (name) => JSON.parse(fs.readFileSync(path.join(fixtureDir, files[name]), "utf8"));
  server.op("liveops", (c) => {
    if (!kDefaults[c.name]) return { error: "no fixture family " + c.name };
    if (!fs.existsSync(path.join(fixtureDir, c.file))) return { error: "no fixture " + c.file };
    files[c.name] = c.file;
    return {};
  });
  // The campaign type code every segmentation reply carries from now on (null: the fixture's).
  server.op("campaign", (c) => ((campaign = c.code === undefined ? null : c.code), {}));

  // "start_in", "end_in", "reward_end_in": ms from the anchor; "start_time" and the others absolute.
  const times = (e) => {
    const out = Object.assign({}, e);
    for (const f of ["start", "end", "reward_end"]) {
      if (e[f + "_in"] === undefined) continue;
      if (anchor === null) anchor = server.now();
      out[f + "_time"] = String(Math.max(0, anchor + e[f + "_in"]));
      delete out[f + "_in"];
    }
    return out;
  };
  server.handle("CGetResActivities", ({ request }) => {
    const asked = request.activity_types || {};
    const out = [];
    for (const e of read("activities").res_activities) {
      const element = times(e);
      if (element.user_data_from_request) {
        delete element.user_data_from_request;
        // A client-defined activity is reported only when the client says it is live.
        if (asked[element.activity_type] === undefined) continue;
        element.user_data = asked[element.activity_type];
      }
      out.push(element);
    }
    return { reply: { activities: out } };
  });
  server.handle("CGetActivities", () => ({ reply: { activities: read("activities").activities.map(times) } }));
  server.handle("CGetActivityTimes", ({ request }) => {
    const wanted = new Set(request.activity_types || []);
    const list = read("activities").activity_times.filter((t) => wanted.has(t.activity_type));
    return { reply: { activities: list.map((t) => times(t)) } };
  });

  const bundles = (key) => () => ({ reply: { bundle_activities: read("bundles")[key].map(times) } });
  server.handle("CGetBundles", bundles("bundles"));
  server.handle("CGetResBundles", bundles("res_bundles"));
  server.handle("CGetNewResBundles", bundles("new_res_bundles"));
  server.handle("CGetShopConfig", () => {
    const shop = read("shop");
    return { reply: { shop_base_configs: shop.shop_base_configs, shop_sale_configs: shop.shop_sale_configs.map(times) } };
  });

  // Each module asked for answers with the group the request names for it, else the one the fixture
  // assigns; a module or group the fixture lacks is left out. A fixture's "extra" modules are answered unasked
  // (segmentation_unknown_module.json names one the client does not know).
  server.handle("CGetSegmentationConfig", ({ request }) => {
    const seg = read("segmentation");
    const reply = { config_data: {}, group_id_data: {}, version_code: {},
                    campaign_type_code: campaign !== null ? campaign : seg.campaign_type_code };
    const byGroup = request.config_group_id || {};
    const keys = (request.config_key || []).concat(Object.keys(seg.extra || {}));
    for (const key of keys) {
      const module = (seg.modules || {})[key] || (seg.extra || {})[key];
      if (!module) continue;
      const group = byGroup[key] !== undefined ? byGroup[key] : module.assign;
      const row = module.groups[String(group)];
      if (!row) continue;
      reply.config_data[key] = row.config;
      reply.group_id_data[key] = group;
      reply.version_code[key] = { android_version: row.android_version, ios_version: row.ios_version };
    }
    return { reply };
  });
  server.handle("CGetABTestConfig", () => ({ reply: { abtest_config: read("abtest").abtest_config } }));
  server.handle("CGetAdMediationConfigs", () => ({ reply: { json: JSON.stringify(read("adMediation")) } }));
};
