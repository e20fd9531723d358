#pragma once
// Intrusive reference counting: an object lives while some Ptr (or an explicit retain)
// holds it. Weak handles notice its death without keeping it alive.
#include <cassert>
#include <cstddef>
#include <memory>
#include <utility>

namespace engine {

class Ref;

// Shared by an object and its weak handles; cleared when the object dies.
struct WeakState {
    Ref* object = nullptr;
};

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    void retain() { ++refs_; }
    void release() {
        assert(refs_ > 0);
        if (--refs_ == 0) delete this;
    }
    int referenceCount() const { return refs_; }

    const std::shared_ptr<WeakState>& weakState() {
        if (!weak_) weak_ = std::make_shared<WeakState>(WeakState{this});
        return weak_;
    }

protected:
    Ref() = default;
    virtual ~Ref() {
        if (weak_) weak_->object = nullptr;
    }

private:
    int refs_ = 0;
    std::shared_ptr<WeakState> weak_;
};

// Owning handle. `Ptr<T>::adopt`-free: every handle counts one reference.
template <class T>
class Ptr {
public:
    Ptr() = default;
    Ptr(std::nullptr_t) {}
    Ptr(T* p) : p_(p) { if (p_) p_->retain(); }
    Ptr(const Ptr& o) : Ptr(o.p_) {}
    Ptr(Ptr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ptr(const Ptr<U>& o) : Ptr(o.get()) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ptr(Ptr<U>&& o) noexcept : p_(o.detach()) {}
    ~Ptr() { if (p_) p_->release(); }

    Ptr& operator=(Ptr o) noexcept { std::swap(p_, o.p_); return *this; }

    T* get() const { return p_; }
    T* operator->() const { assert(p_); return p_; }
    T& operator*() const { assert(p_); return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    void reset() { Ptr().swap(*this); }
    void swap(Ptr& o) noexcept { std::swap(p_, o.p_); }
    // Gives up ownership without releasing; for moving between handle types.
    T* detach() { return std::exchange(p_, nullptr); }

    friend bool operator==(const Ptr& a, const Ptr& b) { return a.p_ == b.p_; }
    friend bool operator==(const Ptr& a, const T* b) { return a.p_ == b; }
    friend bool operator==(const Ptr& a, std::nullptr_t) { return a.p_ == nullptr; }

private:
    T* p_ = nullptr;
};

template <class T, class U>
Ptr<T> static_pointer_cast(const Ptr<U>& p) { return Ptr<T>(static_cast<T*>(p.get())); }
template <class T, class U>
Ptr<T> dynamic_pointer_cast(const Ptr<U>& p) { return Ptr<T>(dynamic_cast<T*>(p.get())); }

// Non-owning handle that reads as null once the object is gone.
template <class T>
class Weak {
public:
    Weak() = default;
    Weak(std::nullptr_t) {}
    Weak(T* p) { if (p) state_ = static_cast<Ref*>(p)->weakState(); }
    Weak(const Ptr<T>& p) : Weak(p.get()) {}

    T* get() const { return state_ && state_->object ? static_cast<T*>(state_->object) : nullptr; }
    Ptr<T> lock() const { return Ptr<T>(get()); }
    bool expired() const { return get() == nullptr; }
    explicit operator bool() const { return !expired(); }
    void reset() { state_.reset(); }

    friend bool operator==(const Weak& a, const Weak& b) { return a.get() == b.get(); }

private:
    std::shared_ptr<WeakState> state_;
};

// The one way objects are made: `make<T>(args...)` returns the first owning handle.
template <class T, class... Args>
Ptr<T> make(Args&&... args) { return Ptr<T>(new T(std::forward<Args>(args)...)); }

}  // namespace engine
