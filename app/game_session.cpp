#include "app/game_session.h"

#include "engine/core/file_system.h"

GameSession::GameSession(GameApp& app, engine::Director& director, int framePixelWidth, int framePixelHeight,
                         host::HostBridge& bridge) {
  director.setView(framePixelWidth, framePixelHeight, "Beauty Salon");
  director.store().open(engine::files().writableDir() + "/UserDefault.kv");
  host::setHostBridge(&bridge);
  director.launch(app);
}

GameSession::~GameSession() { host::setHostBridge(nullptr); }
