#pragma once
// Handles to objects and components. A handle reads as empty once its target is destroyed,
// so a late call through it finds nothing instead of freed memory.

#include <memory>
#include <string>

#include "engine/log.h"

namespace engine {

struct Lifetime {
    bool alive = true;
    std::string what;  // for the log line of a late call
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(T* target) { reset(target); }  // NOLINT: handles are made from plain pointers freely

    void reset(T* target = nullptr) {
        ptr_ = target;
        life_ = target ? target->lifetime() : nullptr;
    }
    // The target, or nullptr when there is none or it has been destroyed.
    T* get() const {
        if (!ptr_) return nullptr;
        if (!life_->alive) {
            logOnce("late call through a handle to destroyed " + life_->what);
            return nullptr;
        }
        return ptr_;
    }
    // The target, or nullptr, with no log: for a holder whose target may go in the ordinary
    // run of play (the pointer's press outlives a control destroyed before the release).
    T* getIfAlive() const { return ptr_ && life_->alive ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return ptr_ && life_->alive; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    // True when the handle was set and its target has since gone (no log).
    bool expired() const { return ptr_ && !life_->alive; }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<Lifetime> life_;
};

}  // namespace engine
