// An event of a control: the handler that the window's code sets, called
// with the object it works on, as a bound method would be. Two pointers,
// and no code compiled for each handler beyond the call itself.
#pragma once

namespace controls {

template <typename... Args>
class Event {
public:
    // From now on each event calls Handler(object, args...).
    template <auto Handler, typename Object>
    void Set(Object& object) {
        object_ = &object;
        call_ = [](void* target, Args... args) { Handler(*static_cast<Object*>(target), args...); };
    }

    explicit operator bool() const { return call_ != nullptr; }
    void operator()(Args... args) const { call_(object_, args...); }

private:
    void (*call_)(void*, Args...) = nullptr;
    void* object_ = nullptr;
};

}  // namespace controls
