// Texture files: render targets and textures saved as PNG, file bytes, folder clearing.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Image;
class RawImage;
class RenderTexture;
class Shader;
class Texture;
class Texture2D;
}  // namespace engine

class ColorUtils {
 public:
  // Reads rt's pixels into a new ARGB32 texture and writes contents + "/" + pngName + ".png" (the folder is
  // created when missing, an existing file replaced). The active render target is put back afterwards.
  static bool SaveRenderTextureToPNG(const std::shared_ptr<engine::RenderTexture>& rt, const std::string& contents,
                                     const std::string& pngName);
  // Draws the texture through a new material of the shader into a temporary ARGB32 target of its size (no
  // depth) and saves that target as SaveRenderTextureToPNG does; the temporary is released and the active
  // target put back. False, with an error line, without a texture or shader.
  static bool SaveTextureToPNG(const std::shared_ptr<engine::Texture>& texture,
                               const std::shared_ptr<engine::Shader>& shader, const std::string& contents,
                               const std::string& pngName);
  // Writes the texture's PNG to persistentDataPath + "/" + fileName, creating the file's folder. A name that
  // leaves that folder (absolute, "..") is refused with an error line.
  static void SaveTexture2DToPNG(const engine::Texture2D& texture, const std::string& fileName);
  // The PNG bytes of a copy of the texture made through a temporary render target; the active target
  // stays as it was.
  static std::vector<uint8_t> DuplicateTexture(const engine::Texture& texture);
  // False for a missing folder or one outside the persistent data folder; otherwise deletes every file
  // under it (folders stay) and returns true.
  static bool DeleteAllFile(const std::string& path);
  // UTC milliseconds.
  static int64_t GetTimeStamp();
  // The file's bytes; empty when it cannot be read.
  static std::vector<uint8_t> ReadByte(const std::string& path);
  // Loads the image file into a new texture and shows it on the raw image (nothing for an unreadable file).
  static void SetRawImageTexture2D(const std::string& path, engine::RawImage* rawImage);
  // The same load, shown on the image as a sprite of the whole texture with pivot (0, 0).
  static void SetImageTexture2D(const std::string& path, engine::Image* image);
  // The bytes of the text asset at a resource path; none when it is missing.
  static std::optional<std::vector<uint8_t>> ReadBytesFromExportFolder(const std::string& path);
};
