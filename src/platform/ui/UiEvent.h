#pragma once
#include <functional>
#include <utility>
#include <vector>

namespace sprout {

// A list of listeners, like a button's click event. Listeners added or removed while the
// event runs take effect from the next Invoke.
template <typename... Args>
class UiEvent {
  public:
    using Listener = std::function<void(Args...)>;

    int AddListener(Listener fn) {
        int id = next_id_++;
        listeners_.push_back({id, std::move(fn)});
        return id;
    }
    bool RemoveListener(int id) {
        return std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; }) > 0;
    }
    void RemoveAllListeners() { listeners_.clear(); }
    size_t ListenerCount() const { return listeners_.size(); }

    void Invoke(Args... args) const {
        auto copy = listeners_;
        for (auto& e : copy)
            if (e.fn) e.fn(args...);
    }

  private:
    struct Entry {
        int id;
        Listener fn;
    };
    std::vector<Entry> listeners_;
    int next_id_ = 1;
};

}  // namespace sprout
