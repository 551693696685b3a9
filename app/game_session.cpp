#include "app/game_session.h"

#include "engine/core/file_system.h"

GameSession::GameSession(engine::Director& director, int framePixelWidth, int framePixelHeight,
                         host::HostBridge& bridge) {
  director.setView(framePixelWidth, framePixelHeight, "Beauty Salon");
  director.store().open(engine::files().writableDir() + "/UserDefault.kv");
  host::setHostBridge(&bridge);
  director.launch(app_);
}

GameSession::~GameSession() { host::setHostBridge(nullptr); }
