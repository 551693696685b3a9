#include "app/asset_packages.h"

#include <filesystem>
#include <system_error>

#include "engine/core/file_system.h"

const std::vector<std::string>& packageOrder() {
  static const std::vector<std::string> order{"title", "spa", "makeup", "dressup", "gallery"};
  return order;
}

const std::string& packageOf(Destination to) {
  const auto& order = packageOrder();
  switch (to) {
    case Destination::Title:
    case Destination::Selection: return order[0];
    case Destination::Spa: return order[1];
    case Destination::MakeUp: return order[2];
    case Destination::DressUp: return order[3];
    case Destination::Gallery: return order[4];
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
