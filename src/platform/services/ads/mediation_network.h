#pragma once

// Privacy signals to one mediation network. Networks differ in which signals they read;
// the game sends each network the ones it understands. Calls take effect at once and
// have no callbacks. Main thread only.

#include <string>

namespace bv::ads {

enum class ConsentStatus { Unknown, Accepted, Denied };

[[nodiscard]] const char* toString(ConsentStatus status);

class MediationNetwork {
 public:
  virtual ~MediationNetwork() = default;

  [[nodiscard]] virtual const std::string& name() const = 0;

  virtual void setConsentStatus(ConsentStatus status, const std::string& messageVersion) = 0;
  virtual void setMetaData(const std::string& key, const std::string& value) = 0;
  virtual void setConsentMetaData(const std::string& key, bool value) = 0;
  virtual void setHasUserConsent(bool consent) = 0;
  virtual void setDoNotSell(bool doNotSell) = 0;
  virtual void setConsent(bool consent) = 0;
  // Starts the network's own SDK, for networks that need it started separately.
  virtual void initialize() = 0;
};

}  // namespace bv::ads
