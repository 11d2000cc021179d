/*
 * Carries a catalogue from the fetching thread to the main thread, fetches its pictures and fills
 * ad slots from it in rotation. A hand-over parks the record in `pending_` and raises two flags;
 * the first update() that sees them adopts the record and, with a network, starts one download
 * chain per list. Slots ask through SetIconAd and SetInterstatialAd, which first adopt any newer
 * record and then run the same search, each with its own cursor. A shown interstitial keeps time
 * stopped and audio muted until CloseInterstatialAd is called.
 */
#include "services/zelmix_static_cp.h"

#include <exception>
#include <utility>

#include "platform/audio/audio_listener.h"
#include "platform/core/persistent_instance.h"
#include "platform/core/reflect.h"
#include "platform/core/runtime.h"
#include "platform/ui/raw_image.h"
#include "services/ads_utility.h"
#include "services/cloud_services.h"
#include "services/game_services.h"
#include "services/service_statics.h"
#include "services/zelmix_icon_ad.h"
#include "services/zelmix_interstatial_ad.h"

namespace bv {

namespace {

// Shared by the download callback and the waiting routine, so the callback still has a place to
// write if the routine has ended first.
struct DownloadState {
  bool done = false;
  services::TextureResult result;
};

}  // namespace

ZelmixStaticCp* ZelmixStaticCp::Instance(Runtime& runtime) {
  return persistentInstance<ZelmixStaticCp>(runtime);
}

void ZelmixStaticCp::awake() {
  Runtime& rt = runtime();
  // Returning before `links_` is set also makes onDestroy() of such a duplicate do nothing.
  if (!claimPersistentInstance(*this)) return;  // not the keeper: stays idle
  links_ = rt.service<ServiceStatics>().links;
  std::lock_guard lock(links_->mutex);
  links_->zelmixStaticCp = this;
}

void ZelmixStaticCp::onDestroy() {
  if (!links_) return;
  std::lock_guard lock(links_->mutex);
  // Clears the registration only while it still points here, so a newer keeper's entry survives.
  if (links_->zelmixStaticCp == this) links_->zelmixStaticCp = nullptr;
}

// The record must be in place before the flags go up, because readers take the flags as proof of
// it. A second hand-over before adoption replaces the first.
void ZelmixStaticCp::AfterStaticCpJsonRead(Data dataFetch) {
  {
    std::lock_guard lock(pendingMutex_);
    pending_ = std::move(dataFetch);
  }
  isIntitilize.store(true, std::memory_order_release);
  isJsonRead.store(true, std::memory_order_release);
}

void ZelmixStaticCp::adoptCatalogue() {
  std::lock_guard lock(pendingMutex_);
  if (!pending_) return;
  data = std::move(*pending_);
  pending_.reset();
  // A new number makes downloads begun for the old catalogue drop their results. The rotation
  // cursors are kept; findEligible() pulls one that is out of range back to 0.
  ++generation_;
}

void ZelmixStaticCp::update() {
  if (!isJsonRead.load(std::memory_order_acquire) || isDownloadstart) return;
  adoptCatalogue();
  isDownloadstart = true;
  // Without a network now, no image is downloaded for the rest of the run.
  if (runtime().service<GameServices>().device().isReachable()) StartDownloadImage();
}

void ZelmixStaticCp::StartDownloadImage() {
  adoptCatalogue();
  if (!data.iconAdsdata.empty()) startRoutine(DownloadImage(CatalogueList::Icons, 0), "DownloadImage");
  if (!data.InterstatialAdsdata.empty()) {
    startRoutine(DownloadImage(CatalogueList::Interstitials, 0), "DownloadImage");
  }
}

std::vector<CpAdsData>& ZelmixStaticCp::entries(CatalogueList list) {
  return list == CatalogueList::Icons ? data.iconAdsdata : data.InterstatialAdsdata;
}

Routine ZelmixStaticCp::DownloadImage(CatalogueList list, int index) {
  // Remembered before the wait, to be compared afterwards with the catalogue then in use.
  const std::uint64_t generation = generation_;
  auto state = std::make_shared<DownloadState>();
  bool requested = false;
  try {
    std::vector<CpAdsData>& items = entries(list);
    if (index >= 0 && static_cast<size_t>(index) < items.size()) {
      runtime().service<CloudServices>().textures().downloadAsync(
          items[static_cast<size_t>(index)].ImageLink, [state](services::TextureResult result) {
            state->result = std::move(result);
            state->done = true;
          });
      // Stays false when the index is out of range or the request throws; the wait below would
      // then never end, so it is skipped.
      requested = true;
    }
  } catch (const std::exception& e) {
    log(std::string("exception") + e.what());
  }
  if (requested) {
    const DownloadState* pending = state.get();
    co_await waitUntil([pending] { return pending->done; });
    try {
      // Looked up again after the wait, since adoptCatalogue() may have replaced the lists
      // meanwhile.
      std::vector<CpAdsData>& items = entries(list);
      if (generation != generation_ || static_cast<size_t>(index) >= items.size()) {
        // The catalogue was replaced meanwhile: this picture belongs to no entry now.
      } else if (!state->result.ok()) {
        log(state->result.error);
      } else {
        services::Image& image = state->result.image;
        log("ZelmixStaticCp: image downloaded " + items[static_cast<size_t>(index)].ImageLink + " (" +
            std::to_string(image.width) + "x" + std::to_string(image.height) + ")");
        items[static_cast<size_t>(index)].image =
            render::Texture::fromPixels(image.width, image.height, std::move(image.rgba));
        // The next download starts only once this picture is stored, so each list loads one
        // picture at a time: with three entries, 0 starts 1, 1 starts 2, and 2 ends the chain.
        if (static_cast<size_t>(index) + 1 < items.size()) {
          startRoutine(DownloadImage(list, index + 1), "DownloadImage");
        }
      }
    } catch (const std::exception& e) {
      log(std::string("exception") + e.what());
    }
  }
  co_await wait(0.01);
}

// A link ending in "?id=com.a.b" is looked up as "com.a.b". An exception counts as not installed,
// so the entry stays eligible.
bool ZelmixStaticCp::IsAppInstalled(const std::string& AppLink) {
  try {
    const size_t cut = AppLink.rfind('=');
    const std::string package = cut == std::string::npos ? AppLink : AppLink.substr(cut + 1);
    return runtime().service<GameServices>().device().launchIntentForPackage(package).has_value();
  } catch (const std::exception& e) {
    log(std::string("exception") + e.what());
    return false;
  }
}

bool ZelmixStaticCp::isEligible(const CpAdsData& entry) {
  const std::string& self = runtime().service<GameServices>().device().applicationId();
  // An unknown identifier excludes nothing (every text contains the empty one).
  if (!self.empty() && entry.AppUrl.find(self) != std::string::npos) return false;
  return !IsAppInstalled(entry.AppUrl);
}

// The cursor is advanced past each entry looked at, so the next call continues behind the one
// returned. With three entries and `index` 2, it tries 2, then 0, then 1, and gives -1 if all
// fail; an empty list gives -1 at once.
int ZelmixStaticCp::findEligible(std::vector<CpAdsData>& list, int& index, bool needsPicture) {
  for (size_t tried = 0; tried < list.size(); ++tried) {
    if (index < 0 || static_cast<size_t>(index) >= list.size()) index = 0;
    const int at = index++;
    const CpAdsData& entry = list[static_cast<size_t>(at)];
    if (needsPicture && !entry.image) continue;
    if (isEligible(entry)) return at;
  }
  return -1;
}

void ZelmixStaticCp::SetIconAd(ZelmixIconAd& iconAd) {
  adoptCatalogue();
  if (!isIntitilize.load(std::memory_order_acquire)) return;
  const int at = findEligible(data.iconAdsdata, currentIconAddIndex);
  if (at < 0) return;
  const CpAdsData& entry = data.iconAdsdata[static_cast<size_t>(at)];
  // The link is set even when the picture has not arrived; the icon is then not shown, but the
  // entry has used its turn.
  iconAd.AppUrl = entry.AppUrl;
  if (!iconAd.IconAd) return;
  iconAd.IconAd->texture = entry.image;
  if (entry.image) iconAd.showIcon(true);
}

void ZelmixStaticCp::SetInterstatialAd(ZelmixInterstatialAd& interstatialAd) {
  adoptCatalogue();
  if (!isIntitilize.load(std::memory_order_acquire)) return;
  // A full-screen ad without its picture would be a blank screen: such an entry is passed
  // over like an ineligible one.
  const int at = findEligible(data.InterstatialAdsdata, currentInterstatialAddIndex, true);
  // Banner, time and sound are touched only below this point, so an unfilled slot leaves the game
  // running.
  if (at < 0) return;
  const CpAdsData& entry = data.InterstatialAdsdata[static_cast<size_t>(at)];
  interstatialAd.AppUrl = entry.AppUrl;
  if (interstatialAd.InterstatialAd) {
    interstatialAd.InterstatialAd->texture = entry.image;
    interstatialAd.InterstatialAd->gameObject().setActive(true);
  }
  Runtime& rt = runtime();
  AdsUtility::hideBanner(rt);
  rt.time().setTimeScale(0.0f);
  auto& listener = rt.service<audio::AudioListener>();
  // Must be read before muting; CloseInterstatialAd restores this value.
  lastVolume = listener.volume();
  listener.setVolume(0.0f);
}

// Ends the pause made by SetInterstatialAd. The volume returns to the saved one, while the time
// scale is set to 1 rather than to a remembered value.
void ZelmixStaticCp::CloseInterstatialAd() {
  Runtime& rt = runtime();
  rt.time().setTimeScale(1.0f);
  AdsUtility::showBanner(rt);
  rt.service<audio::AudioListener>().setVolume(lastVolume);
}

void ZelmixStaticCp::reflect(TypeBuilder<ZelmixStaticCp>& t) {
  t.method("StartDownloadImage", &ZelmixStaticCp::StartDownloadImage)
      .method("CloseInterstatialAd", &ZelmixStaticCp::CloseInterstatialAd);
}

}  // namespace bv
