// The app's entry object and game object: the concrete pair that lists the sub-systems.
#pragma once
#include <memory>
#include <string>

#include "framework/core/Main.h"

class MyGame : public Framework::Game {
 public:
  // The game's modules, started by every configuration load and released before the next one.
  void InitModules();
  void ReleaseModules();

 protected:
  void _InitSubSystems() override;
};

class MyMain : public Framework::Main {
 public:
  // The game's identity for the engine: application id, data folder, platform and reference screen.
  // Set at start-up, before anything reads a data folder, and again after every test reset.
  static void ApplyIdentity();
  static MyGame* myGame() { return static_cast<MyGame*>(Framework::Main::Game()); }

  void OnApplicationQuit() override;

  // Native entry points with no caller in the game.
  void OnPrivacyAccepted(const std::string&) {}
  void OnPrivacyRefused(const std::string&) {}
  void RateUsNow() {}
  void LaterOneDay() {}
  void LaterOneMonth() {}
  static void NotificationReceivedCallback();
  static void NotificationRespondedCallback();

 protected:
  std::unique_ptr<Framework::Game> _CreateGame() override { return std::make_unique<MyGame>(); }
};
