// Engine.IO 4 / Socket.IO 5: open, ping, message and close frames; packets with namespace, ack number and attachments.
#include "engine/platform/net/SocketIoFraming.h"

#include <cctype>

#include "engine/platform/net/WebRequest.h"

namespace engine::websocket {

using nlohmann::json;

namespace {

// Exactly two members are required, so an ordinary object that happens to hold these names among
// others stays plain data. A negative or fractional "num" fails the unsigned test and is treated
// as data too.
bool IsPlaceholder(const json& v) {
  return v.is_object() && v.size() == 2 && v.contains("_placeholder") && v["_placeholder"] == true &&
         v.contains("num") && v["num"].is_number_unsigned();
}

// Visits every value of a document with a list of its own rather than the call stack, so a deep
// document costs heap, not stack; the documents reaching here are depth-checked already.
template <typename Fn>
void EachValue(const json& root, Fn&& visit) {
  // The list holds pointers into the document, so a visitor must not change it. Taking from the
  // back visits later siblings first, so a visitor must not rely on document order either.
  std::vector<const json*> todo{&root};
  while (!todo.empty()) {
    const json* v = todo.back();
    todo.pop_back();
    visit(*v);
    if (v->is_array() || v->is_object())
      for (const auto& item : *v) todo.push_back(&item);
  }
}

// Every placeholder must name an attachment the packet announced.
bool PlaceholdersFit(const json& v, size_t count) {
  // With a count of 2 the numbers 0 and 1 fit. With a count of 0, as for the packet types that
  // carry no attachments, a single placeholder is enough to fail.
  bool fit = true;
  EachValue(v, [&](const json& item) {
    if (IsPlaceholder(item) && item["num"].get<uint64_t>() >= count) fit = false;
  });
  return fit;
}

// The offset where JSON text nests lists and objects deeper than the limit, or npos. A scan over the
// text alone, before any parse: the parser and the library's copies and dumps recurse once per level.
size_t TooDeepAt(std::string_view text, size_t limit) {
  size_t depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (inString) {
      // The character after a backslash is skipped, so an escaped quote does not end the string
      // and brackets inside strings are never counted.
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      // With a limit of 2, "[[[" returns offset 2, the first bracket beyond the limit.
      if (++depth > limit) return i;
    } else if ((c == ']' || c == '}') && depth > 0) {
      // The depth test above keeps a stray closing bracket from wrapping the unsigned counter.
      // Malformed text passes this scan and is left for the parser to reject.
      --depth;
    }
  }
  return std::string_view::npos;
}

std::string Excerpt(std::string_view text) {
  // At most 40 bytes are quoted, with control characters replaced, so an error stays short and on
  // one line whatever the peer sent.
  std::string s(text.substr(0, 40));
  for (char& c : s)
    if (static_cast<unsigned char>(c) < 32) c = '?';
  return s;
}

}  // namespace

std::string Packet::ArgText(size_t i) const {
  if (i >= ArgCount()) return {};
  const json& v = args[i];
  // A JSON null argument gives the text "null", while a missing one gives an empty string.
  return v.is_string() ? v.get<std::string>() : v.dump();
}

bool Packet::ArgBool(size_t i) const { return i < ArgCount() && args[i].is_boolean() && args[i].get<bool>(); }

const std::string& Packet::ArgBinary(size_t i) const {
  static const std::string none;
  // The result refers into this packet's attachments, or to the shared empty string, so it must
  // not be kept longer than the packet.
  const std::string* bytes = i < ArgCount() ? Binary(args[i]) : nullptr;
  return bytes ? *bytes : none;
}

const std::string* Packet::Binary(const json& value) const {
  if (!IsPlaceholder(value)) return nullptr;
  size_t n = value["num"].get<size_t>();
  // The bound is what has been gathered so far, so a placeholder in a packet still waiting for its
  // attachments gives null.
  return n < attachments.size() ? &attachments[n] : nullptr;
}

std::string SocketIoFraming::HandshakeTarget(const std::string& path, const QueryList& query) const {
  std::string target = path.empty() ? "/" : path;
  // A path that already has a query is continued with '&'. Each pair then ends in '&', so the
  // fixed tail can follow directly: "/s" with room=7 gives "/s?room=7&EIO=4&transport=websocket".
  target += target.find('?') == std::string::npos ? '?' : '&';
  for (const auto& [name, value] : query) target += http::WebRequest::EscapeURL(name) + "=" + http::WebRequest::EscapeURL(value) + "&";
  return target + "EIO=4&transport=websocket";
}

void SocketIoFraming::Reset(const std::string& nsp, const json& auth) {
  // Stored with a leading slash, since OnFrame compares it with the received namespace as text:
  // "chat" becomes "/chat" and an empty name becomes "/".
  nsp_ = nsp.empty() || nsp[0] != '/' ? "/" + nsp : nsp;
  auth_ = auth.is_object() ? auth : json();
  pending_.reset();
  opened_ = false;
  silenceLimit_ = std::chrono::milliseconds(0);
}

// Reads the parts in wire order: type, attachment count and '-', namespace and ',',
// acknowledgement number, JSON data. The text comes without the leading '4' of its frame, so
// offsets in errors count from the packet type. Attachments are only announced here; OnFrame
// gathers them.
std::optional<Packet> SocketIoFraming::ParsePacket(std::string_view text, std::string& error) {
  auto refuse = [&](const std::string& why) {
    error = "socket packet refused: " + why + " in \"" + Excerpt(text) + "\"";
    return std::nullopt;
  };
  if (text.empty() || text[0] < '0' || text[0] > '6') return refuse("unknown packet type at offset 0");
  int type = text[0] - '0';
  size_t at = 1;
  Packet p;
  if (type == 5 || type == 6) {
    // At most four digits are taken, so the conversion cannot overflow; a fifth digit stands where
    // '-' is expected and is refused.
    size_t digits = at;
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) && at - digits < 4) ++at;
    if (at == digits || at >= text.size() || text[at] != '-') return refuse("attachment count at offset 1");
    p.expectedAttachments = std::stoul(std::string(text.substr(digits, at - digits)));
    if (p.expectedAttachments > kMaxAttachments) return refuse("too many attachments at offset 1");
    ++at;
  }
  if (at < text.size() && text[at] == '/') {
    // Without a comma the rest of the text is the namespace, leaving neither number nor data.
    size_t comma = text.find(',', at);
    size_t end = comma == std::string_view::npos ? text.size() : comma;
    p.nsp = std::string(text.substr(at, end - at));
    at = comma == std::string_view::npos ? end : comma + 1;
  }
  size_t digits = at;
  while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) {
    // Fifteen digits always fit the 64-bit number, so the conversion below cannot throw for range.
    if (at - digits >= 15) return refuse("acknowledgement number too long at offset " + std::to_string(digits));
    ++at;
  }
  if (at > digits) p.id = std::stoll(std::string(text.substr(digits, at - digits)));
  p.payloadText = std::string(text.substr(at));
  json data;
  // Must come before the parse, which recurses with the nesting.
  if (size_t deep = TooDeepAt(p.payloadText, kMaxDepth); deep != std::string_view::npos)
    return refuse("data nested deeper than " + std::to_string(kMaxDepth) + " levels at offset " + std::to_string(at + deep));
  if (!p.payloadText.empty()) {
    // Parsing without exceptions marks bad text as discarded. An empty payload skips this and
    // leaves the data null.
    data = json::parse(p.payloadText, nullptr, false);
    if (data.is_discarded()) return refuse("data is not JSON at offset " + std::to_string(at));
  }
  switch (type) {
    case 0:
      p.kind = Packet::Kind::Connect;
      if (!data.is_null() && !data.is_object()) return refuse("connect data is not an object");
      break;
    case 1: p.kind = Packet::Kind::Disconnect; break;
    case 2:
    case 5:
      p.kind = Packet::Kind::Event;
      if (!data.is_array() || data.empty() || !data[0].is_string())
        return refuse("event data is not a list starting with a name at offset " + std::to_string(at));
      // The name moves out of the list, so ["news",1] becomes the event "news" with the arguments
      // [1].
      p.event = data[0].get<std::string>();
      data.erase(data.begin());
      break;
    case 3:
    case 6:
      p.kind = Packet::Kind::Ack;
      if (p.id < 0) return refuse("acknowledgement without a number");
      if (!data.is_array()) return refuse("acknowledgement data is not a list at offset " + std::to_string(at));
      break;
    case 4:
      p.kind = Packet::Kind::ConnectError;
      break;
  }
  if (!PlaceholdersFit(data, p.expectedAttachments)) return refuse("placeholder beyond the attachments");
  if (data.is_array()) p.args = std::move(data);
  else if (!data.is_null()) p.args = json::array({std::move(data)});
  return p;
}

void SocketIoFraming::OnFrame(const Frame& frame, Output& out) {
  if (frame.binary) {
    if (!pending_) {
      out.error = "socket packet refused: an attachment of " + std::to_string(frame.data.size()) +
                  " bytes that no packet announced";
      return;
    }
    // Arrival order gives each attachment its index, which is the number its placeholder names.
    pending_->attachments.push_back(frame.data);
    if (pending_->attachments.size() == pending_->expectedAttachments) {
      if (pending_->nsp == nsp_) out.packets.push_back(std::move(*pending_));
      pending_.reset();
    }
    return;
  }
  std::string_view text = frame.data;
  // Attachments must follow their packet without a break, so any text frame here is refused, a
  // ping included.
  if (pending_) {
    out.error = "socket packet refused: a text frame while attachments were due";
    return;
  }
  if (text.empty()) {
    out.error = "socket packet refused: an empty frame";
    return;
  }
  switch (text[0]) {
    case '0': {  // open
      if (opened_) {
        out.error = "socket packet refused: a second open packet on an open connection in \"" + Excerpt(text) + "\"";
        return;
      }
      // Text nested too deep is never parsed; the null put in its place fails the session check
      // below.
      json open = TooDeepAt(text, kMaxDepth) == std::string_view::npos ? json::parse(text.substr(1), nullptr, false)
                                                                       : json(nullptr);
      if (!open.is_object() || !open.contains("sid") || !open["sid"].is_string()) {
        out.error = "socket packet refused: an open packet without a session in \"" + Excerpt(text) + "\"";
        return;
      }
      // The ping times are milliseconds; anything but a number in a day's range refuses the packet, and a
      // missing one is the protocol's default, so that a silent peer always ends the connection.
      int64_t times[2] = {kDefaultPingInterval.count(), kDefaultPingTimeout.count()};
      const char* names[2] = {"pingInterval", "pingTimeout"};
      for (int i = 0; i < 2; ++i) {
        auto it = open.find(names[i]);
        if (it == open.end()) continue;
        double ms = it->is_number() ? it->get<double>() : -1.0;
        // The range is checked before the cast, so the conversion to an integer is always defined.
        if (!(ms >= 0.0 && ms <= 86400000.0)) {
          out.error = std::string("socket packet refused: an open packet whose \"") + names[i] +
                      "\" is not a number of milliseconds in \"" + Excerpt(text) + "\"";
          return;
        }
        times[i] = static_cast<int64_t>(ms);
      }
      const int64_t limit = times[0] + times[1];
      // Interval and timeout add up: 25000 and 20000 allow 45000 ms of silence. A sum of zero
      // falls back to the defaults, because zero means the limit is not known yet.
      silenceLimit_ = std::chrono::milliseconds(limit > 0 ? limit : (kDefaultPingInterval + kDefaultPingTimeout).count());
      opened_ = true;
      // Join the namespace, with the data it asks for.
      std::string join = "40";
      // The root namespace is left out. For "/chat" with data the join reads like 40/chat,{"k":1}.
      if (nsp_ != "/") join += nsp_ + ",";
      if (!auth_.is_null()) join += auth_.dump();
      out.replies.push_back({false, std::move(join)});
      return;
    }
    case '1': out.closed = true; return;
    // The answer repeats whatever followed the ping's type digit, so "2probe" is answered by
    // "3probe".
    case '2': out.replies.push_back({false, "3" + std::string(text.substr(1))}); return;
    case '3':
    case '6': return;
    case '4': {
      // On a refusal ParsePacket has already written the reason into out.error.
      auto packet = ParsePacket(text.substr(1), out.error);
      if (!packet) return;
      if (packet->nsp != nsp_) {
        // Another namespace's packet is none of this connection's business; its attachments are
        // still to come, so it is gathered and then dropped.
        if (packet->expectedAttachments > 0) pending_ = std::move(packet);
        return;
      }
      if (packet->expectedAttachments > 0) pending_ = std::move(packet);
      else out.packets.push_back(std::move(*packet));
      return;
    }
    default: out.error = "socket packet refused: unknown frame type in \"" + Excerpt(text) + "\"";
  }
}

// Writes one text frame followed by a binary frame for each attachment. An event with number 7,
// the name "pic" and one binary argument gives 451-7["pic",{"_placeholder":true,"num":0}] and then
// the bytes.
void SocketIoFraming::EncodePacket(int type, int64_t id, const std::vector<Arg>& data, std::vector<Frame>& out,
                                   const std::string& nsp) {
  json list = json::array();
  std::vector<const std::string*> binaries;
  for (const Arg& a : data) {
    if (a.binary) {
      json placeholder = json::object();
      placeholder["_placeholder"] = true;
      // Taken before the push below, so numbers start at 0 and match the order in which the binary
      // frames are sent.
      placeholder["num"] = binaries.size();
      list.push_back(std::move(placeholder));
      binaries.push_back(&a.bytes);
    } else {
      list.push_back(a.value);
    }
  }
  std::string text = "4";
  if (binaries.empty()) {
    text += std::to_string(type);
  } else {
    // Attachments change the type digit: an event goes from 2 to 5, an acknowledgement from 3 to
    // 6.
    text += std::to_string(type == 2 ? 5 : 6) + std::to_string(binaries.size()) + "-";
  }
  if (nsp != "/") text += nsp + ",";
  if (id >= 0) text += std::to_string(id);
  text += list.dump();
  out.push_back({false, std::move(text)});
  for (const std::string* b : binaries) out.push_back({true, *b});
}

void SocketIoFraming::EncodeEvent(const std::string& event, const std::vector<Arg>& args, int64_t ackId,
                                  std::vector<Frame>& out) const {
  std::vector<Arg> data;
  data.reserve(args.size() + 1);
  // The name travels as the first list element, where ParsePacket looks for it on the receiving
  // side.
  data.emplace_back(json(event));
  data.insert(data.end(), args.begin(), args.end());
  EncodePacket(2, ackId, data, out, nsp_);
}

void SocketIoFraming::EncodeAck(int64_t ackId, const std::vector<Arg>& args, std::vector<Frame>& out) const {
  // An answer without arguments still carries an empty list: number 7 in the root namespace is
  // sent as 437[].
  EncodePacket(3, ackId, args, out, nsp_);
}

void SocketIoFraming::EncodeDisconnect(std::vector<Frame>& out) const {
  out.push_back({false, nsp_ == "/" ? "41" : "41" + nsp_ + ","});
}

}  // namespace engine::websocket
