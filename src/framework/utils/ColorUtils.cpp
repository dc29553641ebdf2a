// Texture files and small file helpers over the engine's textures and resources.
#include "framework/utils/ColorUtils.h"

#include <filesystem>
#include <fstream>

#include "engine/assets/Material.h"
#include "engine/assets/RenderTexture.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Texture2D.h"
#include "engine/core/Application.h"
#include "engine/core/RenderImage.h"
#include "engine/platform/Files.h"
#include "engine/ui/Graphic.h"
#include "framework/utils/CommonUtilsTime.h"
#include "sdk/asset/FilePathTools.h"
#include "sdk/asset/ResourcesManager.h"
#include "sdk/util/DebugUtil.h"

namespace fs = std::filesystem;

namespace {
// Moves images between engine textures and files: textures are read back or copied, encoded as PNG
// and written, and image files are read, decoded and put on UI elements. The saving routes end in
// this writer, which creates missing folders and replaces an existing file. Pixels are read back
// from the active render target, a global setting, so code that changes it restores it through a
// scope object. Temporary targets are handed back before their method returns.
bool WriteBytes(const fs::path& file, const std::vector<uint8_t>& bytes) {
  std::error_code ec;
  // A failure here isn't checked separately, because opening the file below then fails and returns
  // false.
  if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

// Keeps the active render target across a block.
struct ActiveTargetScope {
  // Captured when the scope object is created, so that object must come before the SetActive call
  // it is to undo.
  std::shared_ptr<engine::RenderTexture> previous = engine::RenderTexture::active();
  ~ActiveTargetScope() { engine::RenderTexture::SetActive(previous); }
};

// Adds the extension itself: contents "shots" and name "a" give shots/a.png. The label what names
// the calling method in the log.
bool WritePng(const char* what, const std::vector<uint8_t>& png, const std::string& contents,
              const std::string& pngName) {
  if (WriteBytes(fs::path(contents) / (pngName + ".png"), png)) return true;
  QuenlowSDK::DebugUtil::LogError("{0}: cannot write {1}/{2}.png", what, contents, pngName);
  return false;
}
}  // namespace

bool ColorUtils::SaveRenderTextureToPNG(const std::shared_ptr<engine::RenderTexture>& rt, const std::string& contents,
                                        const std::string& pngName) {
  if (!rt) return false;
  std::vector<uint8_t> png;
  {
    ActiveTargetScope keep;
    engine::RenderTexture::SetActive(rt);
    engine::Texture2D image(rt->width, rt->height, engine::TextureFormat::ARGB32, false);
    // Reads from whichever target is active, which is why rt was made active first.
    image.ReadPixels(engine::Rect(0, 0, static_cast<float>(rt->width), static_cast<float>(rt->height)), 0, 0);
    png = image.EncodeToPNG();
  }
  // Outside the block, so the previous target is active again before the file is written.
  return WritePng("SaveRenderTextureToPNG", png, contents, pngName);
}

bool ColorUtils::SaveTextureToPNG(const std::shared_ptr<engine::Texture>& texture,
                                  const std::shared_ptr<engine::Shader>& shader, const std::string& contents,
                                  const std::string& pngName) {
  if (!texture || !shader || texture->width <= 0 || texture->height <= 0) {
    QuenlowSDK::DebugUtil::LogError("SaveTextureToPNG: no texture or shader for {0}", pngName);
    return false;
  }
  auto material = std::make_shared<engine::Material>(shader);
  material->SetMainTexture(texture);
  auto temporary = engine::RenderTexture::GetTemporary(texture->width, texture->height, 0,
                                                       engine::RenderTextureFormat::ARGB32);
  bool saved = false;
  // The texture's real type picks the route: a render texture is blitted and read back, a 2D
  // texture has its pixels copied, and anything else is logged and leaves saved false.
  if (auto* target = dynamic_cast<engine::RenderTexture*>(material->mainTexture().get())) {
    engine::Graphics::Blit(target, temporary.get());
    saved = SaveRenderTextureToPNG(temporary, contents, pngName);
  } else if (auto* image = dynamic_cast<const engine::Texture2D*>(material->mainTexture().get())) {
    // A target keeps no pixels of its own on the desktop (only a drawing back end holds them, and it draws
    // cameras): a 2D texture's draw into it is its own pixels, read back as 32-bit ARGB.
    engine::Texture2D drawn(texture->width, texture->height, engine::TextureFormat::ARGB32, false);
    drawn.SetPixels32(image->pixels());
    saved = WritePng("SaveTextureToPNG", drawn.EncodeToPNG(), contents, pngName);
  } else {
    QuenlowSDK::DebugUtil::LogError("SaveTextureToPNG: {0} is not a texture that can be drawn", pngName);
  }
  engine::RenderTexture::ReleaseTemporary(temporary);
  return saved;
}

// Writes below the persistent data folder. The name is used as given, with no extension added, and
// a failure shows only in the log.
void ColorUtils::SaveTexture2DToPNG(const engine::Texture2D& texture, const std::string& fileName) {
  fs::path name(fileName);
  bool safe = !fileName.empty() && name.is_relative();
  // Compares whole path parts: "icons/a.png" and "a..b.png" pass, while "../a.png" is refused here
  // and "/a.png" by the relative test above.
  for (const auto& part : name)
    if (part == "..") safe = false;
  if (!safe) {
    QuenlowSDK::DebugUtil::LogError("SaveTexture2DToPNG: refused file name {0}", fileName);
    return;
  }
  if (!WriteBytes(fs::path(QuenlowSDK::Asset::FilePathTools::persistentDataPath_Platform()) / name, texture.EncodeToPNG()))
    QuenlowSDK::DebugUtil::LogError("SaveTexture2DToPNG: cannot write {0}", fileName);
}

// Returns the copy as PNG file bytes, not as raw pixels or a texture.
std::vector<uint8_t> ColorUtils::DuplicateTexture(const engine::Texture& texture) {
  auto temporary = engine::RenderTexture::GetTemporary(texture.width, texture.height, 0);
  engine::Texture2D copy(texture.width, texture.height);
  {
    ActiveTargetScope keep;
    engine::RenderTexture::SetActive(temporary);
    // Drawing a texture into a target copies its pixels; the headless renderer draws nothing, so they
    // are copied directly.
    if (auto* source = dynamic_cast<const engine::Texture2D*>(&texture))
      copy.SetPixels32(source->pixels());
    else
      copy.ReadPixels(engine::Rect(0, 0, static_cast<float>(texture.width), static_cast<float>(texture.height)), 0, 0);
    copy.Apply();
  }
  // Comes after the block, so the temporary is no longer the target this method made active when
  // it is released.
  engine::RenderTexture::ReleaseTemporary(temporary);
  return copy.EncodeToPNG();
}

// Deletes files at all depths but leaves the folders standing. False means the path is no folder
// or was refused; true doesn't promise that each file could be removed.
bool ColorUtils::DeleteAllFile(const std::string& path) {
  std::error_code ec;
  if (!fs::is_directory(path, ec)) return false;
  // Deleting is confined to the app's own data.
  if (!engine::Files::IsInsidePersistentData(path)) {
    QuenlowSDK::DebugUtil::LogError("DeleteAllFile: refused a folder outside the persistent data folder: {0}", path);
    return false;
  }
  for (auto it = fs::recursive_directory_iterator(path, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    // A separate error code for each entry, so one file that can't be removed doesn't end the
    // walk, which stops on ec.
    std::error_code fileEc;
    // A link is removed itself; what it points to stays.
    if (it->is_regular_file(fileEc) || it->is_symlink(fileEc)) fs::remove(it->path(), fileEc);
  }
  return true;
}

namespace {
std::shared_ptr<engine::Texture2D> LoadTextureFile(const std::string& path) {
  auto bytes = ColorUtils::ReadByte(path);
  // The 1 by 1 size is only a start, as LoadImage fills the texture from the file's bytes.
  auto texture = std::make_shared<engine::Texture2D>(1, 1);
  // A missing file and an empty one both arrive as no bytes, so they share this message and the
  // null result with undecodable data.
  if (bytes.empty() || !texture->LoadImage(bytes)) {
    QuenlowSDK::DebugUtil::LogError("cannot load the image file {0}", path);
    return nullptr;
  }
  return texture;
}
}  // namespace

void ColorUtils::SetRawImageTexture2D(const std::string& path, engine::RawImage* rawImage) {
  if (!rawImage) return;
  // When loading fails, the element keeps the texture it had.
  if (auto texture = LoadTextureFile(path)) rawImage->texture = texture;
}

void ColorUtils::SetImageTexture2D(const std::string& path, engine::Image* image) {
  if (!image) return;
  auto texture = LoadTextureFile(path);
  if (!texture) return;
  // The sprite covers the whole texture, so its size follows the loaded image.
  auto rect = engine::Rect(0, 0, static_cast<float>(texture->width), static_cast<float>(texture->height));
  image->SetSprite(engine::Sprite::Create(texture, rect, engine::Vector2(0, 0), 100.0f));
}

int64_t ColorUtils::GetTimeStamp() { return CommonUtils::GetTimeStamp(); }

// A file that can't be opened gives an empty result, the same as an empty file.
std::vector<uint8_t> ColorUtils::ReadByte(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes;
  char chunk[1024];
  while (in) {
    in.read(chunk, sizeof chunk);
    // The last read usually falls short and ends the loop, but its bytes still count: 2500 bytes
    // arrive as 1024, 1024 and 452.
    bytes.insert(bytes.end(), chunk, chunk + in.gcount());
  }
  return bytes;
}

std::optional<std::vector<uint8_t>> ColorUtils::ReadBytesFromExportFolder(const std::string& path) {
  auto asset = QuenlowSDK::Asset::ResourcesManager::Instance()->LoadResource<engine::TextAsset>(path);
  // No value means the asset is missing, which a caller can tell apart from an asset with empty
  // text.
  if (!asset) return std::nullopt;
  return std::vector<uint8_t>(asset->text.begin(), asset->text.end());
}
