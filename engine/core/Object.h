// Base of every engine object (game objects and components) and the weak handle Ref<T>.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

namespace engine {

class Object : public std::enable_shared_from_this<Object> {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  int32_t GetInstanceID() const { return instanceId_; }
  // True once the engine has destroyed the object; every Ref to it then reads as null.
  bool IsDestroyed() const { return destroyed_; }

  virtual const std::string& GetName() const = 0;

 protected:
  bool destroyed_ = false;

 private:
  int32_t instanceId_;
  friend class World;
};

// A weak handle to an engine object: reads as null once the object is destroyed,
// even while the memory is still held. Never keep a raw pointer across frames.
template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) { Reset(object); }
  template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) {
    Reset(other.get());
  }

  T* get() const { return (ptr_ && !weak_.expired() && !ptr_->IsDestroyed()) ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }

  bool operator==(const Ref& other) const { return get() == other.get(); }
  bool operator==(const T* other) const { return get() == other; }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }

  // True when this handle pointed at something that has since been destroyed.
  bool WasDestroyed() const { return ptr_ && get() == nullptr; }

  template <typename U>
  Ref<U> As() const {
    return Ref<U>(dynamic_cast<U*>(get()));
  }

 private:
  void Reset(T* object) {
    ptr_ = object;
    if (object) {
      Object* base = const_cast<std::remove_const_t<T>*>(object);
      weak_ = base->weak_from_this();
      if (weak_.expired()) ptr_ = nullptr;  // not owned by the engine
    } else {
      weak_.reset();
    }
  }
  T* ptr_ = nullptr;
  std::weak_ptr<Object> weak_;
};

}  // namespace engine
