#pragma once
#include <memory>

namespace engine {

// Shared by an object and every Ref to it; cleared when the object is destroyed.
struct LifeToken {
    bool alive = true;
};

// Base of game objects and components: anything a Ref can point at.
class Object {
public:
    Object() : life_(std::make_shared<LifeToken>()), instanceId_(++lastInstanceId_) {}
    virtual ~Object() { life_->alive = false; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::shared_ptr<LifeToken>& Life() const { return life_; }
    // Unique for the whole run, never reused: names objects made for another (a mirror's
    // camera "for" a camera) and keys tables that must not confuse a new object with a gone one.
    int GetInstanceID() const { return instanceId_; }

private:
    std::shared_ptr<LifeToken> life_;
    int instanceId_;
    static inline int lastInstanceId_ = 0;
};

// A reference that reads as null once its object has been destroyed, as game code expects of
// references to objects that another behaviour may destroy.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : ptr_(object) {
        if (object) life_ = object->Life();
    }
    template <class U>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    T* Get() const { return life_ && life_->alive ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    operator T*() const { return Get(); }
    void Reset() {
        ptr_ = nullptr;
        life_.reset();
    }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<LifeToken> life_;
};

}  // namespace engine
