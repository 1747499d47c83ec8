// The outbound addresses of the menus: the maker's more-games page, the privacy policy
// and this game's page in the store. They are scene settings, opened with
// engine::OpenUrl, which takes only http(s) addresses and never goes through a shell.
#pragma once

#include <string>

#include "engine/script/reflection.h"

namespace limo {

struct StoreLinks {
  std::string moreGames;
  std::string privacyPolicy;
  /// The store's address of an application, up to where its identifier goes.
  std::string storePagePrefix;
  /// This application's identifier in the store.
  std::string applicationId;

  /// This game's page in the store.
  std::string StorePage() const { return storePagePrefix + applicationId; }

  void VisitFields(engine::FieldVisitor& v) {
    engine::VisitField(v, "moreGames", moreGames);
    engine::VisitField(v, "privacyPolicy", privacyPolicy);
    engine::VisitField(v, "storePagePrefix", storePagePrefix);
    engine::VisitField(v, "applicationId", applicationId);
  }
};

}  // namespace limo
