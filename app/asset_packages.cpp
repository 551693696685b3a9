#include "app/asset_packages.h"

#include <filesystem>
#include <system_error>

#include "engine/core/file_system.h"

const std::vector<std::string>& packageOrder() {
  // The selection has a package of its own, so the title's holds only what
  // its first frame draws (and the launch music waits in the next one).
  static const std::vector<std::string> order{"title", "selection", "spa", "makeup", "dressup", "gallery"};
  return order;
}

const std::string& packageOf(Destination to) {
  const auto& order = packageOrder();
  switch (to) {
    case Destination::Title: return order[0];
    case Destination::Selection: return order[1];
    case Destination::Spa: return order[2];
    case Destination::MakeUp: return order[3];
    case Destination::DressUp: return order[4];
    case Destination::Gallery: return order[5];
  }
  return order[0];
}

bool packageReady(const engine::FileSystem& files, Destination to) {
  if (files.assetRoot().empty()) return true;
  const std::filesystem::path pending = std::filesystem::path(files.assetRoot()) / "pending";
  std::error_code ec;
  for (const std::string& package : packageOrder()) {
    if (std::filesystem::exists(pending / package, ec)) return false;
    if (package == packageOf(to)) break;
  }
  return true;
}
