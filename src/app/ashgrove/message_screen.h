#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"

// One button of a message screen.
struct MessageChoice {
  std::string label;
  std::function<void()> chosen;
};

// A notice over everything else on the screen, laid out for 1280x720: a title, a message and a row of
// buttons. The pointer is free while it shows, and it takes every click.
class MessageScreen : public engine::Behaviour {
 public:
  static engine::Ref<MessageScreen> show(const std::string& title, const std::string& message,
                                         std::vector<MessageChoice> choices);
  void setMessage(const std::string& message);
  void lateUpdate() override;

 private:
  engine::Ref<engine::ui::Text> message_;
};
