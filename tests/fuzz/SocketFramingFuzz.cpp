// Socket framing: frames split at newlines (a leading 0x01 marks a binary one) fed to the reader, and the
// whole input read as one packet; refusals are expected, crashes and leaks are findings.
#include "FuzzSupport.h"

#include "engine/platform/net/SocketIoFraming.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input = fuzzing::Text(data, size);
  std::string error;
  auto packet = engine::websocket::SocketIoFraming::ParsePacket(input, error);
  if (packet) {
    for (size_t i = 0; i < packet->ArgCount(); ++i)
      (void)packet->ArgText(i), (void)packet->ArgBinary(i), (void)packet->Binary(packet->args[i]);
  }
  // The root namespace and another one, which drops the root's packets and their attachments.
  for (const char* nsp : {"/", "/game"}) {
    engine::websocket::SocketIoFraming framing;
    framing.Reset(nsp, nlohmann::json{{"token", "t"}});
    size_t start = 0;
    while (start <= input.size()) {
      size_t end = input.find('\n', start);
      if (end == std::string_view::npos) end = input.size();
      std::string_view piece = input.substr(start, end - start);
      bool binary = !piece.empty() && piece[0] == '\x01';
      engine::websocket::Framing::Output out;
      framing.OnFrame({binary, std::string(binary ? piece.substr(1) : piece)}, out);
      for (auto& p : out.packets) (void)p.ArgBinary(0);
      start = end + 1;
    }
  }
  return 0;
}
