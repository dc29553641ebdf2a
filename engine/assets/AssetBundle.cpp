// Reading and writing the bundle container: header, index, entries, the CTR cipher and the mounted entries.
#include "engine/assets/AssetBundle.h"

#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include "engine/assets/JsonText.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// Holds no closing zero, so its length of 4 has to be given wherever it is written or compared.
constexpr char kMagic[4] = {'H', 'V', 'B', '1'};
// Comes to 24 bytes. The index length follows at byte 24, the index text at 28, then the entries'
// bytes. The nonce stays in the clear because it is needed to decipher the rest, while the index
// length is already enciphered.
constexpr size_t kHeader = 4 + 4 + 16;  // magic, flags, nonce; the enciphered part starts here
// The one flag bit known; Open refuses a bundle that has any other set.
constexpr uint32_t kEnciphered = 1;
// An index is a list of names: past this it is no index but a fault (or an attack on memory).
constexpr uint64_t kMaxIndex = 64u << 20;

using Key = std::array<unsigned char, 16>;
// A separate flag says whether there is a key, so no key value has to stand for "none".
struct KeyState {
  bool set = false;
  Key key{};
};
// Built at first use, so it does not depend on the order in which static objects start. There is
// no lock around it.
KeyState& globalKey() {
  static KeyState k;
  return k;
}

// Goes through unsigned char because tolower is undefined for negative values. Works byte by byte,
// so the length never changes; Find relies on that when it cuts the original name at positions
// found in the lower-case one.
std::string Lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

// Lowest byte first: 01 02 00 00 reads as 513. The last byte is widened before its shift, since
// 128 or more moved up 24 bits would not fit an int.
uint32_t U32(const unsigned char* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
// Writes the order U32 reads, whatever the machine's own byte order.
void PutU32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

// AES-128-CTR over `data`, which starts `offset` bytes into the enciphered part: the counter block is the
// nonce plus the block number (big-endian), so any range deciphers on its own.
void Crypt(const Key& key, const unsigned char* nonce, uint64_t offset, char* data, size_t size) {
  if (size == 0) return;
  std::array<unsigned char, 16> counter;
  std::memcpy(counter.data(), nonce, 16);
  // Adds the block number to the nonce from the last byte up, with carry. For offset 40 the block
  // is 2; a nonce ending in ff gives ff + 2 = 101 in hex, so 01 is stored and 1 carried to the
  // byte before.
  uint64_t add = offset / 16;
  for (int i = 15; i >= 0 && add; --i) {
    uint64_t sum = static_cast<uint64_t>(counter[i]) + (add & 0xff);
    counter[i] = static_cast<unsigned char>(sum);
    add = (add >> 8) + (sum >> 8);
  }
  std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
  if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_128_ctr(), nullptr, key.data(), counter.data()) != 1)
    throw std::runtime_error("the cipher does not start");
  int outLen = 0;
  unsigned char skip[16];
  // A range may start inside a block, so the keystream is first run past the bytes before it: for
  // offset 40 that is 40 % 16 = 8 bytes, whose output is thrown away.
  if (size_t lead = offset % 16) EVP_EncryptUpdate(ctx.get(), skip, &outLen, skip, static_cast<int>(lead));
  auto* bytes = reinterpret_cast<unsigned char*>(data);
  while (size > 0) {
    // OpenSSL takes the length as an int, so large data goes through in pieces of 1 MiB. The
    // context keeps its place in the keystream between them. Enciphering and deciphering are the
    // same XOR, so this one call serves both.
    int chunk = static_cast<int>(std::min<size_t>(size, 1 << 20));
    if (EVP_EncryptUpdate(ctx.get(), bytes, &outLen, bytes, chunk) != 1) throw std::runtime_error("the cipher failed");
    bytes += chunk;
    size -= static_cast<size_t>(chunk);
  }
}

struct PendingOpen {
  std::shared_ptr<AssetBundleCreateRequest> request;
};
// A load waiting for the next CompletePending. It keeps the request alive but not the bundle; if
// the bundle is gone by then, the request completes without an asset.
struct PendingLoad {
  std::shared_ptr<ResourceRequest> request;
  std::weak_ptr<AssetBundle> bundle;
  std::string name;
  std::type_index type;
};
struct Pending {
  std::vector<PendingOpen> opens;
  std::vector<PendingLoad> loads;
};
Pending& pending() {
  static Pending p;
  return p;
}

}  // namespace

// Where the bytes are: a file kept open (a file replaced under its name later is not read by mistake) or memory.
struct AssetBundle::Source {
  std::ifstream file;
  std::string memory;
  bool inMemory = false;
  bool enciphered = false;
  Key key{};
  unsigned char nonce[16] = {};
  uint64_t size = 0;
  uint64_t dataStart = 0;  // in the whole file

  // `length` bytes at `at` of the whole file, deciphered; throws when they are not there.
  std::string Read(uint64_t at, uint64_t length) {
    // Subtracts rather than adds, as at + length could wrap round: 10 plus the largest 64-bit
    // number gives 9 and would pass.
    if (at > size || length > size - at) throw std::runtime_error("cut short");
    std::string out;
    if (inMemory) {
      out = memory.substr(at, length);
    } else {
      out.resize(length);
      // A failed read leaves its error bits on the stream, and without clearing them each later
      // seek and read would fail too.
      file.clear();
      file.seekg(static_cast<std::streamoff>(at));
      if (!file.read(out.data(), static_cast<std::streamsize>(length))) throw std::runtime_error("cut short");
    }
    // Reads that begin inside the header come back as stored, so no read may run from the header
    // into the enciphered part.
    if (enciphered && at >= kHeader) Crypt(key, nonce, at - kHeader, out.data(), out.size());
    return out;
  }
};

// The key is the first 16 of the 32 bytes of the secret's SHA-256; an empty secret removes the
// key. Bundles already open keep the copy Open gave them, so a change affects only later calls of
// Open and Pack.
void AssetBundle::SetDecryptionKey(const std::string& secret) {
  auto& k = globalKey();
  k.set = !secret.empty();
  k.key.fill(0);
  if (!k.set) return;
  unsigned char digest[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(secret.data()), secret.size(), digest);
  std::memcpy(k.key.data(), digest, k.key.size());
}

std::string AssetBundle::Pack(const std::string& name, const std::vector<std::string>& dependencies,
                              const std::vector<std::pair<std::string, std::string>>& entries, bool encipher,
                              std::string nonce) {
  if (encipher && !globalKey().set) throw std::runtime_error("no key is set to encipher the bundle with");
  // Without a given nonce a random one is drawn, even for a plain bundle, since the header always
  // has its 16 bytes. A fixed nonce makes the output repeatable, but in CTR mode one must not
  // serve two different contents under the same key.
  if (nonce.empty()) {
    nonce.resize(16);
    if (RAND_bytes(reinterpret_cast<unsigned char*>(nonce.data()), 16) != 1) throw std::runtime_error("no random bytes");
  }
  if (nonce.size() != 16) throw std::runtime_error("a nonce is 16 bytes");
  nlohmann::json index = {{"name", name}, {"dependencies", dependencies}, {"entries", nlohmann::json::array()}};
  uint64_t offset = 0;
  for (const auto& [entryName, bytes] : entries) {
    // Offsets count from the end of the index, whose length is not known until it is written out.
    // Entries of 10, 0 and 5 bytes get offsets 0, 10 and 10.
    index["entries"].push_back({{"name", entryName}, {"offset", offset}, {"size", bytes.size()}});
    offset += bytes.size();
  }
  const std::string text = index.dump();
  std::string out(kMagic, 4);
  PutU32(out, encipher ? kEnciphered : 0);
  out += nonce;
  PutU32(out, static_cast<uint32_t>(text.size()));
  out += text;
  for (const auto& entry : entries) out += entry.second;
  if (encipher)
    Crypt(globalKey().key, reinterpret_cast<const unsigned char*>(nonce.data()), 0, out.data() + kHeader,
          out.size() - kHeader);
  return out;
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromFile(const std::string& path) {
  auto source = std::make_unique<Source>();
  // Opened at its end, so tellg gives the file's size at once.
  source->file.open(path, std::ios::binary | std::ios::ate);
  if (!source->file) {
    Debug::LogError("AssetBundle \"" + path + "\": cannot open the file");
    return nullptr;
  }
  source->size = static_cast<uint64_t>(source->file.tellg());
  return Open(std::move(source), path);
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromMemory(std::string bytes, const std::string& where) {
  auto source = std::make_unique<Source>();
  source->inMemory = true;
  // Taken before the bytes are moved away on the next line.
  source->size = bytes.size();
  source->memory = std::move(bytes);
  return Open(std::move(source), where);
}

// Only queues the request. CompletePending does the opening in the loop's Input phase, on the
// thread that runs the loop.
std::shared_ptr<AssetBundleCreateRequest> AssetBundle::LoadFromFileAsync(const std::string& path) {
  auto request = std::make_shared<AssetBundleCreateRequest>();
  request->path = path;
  pending().opens.push_back({request});
  return request;
}

// Checks the header, then the index, then each entry, and mounts only when all of it holds. Each
// fault is thrown and caught here, so the caller gets a logged error and null, with nothing
// mounted.
std::shared_ptr<AssetBundle> AssetBundle::Open(std::unique_ptr<Source> source, const std::string& where) {
  std::shared_ptr<AssetBundle> bundle(new AssetBundle());
  try {
    Source& s = *source;
    if (s.size < kHeader + 4) throw std::runtime_error("shorter than its header");
    std::string head = s.Read(0, kHeader);
    if (std::memcmp(head.data(), kMagic, 4) != 0) throw std::runtime_error("not a bundle (no \"HVB1\")");
    const uint32_t flags = U32(reinterpret_cast<const unsigned char*>(head.data() + 4));
    if (flags & ~kEnciphered) throw std::runtime_error("unknown flags");
    std::memcpy(s.nonce, head.data() + 8, 16);
    if (flags & kEnciphered) {
      if (!globalKey().set) throw std::runtime_error("enciphered, and no key is set");
      s.enciphered = true;
      s.key = globalKey().key;
    }
    std::string lengthBytes = s.Read(kHeader, 4);
    const uint64_t indexLength = U32(reinterpret_cast<const unsigned char*>(lengthBytes.data()));
    // The length is checked before memory is taken for it. The subtraction cannot wrap, as the
    // size is known to be at least 28. A wrong key deciphers to noise, which tends to show here or
    // in the parse below, hence the hint.
    if (indexLength > kMaxIndex || indexLength > s.size - kHeader - 4)
      throw std::runtime_error("the index is longer than the file" + std::string(s.enciphered ? " (a wrong key?)" : ""));
    std::string text = s.Read(kHeader + 4, indexLength);
    s.dataStart = kHeader + 4 + indexLength;
    std::string why;
    auto index = TryParseJsonText(text, why);
    if (!index) throw std::runtime_error("the index does not read" + std::string(s.enciphered ? " (a wrong key?)" : "") + ": " + why);
    if (!index->is_object()) throw std::runtime_error("the index is not a JSON object");
    auto name = index->find("name");
    if (name == index->end() || !name->is_string() || !Resources::IsSafePath(name->get<std::string>()))
      throw std::runtime_error("the index has no safe \"name\"");
    bundle->name_ = name->get<std::string>();
    bundle->folder_ = bundle->name_;
    // The folder is the name without ".ab" in any case: "Shop.AB" mounts as "Shop". A name that is
    // just ".ab" stays whole, so the folder is not left empty.
    if (bundle->folder_.size() > 3 && Lower(bundle->folder_.substr(bundle->folder_.size() - 3)) == ".ab")
      bundle->folder_.resize(bundle->folder_.size() - 3);
    if (auto deps = index->find("dependencies"); deps != index->end()) {
      if (!deps->is_array()) throw std::runtime_error("\"dependencies\" is not a list");
      for (const auto& d : *deps) {
        if (!d.is_string() || !Resources::IsSafePath(d.get<std::string>()))
          throw std::runtime_error("a dependency is not a safe bundle name");
        bundle->dependencies_.push_back(d.get<std::string>());
      }
    }
    auto entries = index->find("entries");
    if (entries == index->end() || !entries->is_array()) throw std::runtime_error("\"entries\" is not a list");
    const uint64_t dataSize = s.size - s.dataStart;
    for (const auto& e : *entries) {
      if (!e.is_object()) throw std::runtime_error("an entry is not an object");
      auto n = e.find("name"), o = e.find("offset"), z = e.find("size");
      if (n == e.end() || !n->is_string() || !Resources::IsSafePath(n->get<std::string>()))
        throw std::runtime_error("an entry has no safe \"name\"");
      if (o == e.end() || !o->is_number_unsigned() || z == e.end() || !z->is_number_unsigned())
        throw std::runtime_error("the entry \"" + n->get<std::string>().substr(0, 100) + "\" has no whole offset and size");
      Entry entry{n->get<std::string>(), o->get<uint64_t>(), z->get<uint64_t>()};
      // With 100 bytes of data, offset 90 and size 20 is refused because only 10 remain, while
      // offset 100 with size 0 passes.
      if (entry.offset > dataSize || entry.size > dataSize - entry.offset)
        throw std::runtime_error("the entry \"" + entry.name.substr(0, 100) + "\" lies outside the file");
      bundle->entries_.push_back(std::move(entry));
      bundle->lowerNames_.push_back(Lower(bundle->entries_.back().name));
    }
    // Compared in lower case because Find matches that way, so "A.png" and "a.png" count as the
    // same name. The views point into lowerNames_, which must not grow while they are in use.
    std::vector<std::string_view> sortedNames(bundle->lowerNames_.begin(), bundle->lowerNames_.end());
    std::sort(sortedNames.begin(), sortedNames.end());
    if (auto d = std::adjacent_find(sortedNames.begin(), sortedNames.end()); d != sortedNames.end())
      throw std::runtime_error("the entry \"" + std::string(d->substr(0, 100)) + "\" is named twice");
    // Empty entries are left out since they may share an offset with another. Once sorted by
    // offset, comparing neighbours is enough: bytes 0 to 10 followed by an entry at 8 overlap.
    std::vector<const Entry*> byOffset;
    for (const auto& entry : bundle->entries_)
      if (entry.size > 0) byOffset.push_back(&entry);
    std::sort(byOffset.begin(), byOffset.end(), [](const Entry* a, const Entry* b) { return a->offset < b->offset; });
    for (size_t i = 1; i < byOffset.size(); ++i)
      if (byOffset[i - 1]->offset + byOffset[i - 1]->size > byOffset[i]->offset)
        throw std::runtime_error("the entries \"" + byOffset[i - 1]->name.substr(0, 100) + "\" and \"" +
                                 byOffset[i]->name.substr(0, 100) + "\" overlap");
  } catch (const std::exception& e) {
    Debug::LogError("AssetBundle \"" + where + "\": " + e.what());
    return nullptr;
  }
  bundle->where_ = where;
  // Set before the mount, because the mounted callback reads through it.
  bundle->source_ = std::move(source);
  std::vector<std::string> files;
  for (const auto& entry : bundle->entries_) files.push_back(entry.name);
  // The callback holds the bundle weakly. A strong pointer would let the mount keep the bundle
  // alive, and the destructor that removes the mount would not run.
  std::weak_ptr<AssetBundle> weak = bundle;
  bundle->mount_ = Resources::Mount(bundle->folder_, bundle->name_, files, [weak](size_t i) -> std::optional<std::string> {
    auto held = weak.lock();
    return held ? held->ReadEntry(i) : std::nullopt;
  });
  return bundle;
}

// Unload has already removed the mount if it was called, so it is not removed twice.
AssetBundle::~AssetBundle() {
  if (!unloaded_) Resources::Unmount(mount_);
}

std::vector<std::string> AssetBundle::GetAllAssetNames() const {
  std::vector<std::string> names;
  for (const auto& entry : entries_) names.push_back(entry.name);
  return names;
}

// Reached through the mount's callback. An unloaded bundle, an index past the end or a failed read
// gives nullopt, and no read error leaves as an exception.
std::optional<std::string> AssetBundle::ReadEntry(size_t index) const {
  if (unloaded_ || !source_ || index >= entries_.size()) return std::nullopt;
  try {
    return source_->Read(source_->dataStart + entries_[index].offset, entries_[index].size);
  } catch (const std::exception& e) {
    Debug::LogError("AssetBundle \"" + where_ + "\": the entry \"" + entries_[index].name + "\" does not read: " + e.what());
    return std::nullopt;
  }
}

// Turns an asset name into a resource path without its suffix, ignoring case. Within one suffix a
// full path beats a bare file name, but an earlier suffix beats a later one: with ".png" before
// ".jpg", "icon" finds "ui/icon.png" even if "icon.jpg" is there.
bool AssetBundle::Find(std::string_view assetName, std::type_index type, std::string& resourcePath) const {
  const auto* extensions = Resources::Extensions(type);
  if (!extensions || unloaded_) return false;
  const std::string wanted = Lower(assetName);
  // The path inside the bundle first, then the file name alone; suffixes in the type's order.
  for (const auto& ext : *extensions) {
    const std::string* byFileName = nullptr;
    size_t byFileNameIndex = 0;
    for (size_t i = 0; i < lowerNames_.size(); ++i) {
      const std::string& lower = lowerNames_[i];
      // Also guards the subtractions below: the name must be longer than the suffix, and what is
      // left at least as long as the name asked for.
      if (lower.size() <= ext.size() || lower.size() - ext.size() < wanted.size()) continue;
      const size_t baseSize = lower.size() - ext.size();
      if (lower.compare(baseSize, ext.size(), ext) != 0) continue;
      if (baseSize == wanted.size()) {
        if (lower.compare(0, baseSize, wanted) != 0) continue;
        resourcePath = folder_ + "/" + entries_[i].name.substr(0, baseSize);
        return true;
      }
      // "x/y" asked for as "y".
      const size_t start = baseSize - wanted.size();
      // The name is longer than the one asked for here, so start is at least 1. The first such
      // match is kept while the scan goes on, as a full path may still follow.
      if (!byFileName && lower[start - 1] == '/' && lower.compare(start, wanted.size(), wanted) == 0) {
        byFileName = &lower;
        byFileNameIndex = i;
      }
    }
    if (byFileName) {
      const auto& name = entries_[byFileNameIndex].name;
      resourcePath = folder_ + "/" + name.substr(0, name.size() - ext.size());
      return true;
    }
  }
  return false;
}

std::shared_ptr<Asset> AssetBundle::LoadAsset(std::string_view assetName, std::type_index type) {
  std::string path;
  if (!Find(assetName, type, path)) return nullptr;
  return Resources::Load(path, type);
}

std::vector<std::shared_ptr<Asset>> AssetBundle::LoadAllAssets(std::type_index type) {
  std::vector<std::shared_ptr<Asset>> out;
  const auto* extensions = Resources::Extensions(type);
  if (!extensions || unloaded_) return out;
  for (size_t i = 0; i < entries_.size(); ++i) {
    const auto& entry = entries_[i];
    const std::string& lower = lowerNames_[i];
    for (const auto& ext : *extensions) {
      // The empty suffix names one file exactly; it does not make every entry an asset of the type.
      if (ext.empty() || lower.size() <= ext.size() || lower.compare(lower.size() - ext.size(), ext.size(), ext) != 0)
        continue;
      if (auto asset = Resources::Load(folder_ + "/" + entry.name.substr(0, entry.name.size() - ext.size()), type))
        out.push_back(std::move(asset));
      // The first suffix that fits ends the search, so an entry is loaded at most once even if
      // several suffixes would match.
      break;
    }
  }
  return out;
}

std::shared_ptr<ResourceRequest> AssetBundle::LoadAssetAsync(std::string_view assetName, std::type_index type) {
  auto request = std::make_shared<ResourceRequest>();
  request->path = std::string(assetName);
  // The bundle is held weakly: a request does not keep a bundle open.
  pending().loads.push_back({request, weak_from_this(), std::string(assetName), type});
  return request;
}

// Later calls do nothing. The object itself stays usable, but finds and reads nothing more; the
// mount goes before the source it reads from.
void AssetBundle::Unload(bool) {
  if (unloaded_) return;
  unloaded_ = true;
  Resources::Unmount(mount_);
  source_.reset();
}

namespace {

void CompletePending() {
  Pending due;
  // The queue is emptied before any work, so a request made while these complete waits for the
  // next pass instead of changing the list being walked. Opens run before loads.
  std::swap(due, pending());
  for (auto& open : due.opens) {
    try {
      open.request->assetBundle = AssetBundle::LoadFromFile(open.request->path);
    } catch (const std::exception& e) {
      Debug::LogException(e);
    }
    // Completed even after a failure, so whoever waits on the request is not left waiting; the
    // bundle is then missing from it.
    open.request->Complete();
  }
  for (auto& load : due.loads) {
    try {
      if (auto bundle = load.bundle.lock()) load.request->asset = bundle->LoadAsset(load.name, load.type);
    } catch (const std::exception& e) {
      Debug::LogException(e);
    }
    load.request->Complete();
  }
}

// Set up during static initialisation, which registers both hooks without a call from elsewhere. A
// reset drops queued requests without completing them and forgets the key.
const bool hooked = [] {
  Application::AddResetHook([] {
    pending() = Pending{};
    globalKey() = KeyState{};
  });
  Application::AddLoopHook(LoopPhase::Input, CompletePending);
  return true;
}();

}  // namespace

}  // namespace engine
