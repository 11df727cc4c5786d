#pragma once
#include "common/color.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"

// The Join screen of the main menu: a server's address and a player name, remembered for next time, and
// how the session with that server stands: connecting, or why it was refused or lost, with a way to try
// again or go back. Once welcomed, it enters the server's world.
class JoinMenu : public engine::Behaviour {
 public:
  static constexpr const char* addressPrefName = "lastJoinAddress";
  static constexpr const char* namePrefName = "lastJoinName";

  engine::Ref<engine::ui::InputField> address;
  engine::Ref<engine::ui::InputField> playerName;
  engine::Ref<engine::ui::Text> status;
  engine::Ref<engine::ui::Button> joinButton;
  engine::Ref<engine::ui::Text> joinLabel;
  engine::Ref<engine::ui::Button> backButton;
  Color statusColor{0.68f, 0.7f, 0.7f, 1};
  Color errorColor{1, 0.45f, 0.38f, 1};

  template <class R>
  static void reflect(R& r) {
    r.field("address", &JoinMenu::address)
        .field("playerName", &JoinMenu::playerName)
        .field("status", &JoinMenu::status)
        .field("joinButton", &JoinMenu::joinButton)
        .field("joinLabel", &JoinMenu::joinLabel)
        .field("backButton", &JoinMenu::backButton)
        .field("statusColor", &JoinMenu::statusColor)
        .field("errorColor", &JoinMenu::errorColor);
  }

  void start() override;
  void onEnable() override;
  void update() override;

  // Joins the server the fields name, or says what is wrong with them.
  void join();
  // Leaves a session that is joining or joined, and goes back to the main screen.
  void back();

 private:
  void show(const std::string& text, bool isError);
  std::string fieldError_;  // what is wrong with the fields, until the next try
  bool entering_ = false;   // welcomed: the server's world is on its way
};
