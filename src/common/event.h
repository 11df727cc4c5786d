#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

// An ordered list of subscribers. Raising calls them in subscription order; a raise
// works on the list as it stood when the raise began, so handlers may subscribe or
// unsubscribe freely. Raising with no subscribers does nothing.
template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;
  using Id = std::uint64_t;

  Id add(Handler handler) { return add({}, std::move(handler), false); }

  // A subscription that lapses by itself once `owner` has expired, for handlers
  // that capture an object whose life the event does not control.
  Id add(std::weak_ptr<void> owner, Handler handler) { return add(std::move(owner), std::move(handler), true); }

  void remove(Id id) {
    std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
  }
  void clear() { entries_.clear(); }
  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }

  void raise(Args... args) {
    if (entries_.empty()) return;
    std::vector<Entry> snapshot = entries_;
    bool lapsed = false;
    for (const Entry& e : snapshot) {
      if (e.owned && e.owner.expired()) {
        lapsed = true;
        continue;
      }
      (*e.handler)(args...);
    }
    if (lapsed) std::erase_if(entries_, [](const Entry& e) { return e.owned && e.owner.expired(); });
  }

 private:
  struct Entry {
    Id id;
    std::shared_ptr<Handler> handler;
    std::weak_ptr<void> owner;
    bool owned;
  };

  Id add(std::weak_ptr<void> owner, Handler handler, bool owned) {
    Id id = ++lastId_;
    entries_.push_back({id, std::make_shared<Handler>(std::move(handler)), std::move(owner), owned});
    return id;
  }

  std::vector<Entry> entries_;
  Id lastId_ = 0;
};
